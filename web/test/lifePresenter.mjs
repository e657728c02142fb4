// The picture of a game's life under node: what the page shows in each
// state, from the same facts, in the page's own words.
// Usage: node --test test/lifePresenter.mjs
import assert from 'assert';
import { test } from 'node:test';
import { present } from '../page/core/lifePresenter.mjs';
import { RUN_TEXTS, STATUS_TEXTS } from '../page/core/lifeWording.mjs';
import { report } from './boardFixtures.mjs';

const QUESTION = { kind: 'menu', prompt: 'What do you want to do: ', answers: [] };
const BOARD = { player: 2, report: report(), before: null, visited: 3, subject: null, account: false };
// Player 2's cards, the third city visited.
const CARDS = { player: 2, name: 'Player 2', cards: [1, 2, 3].map((n) => ({ city: n, visited: n === 3 })) };

// A game played here at player 2's turn, waiting for an answer.
/** @returns {import('../page/core/gameTypes.mjs').LifePicture} */
const playing = () => ({
  state: 'playing', touch: false, run: { state: 'waiting', error: null }, question: /** @type {any} */ (QUESTION),
  asked: 3, turn: [1, 2, 2], finished: false, next: null, replaying: 0, seat: null, board: BOARD,
  offer: { to: null, mode: 'ask', waiting: false, guest: null }, story: ['Player 1, turn 1 of 2: bought nothing.'], storyOpen: true, withdrawn: false, names: null, naming: null, account: null,
  list: null,
});

const NOTHING = {
  turn: { turn: null, over: false }, seat: null, story: [], question: null,
  board: { player: null, name: '', cards: [] }, offer: { to: null, mode: 'ask', waiting: false, guest: null },
};

// [what, the picture's facts changed, the snapshot's parts expected]
/** @type {[string, Record<string, any>, Record<string, any>][]} */
const CASES = [
  ['a question', {}, {
    status: { text: RUN_TEXTS.keys.waiting, kind: 'waiting' }, question: QUESTION, asked: 3,
    turn: { turn: [1, 2, 2], over: false }, board: CARDS, story: ['Player 1, turn 1 of 2: bought nothing.'],
    marks: { game: 'on', answers: 'here', turnHidden: false, choosing: false },
  }],
  ['a question by touch', { touch: true }, { status: { text: RUN_TEXTS.touch.waiting, kind: 'waiting' } }],
  ['a question after a purchase withdrawn', { withdrawn: true },
   { status: { text: `${STATUS_TEXTS.withdrawn} ${RUN_TEXTS.keys.waiting}`, kind: 'waiting' } }],
  ['a run at work after a purchase withdrawn', { withdrawn: true, run: { state: 'running', error: null } },
   { status: { text: 'Running.', kind: 'running' } }],
  ['the pause after the last turn', { question: { kind: 'pause', prompt: '', answers: [] } },
   { status: { text: RUN_TEXTS.keys.pause, kind: 'waiting' } }],
  ['the end of a game, at its menu',
   { turn: null, finished: true, board: { finals: [{ player: 1, report: report() }, { player: 2, report: report() }],
                                          money: [[[1, '3000000']], [[1, '3000000']]] } },
   { turn: { turn: null, over: true }, board: { end: { players: ['Player 1', 'Player 2'], points: ['Turn 1', 'End'] } } }],
  ['a run at work', { run: { state: 'running', error: null }, question: null },
   { status: { text: 'Running.', kind: 'running' }, question: null }],
  ['a run that has ended', { state: 'ended', run: { state: 'ended', error: null } }, {
    status: { text: RUN_TEXTS.keys.ended, kind: 'ended' }, question: { kind: 'ended' },
    turn: { turn: null, over: false }, marks: { game: 'ended', answers: 'here', turnHidden: false, choosing: false },
  }],
  ['a program that failed', { state: 'failed', run: { state: 'failed', error: 'not loaded' } },
   { status: { text: 'not loaded', kind: 'error' }, marks: { game: 'none', answers: 'here', turnHidden: false, choosing: false } }],
  ['a hand-over', { state: 'handing', next: 2, offer: { to: 2, mode: 'ask', waiting: false, guest: null } }, {
    status: { text: STATUS_TEXTS.handing(2), kind: 'handing' }, offer: { to: 2, mode: 'ask', waiting: false, guest: null },
    marks: { game: 'on', answers: 'elsewhere', turnHidden: true, choosing: false },
  }],
  ['a copy sent, on its seat', { state: 'sent', seat: 1, board: { player: 1, report: null, before: null, visited: null, subject: null, account: false },
    offer: { to: 2, mode: 'apart', waiting: true, guest: null } }, {
    status: { text: STATUS_TEXTS.sent(2), kind: 'sent' }, seat: 1, guest: null, board: { player: 1, name: 'Player 1', cards: [] },
    offer: { to: 2, mode: 'apart', waiting: true, guest: null },
    marks: { game: 'on', answers: 'elsewhere', turnHidden: false, choosing: false },
  }],
  ['a link\'s turn for another seat', { state: 'away', seat: 2, story: ['Player 2, turn 1 of 2: bought nothing.'],
    offer: { to: 3, mode: 'claim', waiting: true, guest: null } }, {
    status: { text: STATUS_TEXTS.away(3, 2), kind: 'sent' }, seat: 2, story: [],
    offer: { to: 3, mode: 'claim', waiting: true, guest: null },
    marks: { game: 'on', answers: 'elsewhere', turnHidden: false, choosing: false },
  }],
  ['another seat\'s turn played on this device', { seat: 1 }, { seat: 1, guest: 2 }],
  ['this device\'s own turn', { seat: 2 }, { seat: 2, guest: null }],
  ['a turn on a device without a seat', {}, { seat: null, guest: null }],
  ['the end, on a seat', { seat: 1, turn: null, finished: true }, { guest: null }],
  ['another seat\'s turn, its run stopped', { seat: 1, run: null }, { guest: null }],
  ['a link replayed', { state: 'opening', replaying: 4, seat: 2, offer: { to: 2, mode: 'apart', waiting: false, guest: null } },
   { status: { text: STATUS_TEXTS.opening(4), kind: 'running' }, ...NOTHING, offer: { to: null, mode: 'apart', waiting: false, guest: null } }],
  ['the kept games offered', { state: 'offering', run: null, list: [] }, {
    status: { text: STATUS_TEXTS.choosing, kind: 'choosing' }, list: [], ...NOTHING,
    marks: { game: 'none', answers: 'here', turnHidden: false, choosing: true },
  }],
  ['a hand-over tells the turn just played', { state: 'handing', next: 2, account: 'Player 1, turn 1 of 2: bought nothing.' },
   { account: 'Player 1, turn 1 of 2: bought nothing.' }],
  ['a hand-over among named players', { state: 'handing', next: 2, names: ['Ana', 'Bia'] }, {
    status: { text: STATUS_TEXTS.handing('\u2068Bia\u2069'), kind: 'handing' }, names: ['Ana', 'Bia'],
    board: { ...CARDS, name: '\u2068Bia\u2069' },
  }],
  ['the players name themselves', { naming: 2, names: ['Ana', null] },
   { naming: { players: 2, names: ['Ana', null] } }],
  // The tab's title says how many games wait for a move here.
  ['a turn to play here, in the title', {}, { waiting: { count: 1, title: '(1) Your turn: three cities' } }],
  ['a hand-over, in the title', { state: 'handing', next: 2 }, { waiting: { count: 1, title: '(1) Your turn: three cities' } }],
  ['a run at work: nothing waits', { run: { state: 'running', error: null } }, { waiting: { count: 0, title: 'three cities' } }],
  ['a game set up, or over: no turn waits', { turn: null }, { waiting: { count: 0, title: 'three cities' } }],
  ['a copy sent: nothing waits here', { state: 'sent', offer: { to: 2, mode: 'apart', waiting: true, guest: null } },
   { waiting: { count: 0, title: 'three cities' } }],
  ['the kept games whose move is here, counted', { state: 'offering', run: null, list: [
    { group: 'turn', kind: 'resumable' }, { group: 'turn', kind: 'held' }, { group: 'turn', kind: 'resumable' },
    { group: 'waiting', kind: 'resumable' }, { group: 'ended', kind: 'resumable' },
  ] }, { waiting: { count: 2, title: '(2) Your turn: three cities' } }],
  ...(/** @type {const} */ (['new', 'resuming', 'arrived'])).map((state) => /** @type {[string, any, any]} */ ([
    `a game on, ${state}`, { state }, { marks: { game: 'on', answers: 'here', turnHidden: false, choosing: false } },
  ])),
  ['a run stopped: the status stands', { state: 'sent', run: null }, { status: null, ...NOTHING }],
];

// The board as the cases name it: whose cards and which city is visited,
// or the end's players and points (the figures are cityCards' and
// endCharts' own tests).
/** @param {any} board */
const boardShown = (board) => ('end' in board
  ? { end: { players: board.end.players, points: board.end.points } }
  : { player: board.player, name: board.name, cards: board.cards.map((/** @type {any} */ { city: n, visited }) => ({ city: n, visited })) });

test('what the page shows in each state of a game\'s life', async (t) => {
  for (const [what, facts, expected] of CASES) {
    await t.test(what, () => {
      const snapshot = /** @type {Record<string, any>} */ (present({ ...playing(), ...facts }));
      assert.strictEqual(snapshot.life, facts.state ?? 'playing');
      for (const [part, value] of Object.entries(expected)) {
        assert.deepStrictEqual(part === 'board' ? boardShown(snapshot[part]) : snapshot[part], value, part);
      }
    });
  }
});
