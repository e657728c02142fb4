// The list of kept games under node: the answers saved as text, and what
// each kept game is offered as.
// Usage: node --test test/keptGames.mjs
import assert from 'assert';
import { test } from 'node:test';
import { answersText, listEntries } from '../page/keptGames.mjs';

test('the answers as text: a line each, the end of input left out', () => {
  assert.strictEqual(answersText(['1\n', '2', null]), '1\n2\n');
  assert.strictEqual(answersText([]), '');
});

test('each kept game offered as what it is, this tab\'s own first', async () => {
  const games = [
    { id: 'a', build: 'B', answers: 3 },
    { id: 'b', build: 'B', answers: 2 },
    { id: 'c', build: 'old', answers: 1 },
    { id: 'd', build: null, answers: 0, damaged: 'its index cannot be read' },
    { id: 'e', build: 'B', answers: 4 },
    { id: 'f', build: 'older', answers: 1 },
  ];
  const caches = { old: 'three-cities-old' };
  const entries = await listEntries(games, 'B', new Set(['b', 'e']), 'e',
                                    async (build) => caches[build] ?? null);
  assert.deepStrictEqual(entries.map(({ game, kind, mine, there }) => [game.id, kind, mine, there]), [
    ['e', 'resumable', true, null],
    ['a', 'resumable', false, null],
    ['b', 'held', false, null],
    ['c', 'foreign', false, 'three-cities-old'],
    ['d', 'damaged', false, null],
    ['f', 'foreign', false, null],
  ]);
});
