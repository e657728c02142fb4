// What the page reads of one run, under node: where the game stands, and
// the board's reports, asked of the run once per question and kept while
// it works.
// Usage: node --test test/playedGame.mjs
import assert from 'assert';
import { test } from 'node:test';
import { PlayedGame } from '../page/core/playedGame.mjs';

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

test('the board shows the player chosen for the turn, asked once per question, and kept while the run works', () => {
  const game = gameAt(TURN(2));
  const waiting = runOf('waiting', { 1: 'one', 2: 'two' });
  /** @type {(number | null)[]} */
  const chosenFor = [];
  const whose = (/** @type {number | null} */ player) => {
    chosenFor.push(player);
    return player === 2 ? 1 : player;
  };
  assert.deepStrictEqual(game.boardShown(waiting, whose), { player: 1, report: 'one' });
  assert.deepStrictEqual(game.boardShown(waiting, whose), { player: 1, report: 'one' });
  assert.deepStrictEqual([chosenFor, waiting.asked], [[2, 2], [0]], 'asked of the run once');
  // While the run works it is not asked: what it reported stays.
  const working = runOf('running', { 2: 'changed' });
  assert.deepStrictEqual(game.boardShown(working, () => 1), { player: 1, report: 'one' });
  assert.deepStrictEqual(game.boardShown(working, () => 2), { player: 2, report: null });
  assert.deepStrictEqual(working.asked, []);
  assert.deepStrictEqual(game.boardShown(waiting, () => null), { player: null, report: null });
  assert.deepStrictEqual(game.boardShown(null, () => 1), { player: null, report: null }, 'no run, no board');
});

test('at the end of a game the board shows every player\'s cities, once all are reported', () => {
  const ended = `${TURN(3)}4\n${END}`;
  const all = runOf('waiting', { 1: 'one', 2: 'two', 3: 'three' });
  assert.deepStrictEqual(gameAt(ended).boardShown(all, () => null), { finals: [
    { player: 1, report: 'one' }, { player: 2, report: 'two' }, { player: 3, report: 'three' },
  ] });
  assert.deepStrictEqual(all.asked, [0, 1, 2]);
  const missing = runOf('waiting', { 1: 'one', 3: 'three' });
  assert.deepStrictEqual(gameAt(ended).boardShown(missing, (player) => player), { player: null, report: null });
});
