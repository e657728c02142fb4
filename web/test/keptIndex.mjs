// What a kept game's index says of the game, under node: each fact read
// back soundly or not at all, what a journal writes read back as it was,
// and whose move a game waits for.
// Usage: node --test test/keptIndex.mjs
import assert from 'assert';
import { test } from 'node:test';
import { KEPT_FACTS, moveKind, noFacts, soundFacts } from '../page/core/keptIndex.mjs';

// [fact, values read as they are, values read as absent]
/** @type {[keyof KEPT_FACTS, unknown[], unknown[]][]} */
const FIELDS = [
  ['started', [1799000000000], []],
  ['sent', [0, 12], [1.5, '12', null, true]],
  ['together', [true, false], ['true', 0, null]],
  ['origin', ['00112233445566ff', 'legacy'], ['00112233445566FF', '0011', 7]],
  ['seat', [1, 10], [0, 11, 2.5, '3']],
  ['players', [2, 10], [1.5, 11, '2']],
  ['story', ['Player 1 bought nothing.'], [3, null]],
  ['finished', [true], [false, 'true', 1]],
];

test('each fact is read as it was written, or as absent when it fails its check', () => {
  for (const [name, sound, unsound] of FIELDS) {
    for (const value of sound) assert.deepStrictEqual(soundFacts({ [name]: value })[name], value, `${name} ${value}`);
    for (const value of unsound) {
      const read = soundFacts({ [name]: value });
      assert.strictEqual(read[name], 'always' in KEPT_FACTS[name] ? KEPT_FACTS[name].none : undefined,
                         `${name} ${String(value)}`);
    }
  }
});

test('the dates and the heading are always there; texts are cut; a time that is no number is 0', () => {
  assert.deepStrictEqual(soundFacts({}), { started: 0, updated: 0, heading: '' });
  assert.deepStrictEqual(soundFacts({ started: '1799', updated: 'soon', heading: 7 }),
                         { started: 1799, updated: 0, heading: '' });
  const long = soundFacts({ heading: 'x'.repeat(100), story: 'y'.repeat(400) });
  assert.deepStrictEqual([long.heading?.length, long.story?.length], [80, 300]);
});

test('every fact a journal holds is read back as it holds it, and its defaults are not written', () => {
  const held = {
    ...noFacts(), started: 5, updated: 6, heading: 'Turn 1 of 2 for player 2.', sent: 4, together: false,
    origin: '00000000000000aa', seat: 2, players: 3, story: 'Player 1 bought nothing.', finished: true,
  };
  const written = JSON.parse(JSON.stringify(soundFacts(held)));
  assert.deepStrictEqual({ ...noFacts(), ...soundFacts(written) }, held);
  assert.deepStrictEqual(Object.keys(soundFacts(noFacts())).sort(), ['heading', 'started', 'updated']);
});

test('whose move a game waits for', () => {
  const game = { player: 2, finished: false, sent: false, together: null, seat: null };
  /** @type {[Partial<typeof game>, string][]} */
  const CASES = [
    [{ finished: true, sent: true }, 'ended'],
    [{ player: null }, 'unstarted'],
    [{ sent: true, seat: 2 }, 'sent'],
    [{ together: true, seat: 2 }, 'together'],
    [{ together: false, seat: 2 }, 'here'],
    [{ seat: 2 }, 'here'],
    [{ together: false, seat: 1 }, 'away'],
    [{}, 'away'],
  ];
  for (const [change, move] of CASES) assert.strictEqual(moveKind({ ...game, ...change }), move, JSON.stringify(change));
});
