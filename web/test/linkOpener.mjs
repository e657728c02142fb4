// Where a link's game is kept, under node: the link's own id, an id of its
// own, an earlier fork of it, or nowhere, for a link older than its game.
// Usage: node --test test/linkOpener.mjs
import assert from 'assert';
import { test } from 'node:test';
import { keptPlace } from '../page/core/linkOpener.mjs';
import { describeKept } from '../page/core/gameStore.mjs';

const LINK = '00000000000000aa';
const FORK = '00000000000000bb';
const LINES = ['1\n', '2\n', '1\n', '4\n'];

/** @param {string} id @param {string[]} lines @param {Record<string, any>} [more] @returns {any} */
const kept = (id, lines, more = {}) => ({ id, build: 'B', answers: lines.length, heading: '', lines, ...more });

/** @param {any[]} games */
const storeOf = (games) => ({
  read: (/** @type {string} */ id) => games.find((game) => game.id === id) ?? null,
  list: () => games,
});

const NEW_ID = '00000000000000ff';
const NEW = new RegExp(`^${NEW_ID}$`);

// [what, the games kept here, where the link's game goes: its id (or NEW for
// a new one), and what else is said of it]
/** @type {[string, any[], string | RegExp, Record<string, string>][]} */
const CASES = [
  ['nothing kept under its id', [], LINK, {}],
  ['the same game, which it takes further', [kept(LINK, LINES.slice(0, 3))], LINK, {}],
  ['the same game as it stands', [kept(LINK, LINES)], LINK, {}],
  ['a game that went further than the link', [kept(LINK, [...LINES, '4\n'])], LINK,
   { older: describeKept(kept(LINK, [...LINES, '4\n'])) }],
  ['a damaged game', [kept(LINK, LINES, { damaged: 'its index cannot be read' })], NEW, { origin: LINK }],
  ['a game of another build', [kept(LINK, LINES, { build: 'A' })], NEW, { origin: LINK }],
  ['a damaged game, and the copy an earlier tap made', [kept(LINK, LINES, { damaged: 'its index cannot be read' }),
    kept(FORK, LINES, { origin: LINK })], FORK, { origin: LINK }],
  ['a game of another build, and the copy an earlier tap made', [kept(LINK, LINES, { build: 'A' }),
    kept(FORK, LINES.slice(0, 2), { origin: LINK })], FORK, { origin: LINK }],
  ['a copy an earlier tap made, the game it parted from gone', [kept(FORK, LINES.slice(0, 3), { origin: LINK })],
   FORK, { origin: LINK }],
  ['a game it parts from', [kept(LINK, ['1\n', '3\n'])], NEW,
   { forked: describeKept(kept(LINK, ['1\n', '3\n'])), origin: LINK }],
  ['a game it parts from, and the fork an earlier tap made',
   [kept(LINK, ['1\n', '3\n']), kept(FORK, LINES.slice(0, 3), { origin: LINK })], FORK, { origin: LINK }],
  ['a fork that went further than the link',
   [kept(LINK, ['1\n', '3\n']), kept(FORK, [...LINES, '4\n'], { origin: LINK })], FORK,
   { older: describeKept(kept(FORK, [...LINES, '4\n'])) }],
  // Each alone keeps a fork from being the link's game.
  .../** @type {[string, Record<string, any>][]} */ ([['damaged', { damaged: 'its index cannot be read' }],
    ['of another build', { build: 'A' }], ['of another game', { origin: '00000000000000cc' }],
    ['parted from the link too', { lines: ['1\n', '9\n'] }]])
    .map(([what, more]) => /** @type {[string, any[], RegExp, Record<string, string>]} */ ([
      `a game it parts from, and a fork ${what}`,
      [kept(LINK, ['1\n', '3\n']), kept(FORK, LINES.slice(0, 3), { origin: LINK, ...more })], NEW,
      { forked: describeKept(kept(LINK, ['1\n', '3\n'])), origin: LINK }])),
];

test('a link\'s game is kept where it belongs', async (t) => {
  for (const [what, games, where, said] of CASES) {
    await t.test(what, () => {
      const { id, ...rest } = keptPlace(storeOf(games), 'B', { id: LINK }, LINES, () => NEW_ID);
      if (typeof where === 'string') assert.strictEqual(id, where);
      else assert.ok(where.test(id) && !games.some((game) => game.id === id), id);
      assert.deepStrictEqual(rest, said);
    });
  }
});
