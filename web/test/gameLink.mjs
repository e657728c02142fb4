// Game links under node: a link brings back the very lines it was made of,
// and every link that was cut, changed, forged or blown up is refused with
// the right reason, never played.
// Usage: node --test test/gameLink.mjs
import assert from 'assert';
import { test } from 'node:test';
import { deflateRawSync } from 'zlib';
import {
  LINK_TEXTS, LinkError, MAX_LINK, linkRelation, makeLink, parseLink, unpackLink,
} from '../page/core/gameLink.mjs';
import { turnOf } from '../page/core/gameWording.mjs';
import { MAX_JOURNAL_CHARACTERS, charactersIn } from '../page/core/gameStore.mjs';

const PAGE = 'https://example.org/three-cities/';
const GAME = {
  id: '0123456789abcdef',
  build: 'b1d2e3f4a5b6c7d8',
  turn: [1, 3, 2],
  lines: ['1\n', '3\n', '3\n', '2\n', 'x y\n', 'ü€😀\n', '1', '\n', '4\n'],
};

const fragmentOf = (link) => link.slice(link.indexOf('#'));
const open = async (fragment) => unpackLink(parseLink(fragment));

// The reason a fragment is refused, or 'opened'.
async function outcome(fragment) {
  try {
    await open(fragment);
    return 'opened';
  } catch (error) {
    assert.ok(error instanceof LinkError, error);
    return error.kind;
  }
}

// A fragment of GAME's link with one field set to `value`.
function withField(fragment, name, value) {
  const fields = new URLSearchParams(fragment.slice(1));
  fields.set(name, value);
  return `#${fields}`;
}

// A link made of any `answers` JSON, with a sum that fits it: what a forger
// could write.
function forged(answersJson, packed = deflateRawSync(Buffer.from(answersJson))) {
  const crcInput = `${GAME.id}\n${GAME.build}\n1.3.2\n${answersJson}`;
  const fields = new URLSearchParams({
    game: GAME.id, build: GAME.build, turn: '1.3.2', sum: crc32(Buffer.from(crcInput)),
    answers: packed.toString('base64url'),
  });
  return `#${fields}`;
}

function crc32(bytes) {
  let crc = 0xffffffff;
  for (const byte of bytes) {
    crc ^= byte;
    for (let k = 0; k < 8; k++) crc = crc & 1 ? 0xedb88320 ^ (crc >>> 1) : crc >>> 1;
  }
  return ((crc ^ 0xffffffff) >>> 0).toString(16).padStart(8, '0');
}

// A link brings back its lines, and says which game, build and turn.
test('A link brings back its lines, and says which game, build and turn', async () => {
  const link = await makeLink(PAGE, GAME);
  assert.ok(link.startsWith(`${PAGE}#game=`));
  const parsed = parseLink(fragmentOf(link));
  assert.deepStrictEqual([parsed.id, parsed.build, parsed.turn], [GAME.id, GAME.build, [1, 3, 2]]);
  assert.deepStrictEqual(await unpackLink(parsed), GAME.lines);
  // An end of input is never part of a link.
  assert.deepStrictEqual(await open(fragmentOf(await makeLink(PAGE, {
    ...GAME, lines: ['1\n', null] }))), ['1\n']);
  assert.deepStrictEqual(turnOf('Turn 2 of 20 for player 10.'), [2, 20, 10]);
  assert.strictEqual(turnOf('Turn 2 of 20 for player 10'), null);
  // A game whose answers pack to more than a link may hold makes none.
  let seed = 1;
  const noise = () => Array.from({ length: 4000 }, () => {
    seed ^= seed << 13;
    seed ^= seed >>> 17;
    seed ^= seed << 5;
    return String.fromCharCode(33 + ((seed >>> 0) % 90));
  }).join('');
  const lines = Array.from({ length: 45 }, () => `${noise()}\n`);
  assert.ok(await makeLink(PAGE, { ...GAME, lines }) === null, 'a link past the bound is made');
  // Nor does one whose answers pack small but are more than a device opens.
  const many = ['9'.repeat(4000), '\n', ...Array.from({ length: 49 }, () => `${'9'.repeat(4000)}\n`)];
  assert.ok(charactersIn(many) > MAX_JOURNAL_CHARACTERS);
  assert.ok(await makeLink(PAGE, { ...GAME, lines: many }) === null, 'a link no device opens is made');
  assert.ok(await makeLink(PAGE, { ...GAME, lines: many.slice(1) }) !== null, 'up to the bound, a link');
  // Other fragments are no game links.
  for (const other of ['', '#', '#top', '#answers=1&game=x']) assert.strictEqual(parseLink(other), null);
});

// Links that were cut short or changed on their way, or made up.
test('Links that were cut short or changed on their way, or made up', async (t) => {
  const fragment = fragmentOf(await makeLink(PAGE, GAME));
  const packed = new URLSearchParams(fragment.slice(1)).get('answers');
  const flip = (text, at) => text.slice(0, at) + (text[at] === 'A' ? 'B' : 'A') + text.slice(at + 1);
  const cases = [
    ['cut within the answers', fragment.slice(0, -5), 'damaged'],
    ['cut to the first field', fragment.slice(0, 30), 'damaged'],
    ['one answer character changed', withField(fragment, 'answers', flip(packed, 10)), 'damaged'],
    ['the last answer character changed', withField(fragment, 'answers', flip(packed, packed.length - 1)), 'damaged'],
    ['the turn changed', withField(fragment, 'turn', '1.3.3'), 'damaged'],
    ['the game changed', withField(fragment, 'game', 'fedcba9876543210'), 'damaged'],
    ['the sum changed', withField(fragment, 'sum', '00000000'), 'damaged'],
    ['a turn past the last', withField(fragment, 'turn', '4.3.2'), 'damaged'],
    ['player 11', withField(fragment, 'turn', '1.3.11'), 'damaged'],
    ['not base64url', withField(fragment, 'answers', 'ab+/'), 'damaged'],
    ['a field twice', `${fragment}&turn=1.3.2`, 'damaged'],
    ['a field missing', fragment.replace(/&sum=\w+/, ''), 'damaged'],
    ['no deflate stream', forged('["1\\n"]', Buffer.from('not deflate at all')), 'damaged'],
    ['an object, not lines', forged('{"lines":[]}'), 'damaged'],
    ['a number for a line', forged('["1\\n",42]'), 'damaged'],
    ['an end of input', forged('["1\\n",null]'), 'damaged'],
    ['an empty answer', forged('["1\\n",""]'), 'damaged'],
    ['many empty answers', forged(JSON.stringify(Array(200000).fill(''))), 'damaged'],
    ['a line past the longest', forged(JSON.stringify(['9'.repeat(5000)])), 'damaged'],
    // The sum fits the text a lenient decoder would make of the bytes.
    ['not UTF-8', forged('["\ufffd"]', deflateRawSync(Buffer.from([0x5b, 0x22, 0xff, 0x22, 0x5d]))),
      'damaged'],
    ['a line of the longest', forged(JSON.stringify(['9'.repeat(4095) + '\n'])), 'opened'],
    ['a line one past the longest', forged(JSON.stringify(['9'.repeat(4096) + '\n'])), 'damaged'],
    ['a line of the most bytes', forged(JSON.stringify(['é'.repeat(2047) + '9\n'])), 'opened'],
    ['a line one byte past the most', forged(JSON.stringify(['é'.repeat(2048) + '\n'])), 'damaged'],
    // Answers handed without a line end (Ctrl-D within a line) make one line
    // of the program's with the next, as long as a typed line at most.
    ['answers without line ends that make a line of the most',
      forged(JSON.stringify([...Array(4095).fill('1'), '\n', '2\n'])), 'opened'],
    ['answers without line ends that make a line one past the most',
      forged(JSON.stringify([...Array(4095).fill('1'), '2\n'])), 'damaged'],
    ['an answer holding a line end', forged(JSON.stringify(['1\n2\n'])), 'damaged'],
    ['an answer holding a line end, without one at its end', forged(JSON.stringify(['1\n2'])), 'damaged'],
    ['answers that unpack to the most bytes', forged(`["${' '.repeat(4 * MAX_JOURNAL_CHARACTERS - 4)}"]`),
      'damaged'],
    // A field the page does not know is let be.
    ['a link of the longest', `${fragment}&x=${'A'.repeat(MAX_LINK - fragment.length - 2)}`,
      'opened'],
    ['more answers than a game keeps',
      forged(JSON.stringify(Array(Math.ceil((MAX_JOURNAL_CHARACTERS + 1) / 3)).fill('1\n'))), 'long'],
    ['a small link that unpacks to megabytes',
      forged(`["${' '.repeat(8 * 1024 * 1024)}"]`), 'long'],
    ['longer than a link can be', `${fragment}&x=${'A'.repeat(MAX_LINK)}`, 'long'],
    ['10 MB', `#game=${'A'.repeat(10 * 1024 * 1024)}`, 'long'],
  ];
  for (const [what, text, expected] of cases) {
    await t.test(what, async () => {
      assert.strictEqual(await outcome(text), expected, what);
    });
  }
  assert.strictEqual(await outcome(forged('["1\\n","2\\n"]')), 'opened');
});


// Each field of a link is checked whole before anything else is read of it.
test('the fields of a link', async (t) => {
  const fragment = fragmentOf(await makeLink(PAGE, GAME));
  /** @type {[string, string, boolean][]} */
  const cases = [
    ['game', `x${GAME.id}`, false], ['game', `${GAME.id}0`, false],
    ['build', `!${GAME.build}`, false], ['build', `${GAME.build}!`, false],
    ['build', 'b'.repeat(64), true], ['build', 'b'.repeat(65), false],
    ['turn', 'x1.3.2', false], ['turn', '1.3.2x', false], ['turn', '12.345.10', true],
    ['turn', '0.3.2', false], ['turn', '3.3.2', true], ['turn', '4.3.2', false],
    ['turn', '1.3.0', false], ['turn', '1.3.1', true], ['turn', '1.3.11', false],
    ['sum', 'x0123456', false], ['sum', 'x01234567', false], ['sum', '01234567x', false],
    ['answers', '+abc', false], ['answers', 'abc+', false],
  ];
  for (const [name, value, sound] of cases) {
    await t.test(`${name}=${value}`, () => {
      const changed = withField(fragment, name, value);
      if (sound) assert.ok(parseLink(changed) !== null);
      else assert.throws(() => parseLink(changed), (error) => /** @type {LinkError} */ (error).kind === 'damaged');
    });
  }
  assert.deepStrictEqual(parseLink(fragment.slice(1))?.id, GAME.id, 'without its "#"');
});

test('links of many games, whatever their packed answers hold', async () => {
  for (let n = 1; n <= 40; n++) {
    const lines = Array.from({ length: n }, (_, i) => `${(i * 7919 + n * 104729) % 1000003}\n`);
    const link = await makeLink(PAGE, { ...GAME, lines });
    assert.deepStrictEqual(await open(fragmentOf(link)), lines, `${n} answers`);
  }
});

test('the headings a turn is read from', () => {
  assert.deepStrictEqual(turnOf('Turn 12 of 30 for player 2.'), [12, 30, 2]);
  for (const heading of ['xTurn 1 of 3 for player 2.', 'Turn 1 of 3 for player 2.x', null]) {
    assert.strictEqual(turnOf(heading), null, String(heading));
  }
});

test('what the page says of a link it does not open', () => {
  for (const kind of ['long', 'damaged', 'foreign', 'unable', 'slow']) {
    assert.match(LINK_TEXTS[kind], /^This (game link|browser) .+\.$/, kind);
  }
  assert.strictEqual(new LinkError('long').message, LINK_TEXTS.long);
  assert.match(LINK_TEXTS.refused(3), /^The answers in this game link do not bring the game to Player 3's turn/);
});

// How a link's answers stand to a kept copy of the same game.
/** @type {[string, (string | null)[], string[], string][]} */
const RELATIONS = [
  ['the same answers', ['1\n', '2\n'], ['1\n', '2\n'], 'further'],
  ['the link goes on', ['1\n'], ['1\n', '2\n'], 'further'],
  ['nothing kept yet', [], ['1\n'], 'further'],
  ['the copy goes on', ['1\n', '2\n', '3\n'], ['1\n', '2\n'], 'older'],
  ['they part at the last answer', ['1\n', '2\n'], ['1\n', '3\n'], 'forked'],
  ['they part, the copy longer', ['1\n', '4\n', '5\n'], ['1\n', '3\n'], 'forked'],
];
for (const [what, kept, lines, relation] of RELATIONS) {
  test(`a link against the copy kept: ${what}`, () => {
    assert.strictEqual(linkRelation(kept, lines), relation);
  });
}

test('the players\' names travel in a link under its sum; a link without them is as before', async () => {
  const names = ['Ana', null, 'سارا'];
  const fragment = fragmentOf(await makeLink(PAGE, { ...GAME, names }));
  const parsed = parseLink(fragment);
  assert.deepStrictEqual([parsed.names, await unpackLink(parsed)], [names, GAME.lines]);
  // No names, no field: the link is summed as links were before names.
  const plain = fragmentOf(await makeLink(PAGE, { ...GAME, names: [null, null, null] }));
  assert.ok(!new URLSearchParams(plain.slice(1)).has('names'));
  assert.strictEqual(parseLink(plain).names, null);
  assert.strictEqual(await outcome(forged(JSON.stringify(['1\n']))), 'opened', 'a link of the form before names');
  const field = (list) => Buffer.from(JSON.stringify(list)).toString('base64url');
  // A forger's names, summed as the page sums them.
  const forgedNames = (list) => {
    const base = forged(JSON.stringify(['1\n']));
    const fields = new URLSearchParams(base.slice(1));
    const answersJson = JSON.stringify(['1\n']);
    fields.set('sum', crc32(Buffer.from(`${GAME.id}\n${GAME.build}\n1.3.2\n${answersJson}\n${field(list)}`)));
    fields.set('names', field(list));
    return `#${fields}`;
  };
  assert.strictEqual(await outcome(forgedNames(['Ana', null])), 'opened');
  /** @type {[string, string][]} */
  const cases = [
    ['names changed on the way', withField(fragment, 'names', field(['Bob', null, 'سارا']))],
    ['names dropped on the way', fragment.replace(/&names=[^&]*/, '')],
    ['two names fields', `${fragment}&names=${field(['Ana'])}`],
    ['a names field that is no JSON', withField(fragment, 'names', 'bm90IGpzb24')],
    ['a name with a control character', forgedNames(['A\u0007na'])],
    ['a name that reverses the text', forgedNames(['\u202eAna'])],
    ['a name too long', forgedNames(['x'.repeat(25)])],
    ['names for eleven players', forgedNames(Array(11).fill(null))],
    ['a name of another kind', forgedNames([7])],
  ];
  for (const [what, bad] of cases) assert.strictEqual(await outcome(bad), 'damaged', what);
});
