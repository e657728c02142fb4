// What the page reads of one run, under node: where the game stands, and
// the board's reports, asked of the run once per question and kept while
// it works.
// Usage: node --test test/playedGame.mjs
import assert from 'assert';
import { test } from 'node:test';
import { PlayedGame } from '../page/core/playedGame.mjs';
import { report as boardReport } from './boardFixtures.mjs';

const encoder = new TextEncoder();
const TURN = (/** @type {number} */ player) =>
  `\nTurn 1 of 1 for player ${player}.\n\n(1-3) Visit a city.\n(4) End Turn.\nWhat do you want to do: `;
const END = '\nThe game finished. Restarting!\n\n(1) Play the Game\n(2) Exit\nPlease choose an option: ';

// A run in `state` whose reports are given by player, counting the asks.
/** @param {string} state @param {Record<number, any>} reports */
function runOf(state, reports) {
  const asked = /** @type {number[]} */ ([]);
  const run = /** @type {any} */ ({
    state, error: null, asked,
    board: (/** @type {number} */ index) => {
      asked.push(index);
      return reports[index + 1] ?? null;
    },
  });
  return run;
}

/** @param {string} output */
function gameAt(output) {
  const game = new PlayedGame();
  game.reader.add(encoder.encode(output));
  return game;
}

test('where the game stands: its turn, whether it begins, and the end', () => {
  const atTurn = gameAt(TURN(2)).position(runOf('waiting', {}));
  assert.deepStrictEqual(atTurn, { waiting: true, turn: [1, 1, 2], begins: true, finishedPlayers: null,
                                   atMainMenu: false });
  assert.strictEqual(gameAt(TURN(2)).position(runOf('running', {})).waiting, false);
  assert.strictEqual(gameAt(TURN(2)).position(null).waiting, false);
  const atEnd = gameAt(`${TURN(3)}4\n${END}`).position(runOf('waiting', {}));
  assert.deepStrictEqual(atEnd, { waiting: true, turn: null, begins: false, finishedPlayers: 3, atMainMenu: true });
});

// The board of `player`'s cities as reported, before any turn's end and
// with no city visited.
/** @param {number | null} player @param {any} report */
const shownOf = (player, report) => ({ player, report, before: null, visited: null, subject: null, account: false });

test('the board shows the player chosen for the turn, asked once per question, and kept while the run works', () => {
  const game = gameAt(TURN(2));
  const waiting = runOf('waiting', { 1: 'one', 2: 'two' });
  /** @type {(number | null)[]} */
  const chosenFor = [];
  const whose = (/** @type {number | null} */ player) => {
    chosenFor.push(player);
    return player === 2 ? 1 : player;
  };
  assert.deepStrictEqual(game.boardShown(waiting, whose), shownOf(1, 'one'));
  assert.deepStrictEqual(game.boardShown(waiting, whose), shownOf(1, 'one'));
  assert.deepStrictEqual([chosenFor, waiting.asked], [[2, 2], [0]], 'asked of the run once');
  // While the run works it is not asked: what it reported stays.
  const working = runOf('running', { 2: 'changed' });
  assert.deepStrictEqual(game.boardShown(working, () => 1), shownOf(1, 'one'));
  assert.deepStrictEqual(game.boardShown(working, () => 2), shownOf(2, null));
  assert.deepStrictEqual(working.asked, []);
  assert.deepStrictEqual(game.boardShown(waiting, () => null), shownOf(null, null));
  assert.deepStrictEqual(game.boardShown(null, () => 1), shownOf(null, null), 'no run, no board');
});

test('at the end of a game the board shows every player\'s cities, once all are reported', () => {
  const ended = `${TURN(3)}4\n${END}`;
  const all = runOf('waiting', { 1: 'one', 2: 'two', 3: 'three' });
  assert.deepStrictEqual(gameAt(ended).boardShown(all, () => null), { finals: [
    { player: 1, report: 'one' }, { player: 2, report: 'two' }, { player: 3, report: 'three' },
  ], money: [[], [], []] });
  assert.deepStrictEqual(all.asked, [0, 1, 2]);
  const missing = runOf('waiting', { 1: 'one', 3: 'three' });
  assert.deepStrictEqual(gameAt(ended).boardShown(missing, (player) => player), shownOf(null, null));
});

test('the city visited: chosen at the turn\'s menu, left at that menu again; only its player\'s', () => {
  const CITY_MENU = '\n(1) Upgrade Buildings\n(7) Exit City\nWhat operation do you want to do: ';
  /** @type {[string, number | null][]} */
  const cases = [['2', 2], [' +03 ', 3], ['1 7', 1], ['4', null], ['12', null], ['x', null], ['0', null]];
  for (const [answer, city] of cases) {
    const game = gameAt(TURN(2));
    const asked = /** @type {number[]} */ ([]);
    game.answered(answer, (player) => {
      asked.push(player);
      return null;
    });
    assert.deepStrictEqual(asked, [2], 'the turn\'s first answer asks for its player\'s cities');
    game.reader.add(encoder.encode(CITY_MENU));
    const waiting = runOf('waiting', { 2: 'two' });
    assert.strictEqual(/** @type {any} */ (game.boardShown(waiting, (player) => player)).visited, city, answer);
    assert.strictEqual(/** @type {any} */ (game.boardShown(waiting, () => 1)).visited, null, 'another\'s cities');
  }
  const game = gameAt(TURN(2));
  game.answered('2', () => null);
  game.reader.add(encoder.encode(`${CITY_MENU}7\nWhat do you want to do: `));
  assert.strictEqual(game.visited(), null, 'back at the turn\'s menu');
});

test('at a hand-over the board tells the turn just played, from its start', () => {
  const game = gameAt(TURN(1));
  const atStart = boardReport();
  game.answered('4', () => /** @type {any} */ (atStart));
  game.reader.add(encoder.encode(`4\n${TURN(2)}`));
  const waiting = runOf('waiting', { 1: 'one', 2: 'two' });
  assert.deepStrictEqual(game.boardShown(waiting, (player, last) => last ?? player),
                         { player: 1, report: 'one', before: atStart, visited: null, subject: null, account: true });
  // Player 2's own cities count their changes from player 2's last turn.
  assert.deepStrictEqual(game.boardShown(waiting, (player) => player), shownOf(2, 'two'));
  game.chronicle.ends.set(2, /** @type {any} */ ('two, as it ended'));
  assert.strictEqual(/** @type {any} */ (game.boardShown(waiting, (player) => player)).before, 'two, as it ended');
  game.answered('1', () => null);
  assert.strictEqual(/** @type {any} */ (game.boardShown(waiting, (player, last) => last ?? player)).player, 2,
                     'once the next turn is answered, nobody has just played');
});

test('how many play, as the set-up was answered', () => {
  const PLAYERS = '\nPlease choose how many players you want to have: ';
  /** @type {[string, number | null][]} */
  const cases = [['10', 10], ['2', 2], ['1', null], ['11', null], ['x', null]];
  for (const [answer, players] of cases) {
    const game = gameAt(PLAYERS);
    game.answered(answer, () => null);
    assert.strictEqual(game.players, players, answer);
  }
  const game = gameAt(TURN(1));
  game.answered('3', () => null);
  assert.strictEqual(game.players, null, 'only the set-up\'s answer counts them');
});

test('what a purchase is of: the building or soldier type chosen in the city, until its menu again', () => {
  const CITY = '\n(7) Exit City\nWhat operation do you want to do: ';
  const game = gameAt(TURN(1));
  const waiting = runOf('waiting', { 1: 'one' });
  const subject = () => /** @type {any} */ (game.boardShown(waiting, (player) => player)).subject;
  /** @type {[string, string, any][]} */
  const steps = [
    ['2', CITY, null],
    ['1', '\n(2) Farms\nWhat building do you want to upgrade: ', null],
    ['2', '\nHow many levels do you want to upgrade the building by: ', { kind: 'building', type: 2 }],
    ['1', CITY, { kind: 'building', type: 2 }],
    ['2', '\n(0) Pikeman\nWhat type of soldier do you want to recruit: ', null],
    ['0', '\nHow many soldiers do you want to recruit: ', { kind: 'soldier', type: 0 }],
    ['9', '\nHow many soldiers do you want to recruit: ', { kind: 'soldier', type: 0 }],
  ];
  for (const [answer, output, expected] of steps) {
    game.answered(answer, () => null);
    game.reader.add(encoder.encode(`${answer}\n${output}`));
    assert.deepStrictEqual(subject(), expected, `${answer} then ${output.trim()}`);
  }
});
