// The players' names under node: what a name may be, how one read from
// outside is checked, and how the page names a player.
// Usage: node --test test/playerNames.mjs
import assert from 'assert';
import { test } from 'node:test';
import { NAME_TEXTS, checkName, playerName, readNames } from '../page/core/playerNames.mjs';

test('a name: trimmed, at most 24 characters, no control characters', () => {
  /** @type {[string, object][]} */
  const cases = [
    ['Ana', { name: 'Ana' }],
    ['  Ana Lima ', { name: 'Ana Lima' }],
    ['', { name: null }],
    ['   ', { name: null }],
    ['x'.repeat(24), { name: 'x'.repeat(24) }],
    ['x'.repeat(25), { refused: NAME_TEXTS.long }],
    // Characters, not the halves that some are written in.
    ['😀'.repeat(24), { name: '😀'.repeat(24) }],
    ['سارا', { name: 'سارا' }],
    ['A\tna', { refused: NAME_TEXTS.control }],
    ['Ana\u0000', { refused: NAME_TEXTS.control }],
    ['\u202eAna', { refused: NAME_TEXTS.control }],
    ['Ana\u2069 wins', { refused: NAME_TEXTS.control }],
  ];
  for (const [text, expected] of cases) assert.deepStrictEqual(checkName(text), expected, JSON.stringify(text));
});

test('names read from outside: a name or null for each of one to ten players, each sound', () => {
  assert.deepStrictEqual(readNames(['Ana', null]), ['Ana', null]);
  for (const bad of [[], Array(11).fill(null), 'Ana', [' Ana'], ['x'.repeat(25)], [1], [{}], ['A\u0007']]) {
    assert.strictEqual(readNames(bad), undefined, JSON.stringify(bad));
  }
});

test('a player by name, isolated from the text around it, or as Player N', () => {
  assert.strictEqual(playerName(['Ana', null], 1), '\u2068Ana\u2069');
  assert.strictEqual(playerName(['Ana', null], 2), 'Player 2');
  assert.strictEqual(playerName(null, 3), 'Player 3');
});
