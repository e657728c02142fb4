// The account of other players' turns, read from the dialogue of a real
// three-player game (fixtures/three-players.dialogue.txt): purchases that
// succeeded, with their city and price; one refused, one the program
// turned down for want of money, and one answered with a wrong word.
// Usage: node --test test/story.mjs
import assert from 'assert';
import fs from 'fs';
import { test } from 'node:test';
import { storyLine, turnsOf, turnsSince } from '../page/story.mjs';

const lines = fs.readFileSync(new URL('fixtures/three-players.dialogue.txt', import.meta.url), 'utf8')
  .split('\n');

test('each turn with what its player bought', () => {
  assert.deepStrictEqual(turnsOf(lines).map(storyLine), [
    'Player 1, turn 1 of 2: Farms to level 2 in city 1 for $200000.',
    'Player 2, turn 1 of 2: Farms to level 2 in city 2 for $200000.',
    'Player 3, turn 1 of 2: Training Camp to level 1 in city 1 for $150000.',
    'Player 1, turn 2 of 2: bought nothing.',
  ]);
});

// [player whose turn has begun, the turns told, as [turn, player]]
/** @type {[string, string[], number, number[][]][]} */
const SINCE = [
  ['the other players since the last turn', lines, 1, [[1, 2], [1, 3]]],
  ['every turn before a first one', lines.slice(0, 176), 2, [[1, 1]]],
  ['nothing at the first turn', lines.slice(0, 15), 1, []],
  ['nothing before any turn', lines.slice(0, 5), 1, []],
];
for (const [what, dialogue, player, told] of SINCE) {
  test(`the account: ${what}`, () => {
    const turns = turnsSince(turnsOf(dialogue), player);
    assert.deepStrictEqual(turns.map(({ turn: [x, , z] }) => [x, z]), told);
  });
}
