// The rules of a game's life under node: what each event does in each
// state, what a report of the run brings, and whose move, offer and board
// the position and seating of a game give.
// Usage: node --test test/lifeRules.mjs
import assert from 'assert';
import { test } from 'node:test';
import {
  LIFE_EVENTS, boardPlayer, nextPlayer, reportEvents, sendMode, sendTo, stateOf, step, takes, takesKeys,
} from '../page/core/lifeRules.mjs';

/** @typedef {import('../page/core/lifeRules.mjs').LifeState} LifeState */
/** @typedef {import('../page/core/lifeRules.mjs').LifeEvent} LifeEvent */

const STATES = /** @type {LifeState[]} */ (Object.keys(LIFE_EVENTS));
/** @type {LifeEvent[]} */
const EVENTS = ['start', 'resume', 'open', 'waited', 'failed', 'ended', 'sent', 'passed', 'answered', 'taken',
  'playHere', 'claim', 'arrived', 'refused', 'elsewhere', 'leave', 'offer'];

const LEAVE_GAME = 'loading: stopRun offerGames';
const OFFER = 'offering: showList';
const ENDED = 'ended: turnOver endJournal release forgetTab';
const ELSEWHERE = 'elsewhere: notice stopRun forgetTab offerGames';
const CHOOSING = { offer: OFFER, start: 'new: run', resume: 'resuming: run', open: 'opening: run patience' };
const LEAVING = { start: 'new: run', open: 'opening: run patience', elsewhere: ELSEWHERE, leave: LEAVE_GAME,
  offer: OFFER };

// [state, the events it takes with the move each makes: the state it leads
// to and what it does]; every other event changes nothing.
/** @type {[LifeState, Partial<Record<LifeEvent, string>>][]} */
const TABLE = [
  ['loading', CHOOSING],
  ['offering', CHOOSING],
  ['refused', CHOOSING],
  ['elsewhere', CHOOSING],
  ['new', { ...LEAVING, waited: 'playing:', failed: 'failed:', ended: ENDED }],
  ['resuming', { ...LEAVING, waited: 'playing:', failed: 'failed:', ended: ENDED }],
  ['opening', { arrived: 'arrived: dropLink dropOpening nextLink', failed: 'failed: dropOpening nextLink',
    refused: 'refused: dropLink dropOpening notice stopRun forgetTab offerGames nextLink' }],
  ['arrived', { ...LEAVING, answered: 'playing:', ended: ENDED }],
  ['away', { ...LEAVING, claim: 'arrived: claimSeat focusAnswers', ended: ENDED }],
  ['playing', { ...LEAVING, ended: ENDED }],
  ['handing', { ...LEAVING, sent: 'playing: turnOver markSent', passed: 'playing: passOnce',
    taken: 'playing: takeTurn showRun focusAnswers', ended: ENDED }],
  ['sent', { ...LEAVING, answered: 'playing:', playHere: 'playing: takeTurn markGuest showRun focusAnswers',
    ended: ENDED }],
  ['ended', { start: 'new: run', open: 'opening: run patience', leave: LEAVE_GAME, offer: OFFER }],
  ['failed', { open: 'opening: run patience' }],
];

test('each event in each state: the move it makes, or none for an event the state does not take', () => {
  assert.deepStrictEqual(TABLE.map(([state]) => state).sort(), [...STATES].sort());
  for (const [state, taken] of TABLE) {
    for (const event of EVENTS) {
      const move = step(state, event);
      const made = move === null ? undefined : `${move.to}:${move.effects.map((effect) => ` ${effect}`).join('')}`;
      assert.strictEqual(made, taken[event], `${state} + ${event}`);
      assert.strictEqual(takes(state, event), taken[event] !== undefined, `${state} takes ${event}`);
    }
  }
});

test('a game played here at another\'s turn is handed over, or waits for its link; a link\'s, is away', () => {
  /** @type {[import('../page/core/lifeRules.mjs').Stage, number | null, boolean, LifeState][]} */
  const CASES = [
    ['playing', null, false, 'playing'], ['playing', 2, false, 'handing'], ['playing', 2, true, 'sent'],
    ['playing', null, true, 'playing'], ['arrived', null, false, 'arrived'], ['arrived', 2, false, 'away'],
    ['resuming', 2, false, 'resuming'],
    ['ended', 2, true, 'ended'],
  ];
  for (const [stage, next, waitsForSent, state] of CASES) {
    assert.strictEqual(stateOf(stage, { next, waitsForSent }), state, `${stage}, ${next}, ${waitsForSent}`);
  }
});

test('keys reach the run but while a link is replayed, the game is away, or the turn is handed over', () => {
  assert.deepStrictEqual(STATES.filter((state) => !takesKeys(state)).sort(), ['away', 'handing', 'opening', 'sent']);
});

// [what, state, the run's state, the events the report brings]
/** @type {[string, LifeState, string, LifeEvent[]][]} */
const REPORTS = [
  ['a new game\'s first question', 'new', 'waiting', ['waited']],
  ['a resumed game still replaying', 'resuming', 'running', []],
  ['a program that failed', 'new', 'failed', ['failed']],
  ['a link that failed', 'opening', 'failed', ['failed']],
  ['a failure reported again', 'failed', 'failed', []],
  ['the end of the run', 'playing', 'ended', ['ended']],
  ['the end of a hand-over', 'handing', 'ended', ['ended']],
  ['the end of a new game', 'new', 'ended', ['ended']],
  ['the end, told again', 'ended', 'ended', []],
  ['a question of the game played here', 'playing', 'waiting', []],
];

test('what a report of the run brings in each state', () => {
  for (const [what, state, run, events] of REPORTS) {
    assert.deepStrictEqual(reportEvents(state, run), events, what);
  }
});

/** @type {import('../page/core/lifeRules.mjs').Position} */
const AT_TURN = { waiting: true, turn: [1, 2, 2], begins: true, finishedPlayers: null, atMainMenu: false };
/** @type {import('../page/core/lifeRules.mjs').Seating} */
const HOT_SEAT = { together: null, seat: null, taken: null, passedOnce: null, linksWork: true };

test('whose turn begins after another\'s, and to whom the game is offered', () => {
  /** @type {[string, Partial<typeof AT_TURN>, Partial<typeof HOT_SEAT>, number | null, number | 'all' | null][]} */
  const CASES = [
    ['player 2\'s first question', {}, {}, 2, 2],
    ['the game\'s first turn', { turn: [1, 2, 1] }, {}, null, null],
    ['player 1 in a later round', { turn: [2, 2, 1] }, {}, 1, 1],
    ['a question later in the turn', { begins: false }, {}, null, null],
    ['a run at work', { waiting: false }, {}, null, null],
    ['the turn taken here', {}, { taken: '1/2/2' }, null, null],
    ['an earlier turn taken here', {}, { taken: '1/2/1' }, 2, 2],
    ['this device\'s own player, played apart', {}, { together: false, seat: 2 }, null, null],
    ['another\'s player, played apart', {}, { together: false, seat: 1 }, 2, 2],
    ['a seat, in hot seat', {}, { together: true, seat: 2 }, 2, 2],
    ['the end of a game played apart, at the main menu',
     { turn: null, begins: false, finishedPlayers: 3, atMainMenu: true }, { together: false }, null, 'all'],
    ['the end of a game played apart, before the main menu',
     { turn: null, begins: false, finishedPlayers: 3 }, { together: false }, null, null],
    ['the end in hot seat', { turn: null, begins: false, finishedPlayers: 3, atMainMenu: true },
     { together: true }, null, null],
    ['the end where links do not work', { turn: null, begins: false, finishedPlayers: 3, atMainMenu: true },
     { together: false, linksWork: false }, null, null],
  ];
  for (const [what, position, seating, next, to] of CASES) {
    const where = { ...AT_TURN, ...position };
    const how = { ...HOT_SEAT, ...seating };
    assert.strictEqual(nextPlayer(where, how), next, what);
    assert.strictEqual(sendTo('playing', where, how), to, what);
  }
  assert.strictEqual(sendTo('arrived', AT_TURN, HOT_SEAT), null, 'a link\'s turn is its own player\'s');
});

test('how the game is offered, and whose cities the board shows', () => {
  assert.deepStrictEqual([
    sendMode([1, 2, 2], HOT_SEAT), sendMode([1, 2, 2], { ...HOT_SEAT, together: true }),
    sendMode([1, 2, 2], { ...HOT_SEAT, together: false }),
    sendMode([1, 2, 2], { ...HOT_SEAT, together: false, passedOnce: '1/2/2' }),
    sendMode([1, 2, 2], { ...HOT_SEAT, together: false, passedOnce: '1/2/1' }),
    sendMode([1, 2, 2], { ...HOT_SEAT, linksWork: false }),
  ], ['ask', 'together', 'apart', 'together', 'apart', 'together']);
  const apart = { ...HOT_SEAT, together: false, seat: 1 };
  assert.deepStrictEqual([
    boardPlayer('sent', 2, apart), boardPlayer('handing', 2, apart), boardPlayer('away', 2, apart),
    boardPlayer('playing', 2, apart),
    boardPlayer('sent', 1, apart),
    boardPlayer('sent', null, apart), boardPlayer('handing', 2, HOT_SEAT),
    boardPlayer('handing', 2, { ...apart, together: true }),
    // At a hand-over, whoever has just played, when it is known.
    boardPlayer('handing', 2, HOT_SEAT, 1), boardPlayer('handing', 3, apart, 2), boardPlayer('sent', 2, apart, 3),
  ], [1, 1, 1, 2, 1, null, 2, 2, 1, 2, 1]);
});
