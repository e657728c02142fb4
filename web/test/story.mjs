// The account of other players' turns, read from the dialogue of a real
// three-player game (fixtures/three-players.dialogue.txt): purchases that
// succeeded, with their city and price; one refused, one the program
// turned down for want of money, and one answered with a wrong word.
// Usage: node --test test/story.mjs
import assert from 'assert';
import fs from 'fs';
import { test } from 'node:test';
import {
  playersChosen, playersShown, storyLine, turnsAfter, turnsOf, turnsSince,
} from '../page/core/story.mjs';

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

test('the number of players: chosen at the set-up, and shown by a second round', () => {
  const setUp = lines.slice(0, lines.findIndex((line) => line.startsWith('Turn 1 ')));
  assert.strictEqual(playersChosen(setUp), 3);
  assert.strictEqual(playersShown(turnsOf(lines)), 3);
  // A first round alone does not show how many play; a game begun in it
  // forgets what an earlier game showed.
  assert.strictEqual(playersShown(turnsOf(lines.slice(0, 176))), null);
  assert.strictEqual(playersShown([]), undefined);
  const prompt = 'Please choose how many players you want to have: ';
  const turnsPrompt = 'How many turns do you want to play: ';
  /** @type {[string[], number | null | undefined][]} */
  const cases = [
    [[`${prompt}4`, '', turnsPrompt], 4],
    [[`${prompt}11`, '', 'Invalid player number. Please choose a number between 2 and 10.', '',
      `${prompt}2`, '', turnsPrompt], 2],
    // Typed ahead, or with more on the line: not told by this line.
    [[prompt, '', turnsPrompt], null],
    [[`${prompt}3 2`, '', `${turnsPrompt}`], null],
    [['Welcome!'], undefined],
    [[`${prompt} +12 `, '', turnsPrompt], 12],
    [[`${prompt}x3`, '', turnsPrompt], null],
  ];
  for (const [dialogue, expected] of cases) {
    assert.strictEqual(playersChosen(dialogue), expected, dialogue.join('|'));
  }
});

test('what the end\'s link tells: the turns after a player\'s last, or the last round', () => {
  const turns = turnsOf(lines);
  assert.deepStrictEqual(turnsAfter(turns, 2).map(({ turn }) => turn.join()), ['1,2,3', '2,2,1']);
  assert.deepStrictEqual(turnsAfter(turns, 1).map(({ turn }) => turn.join()), []);
  assert.deepStrictEqual(turnsAfter(turns, null).map(({ turn }) => turn.join()), ['2,2,1']);
  assert.deepStrictEqual(turnsAfter([], null), []);
});

// Turns as [turn, player] of a game of `of` turns, as turnsOf() reads them.
/** @param {number[][]} turns @param {number} [of] */
const synthetic = (turns, of = 3) => turns.map(([x, z], line) => ({ turn: [x, of, z], line, bought: [] }));

test('the players and the last round, read from turns alone', () => {
  /** @type {[number[][], number | null | undefined][]} */
  const SHOWN = [
    [[[1, 1], [1, 2], [2, 1]], 2],
    [[[1, 2], [2, 1]], 2],
    [[[1, 1], [1, 2], [2, 1], [2, 2], [3, 1]], 2],
    [[[4, 2], [4, 3], [5, 1], [5, 2]], 3],
    [[[1, 1], [1, 2], [2, 1], [1, 1]], null],
    [[[2, 2], [2, 3]], undefined],
  ];
  for (const [turns, players] of SHOWN) {
    assert.strictEqual(playersShown(synthetic(turns)), players, JSON.stringify(turns));
  }
  const round = synthetic([[1, 1], [1, 2]]);
  assert.deepStrictEqual(turnsAfter(round, null), round, 'a game of one round');
  assert.deepStrictEqual(turnsAfter(round, 3), round, 'a player who never played');
});

test('a hire and an upgrade are each told once as bought', () => {
  const dialogue = [
    'Turn 1 of 1 for player 2.', 'What do you want to do: 3', 'You will be charged $500 .',
    'You will have 7 soldiers of type Archers', '(true/false) true', 'Soldier recruiting succeeded!',
    'You will be charged $200 .', 'You will have 2 levels in your Farms', 'Building upgrade succeeded!',
    'Building upgrade succeeded!',
  ];
  assert.deepStrictEqual(turnsOf(dialogue).map(storyLine), [
    'Player 2, turn 1 of 1: Archers to 7 in city 3 for $500; Farms to level 2 in city 3 for $200.',
  ]);
});
