// The rules of a game's life under node: what each event does in each
// state, what a report of the run brings, and whose move, offer and board
// the position and seating of a game give.
// Usage: node --test test/lifeRules.mjs
import assert from 'assert';
import { test } from 'node:test';
import {
  LIFE_EVENTS, boardPlayer, nextPlayer, reportEvents, sendMode, sendTo, step, takes, takesKeys,
} from '../page/core/lifeRules.mjs';

/** @typedef {import('../page/core/lifeRules.mjs').LifeState} LifeState */
/** @typedef {import('../page/core/lifeRules.mjs').LifeEvent} LifeEvent */

const STATES = /** @type {LifeState[]} */ (Object.keys(LIFE_EVENTS));
/** @type {LifeEvent[]} */
const EVENTS = ['start', 'resume', 'open', 'waited', 'failed', 'ended', 'handOver', 'goOn', 'sent', 'answered',
  'taken', 'playHere', 'arrived', 'refused', 'elsewhere', 'offer'];

// [state, the events it takes with the state each leads to]; every other
// event changes nothing.
/** @type {[LifeState, Partial<Record<LifeEvent, LifeState>>][]} */
const TABLE = [
  ['loading', { offer: 'offering', start: 'new', resume: 'resuming', open: 'opening' }],
  ['offering', { offer: 'offering', start: 'new', resume: 'resuming', open: 'opening' }],
  ['refused', { offer: 'offering', start: 'new', resume: 'resuming', open: 'opening' }],
  ['elsewhere', { offer: 'offering', start: 'new', resume: 'resuming', open: 'opening' }],
  ['new', { waited: 'playing', failed: 'failed', ended: 'ended', start: 'new', open: 'opening',
    elsewhere: 'elsewhere', offer: 'offering' }],
  ['resuming', { waited: 'playing', failed: 'failed', ended: 'ended', start: 'new', open: 'opening',
    elsewhere: 'elsewhere', offer: 'offering' }],
  ['opening', { arrived: 'arrived', refused: 'refused', failed: 'failed' }],
  ['arrived', { answered: 'playing', ended: 'ended', start: 'new', open: 'opening', elsewhere: 'elsewhere',
    offer: 'offering' }],
  ['playing', { handOver: 'handing', sent: 'sent', ended: 'ended', start: 'new', open: 'opening',
    elsewhere: 'elsewhere', offer: 'offering' }],
  ['handing', { goOn: 'playing', taken: 'playing', sent: 'sent', ended: 'ended', start: 'new', open: 'opening',
    elsewhere: 'elsewhere', offer: 'offering' }],
  ['sent', { answered: 'playing', playHere: 'playing', ended: 'ended', start: 'new', open: 'opening',
    elsewhere: 'elsewhere', offer: 'offering' }],
  ['ended', { start: 'new', open: 'opening', offer: 'offering' }],
  ['failed', { open: 'opening' }],
];

test('each event in each state: the state it leads to, or no change for an event the state does not take', () => {
  assert.deepStrictEqual(TABLE.map(([state]) => state).sort(), [...STATES].sort());
  for (const [state, taken] of TABLE) {
    for (const event of EVENTS) {
      const next = taken[event];
      assert.strictEqual(step(state, event), next ?? state, `${state} + ${event}`);
      assert.strictEqual(takes(state, event), next !== undefined, `${state} takes ${event}`);
    }
  }
});

test('keys reach the run but while a link is replayed, the game is away, or the turn is handed over', () => {
  assert.deepStrictEqual(STATES.filter((state) => !takesKeys(state)).sort(), ['handing', 'opening', 'sent']);
});

// [what, state, the run's state, facts, the events the report brings]
/** @type {[string, LifeState, string, { next?: number | null, waitsForSent?: boolean,
 *   sentTo?: number | 'all' | null }, LifeEvent[]][]} */
const REPORTS = [
  ['a new game\'s first question', 'new', 'waiting', {}, ['waited']],
  ['a resumed game still replaying', 'resuming', 'running', {}, []],
  ['a program that failed', 'new', 'failed', {}, ['failed']],
  ['a link that failed', 'opening', 'failed', {}, ['failed']],
  ['a failure reported again', 'failed', 'failed', {}, []],
  ['a resumed game at another player\'s turn', 'resuming', 'waiting', { next: 2 }, ['waited', 'handOver']],
  ['another player\'s turn', 'playing', 'waiting', { next: 2 }, ['handOver']],
  ['a resumed game as it was sent', 'resuming', 'waiting', { next: 2, waitsForSent: true, sentTo: 2 },
   ['waited', 'sent']],
  ['a sent game whose player is not known', 'playing', 'waiting', { waitsForSent: true, sentTo: null }, []],
  ['answers before the hand-over took the turn on', 'handing', 'waiting', {}, ['goOn']],
  ['a hand-over while the run works', 'handing', 'running', {}, []],
  ['the end of the run', 'playing', 'ended', {}, ['ended']],
  ['the end of a hand-over', 'handing', 'ended', {}, ['ended']],
  ['the end, told again', 'ended', 'ended', {}, []],
  ['a question of the game played here', 'playing', 'waiting', {}, []],
];

test('what a report of the run brings in each state', () => {
  for (const [what, state, run, facts, events] of REPORTS) {
    const all = { next: null, waitsForSent: false, sentTo: null, ...facts };
    assert.deepStrictEqual(reportEvents(state, run, all), events, what);
  }
});

/** @type {import('../page/core/lifeRules.mjs').Position} */
const AT_TURN = { waiting: true, turn: [1, 2, 2], begins: true, finishedPlayers: null, atMainMenu: false };
/** @type {import('../page/core/lifeRules.mjs').Seating} */
const HOT_SEAT = { together: null, seat: null, taken: null, passedOnce: null, anyway: false, linksWork: true };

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
    boardPlayer('sent', 2, apart), boardPlayer('handing', 2, apart), boardPlayer('playing', 2, apart),
    boardPlayer('sent', 2, { ...apart, anyway: true }), boardPlayer('sent', 1, apart),
    boardPlayer('sent', null, apart), boardPlayer('handing', 2, HOT_SEAT),
    boardPlayer('handing', 2, { ...apart, together: true }),
  ], [1, 1, 2, 2, 1, null, 2, 2]);
});
