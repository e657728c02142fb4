// The dialogue as text under node: what the terminal shows, line by line,
// after carriage returns, backspaces, wide characters and joining marks,
// and the lines counted for what came since an answer.
// Usage: node --test test/dialogue.mjs
import assert from 'assert';
import { test } from 'node:test';
import { Dialogue, MAX_LINES } from '../page/core/dialogue.mjs';

const encoder = new TextEncoder();

// The dialogue's text after each piece is added.
function textOf(...pieces) {
  const dialogue = new Dialogue();
  for (const piece of pieces) dialogue.add(encoder.encode(piece));
  return dialogue.text();
}

// [what it shows, pieces as the terminal gets them, the saved text]
/** @type {[string, string[], string][]} */
const CASES = [
  ['plain lines', ['ab\ncd'], 'ab\ncd\n'],
  ['a line split across pieces', ['a', 'b\n', 'c'], 'ab\nc\n'],
  ['a carriage return writes over the line', ['abc\rX'], 'Xbc\n'],
  ['a backspace moves back one column', ['abc\b\bX'], 'aXc\n'],
  ['a backspace at the start stays there', ['\b\bX'], 'X\n'],
  ['a wide character takes two columns', ['中\b\bab'], 'ab\n'],
  ['a joining mark joins the character before', ['e\u0301x'], 'e\u0301x\n'],
  ['a mark at the start of a line is dropped', ['\u0301x'], 'x\n'],
  ['a column never written is a blank', ['\r\u00e9\rabc\b\b\b\b\b'], 'abc\n'],
  ['controls other than these are not shown', ['a\x07b'], 'ab\n'],
  ['a control alone in its piece', ['a', '\x07', 'b'], 'ab\n'],
  ['a line written over, then ended', ['abc\rX\nd'], 'Xbc\nd\n'],
  ['a wide character after a backspace', ['ab\b中'], 'a中\n'],
  ['plain text after an edit goes where the cursor is', ['abc\rX', 'Y'], 'XYc\n'],
  ['a space written over a character', ['ab\r x'], ' x\n'],
  ['DEL takes two columns, as ^?', ['\x7f\ba'], '\x7fa\n'],
];

for (const [what, pieces, text] of CASES) {
  test(what, () => assert.strictEqual(textOf(...pieces), text));
}

test('a character whose bytes come in two pieces', () => {
  const dialogue = new Dialogue();
  const bytes = encoder.encode('a中b');
  dialogue.add(bytes.subarray(0, 2));
  dialogue.add(bytes.subarray(2));
  assert.strictEqual(dialogue.text(), 'a中b\n');
});

test('lines counted, and the text between two counts', () => {
  const dialogue = new Dialogue();
  assert.strictEqual(dialogue.lineCount(), 1);
  dialogue.add(encoder.encode('one\ntwo\nthr'));
  assert.strictEqual(dialogue.lineCount(), 3);
  assert.strictEqual(dialogue.between(1), 'two\nthr');
  assert.strictEqual(dialogue.between(0, 2), 'one\ntwo');
  assert.strictEqual(dialogue.between(2), 'thr');
  assert.strictEqual(dialogue.between(3), '');
});

test('the oldest lines dropped past the bound, still counted', () => {
  const dialogue = new Dialogue();
  dialogue.add(encoder.encode('first\n' + 'x\n'.repeat(2 * MAX_LINES) + 'last'));
  const count = 2 * MAX_LINES + 2;
  assert.strictEqual(dialogue.lineCount(), count);
  assert.strictEqual(dialogue.between(count - 2), 'x\nlast');
  assert.strictEqual(dialogue.between(count - 1), 'last');
  assert.strictEqual(dialogue.between(0, 2), '', 'dropped');
  const text = dialogue.text();
  assert.ok(text.startsWith('x\n') && text.endsWith('x\nlast\n'));
  assert.strictEqual(text.length, 2 * MAX_LINES + 'last\n'.length);
});
