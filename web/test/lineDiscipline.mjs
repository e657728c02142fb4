// The line discipline under node: keys in, the bytes handed to the program
// and where the cursor ends out, as a table.
// Usage: node --test test/lineDiscipline.mjs
import assert from 'assert';
import { test } from 'node:test';
import { LineDiscipline, MAX_LINE_BYTES } from '../page/lineDiscipline.mjs';

// The columns the terminal gives the characters of these cases; every other
// character takes one.
const WIDTHS = { '中': 2, '\u0301': 0 };

// Follows the echo as a terminal would: the cursor's column after it, and
// the lowest column it reached (below 0 is inside the prompt).
function cursor(echo) {
  let column = 0;
  let lowest = 0;
  for (const ch of echo) {
    if (ch === '\b') column--;
    else if (ch === '\r') column = 0;
    else if (ch !== '\n') column += WIDTHS[ch] ?? 1;
    lowest = Math.min(lowest, column);
  }
  return { column, lowest };
}

function run(keys) {
  let echo = '';
  const discipline = new LineDiscipline((text) => { echo += text; }, () => {});
  for (const part of keys) {
    if (part === 'CLOSE') discipline.close();
    else discipline.receive(part);
  }
  let handed = '';
  const decoder = new TextDecoder();
  for (let bytes; (bytes = discipline.take(3)) !== null && bytes.length > 0;) {
    handed += decoder.decode(bytes, { stream: true });
  }
  return { handed, ended: discipline.ended, echo, ...cursor(echo) };
}

const long = 'x'.repeat(MAX_LINE_BYTES + 900);
// [what it shows, keys (one receive each), bytes handed over, column, ended]
/** @type {[string, string[], string, number, boolean][]} */
const CASES = [
  ['editing', ['12\x7f3\r'], '13\n', 0, false],
  ['Ctrl-U', ['ab\x15c\r'], 'c\n', 0, false],
  ['a wide character erased', ['中\x7f'], '', 0, false],
  ['a wide character kept', ['中'], '', 2, false],
  ['an emoji erased', ['😀\x7f1\r'], '1\n', 0, false],
  ['a character beyond 16 bits erased', ['\u{1d400}\x7f'], '', 0, false],
  ['a letter and its accent erased together', ['e\u0301\x7f1\r'], '1\n', 0, false],
  ['a letter and its accent take one column', ['e\u0301'], '', 1, false],
  ['Ctrl-V then an arrow: Enter still sends', ['7\x16\x1b[A\r'], '7\n', 0, false],
  ['Ctrl-V then Enter types a CR', ['7\x16\r\r'], '7\r\n', 0, false],
  ['a line is capped', [long + '\r'], 'x'.repeat(MAX_LINE_BYTES) + '\n', 0, false],
  ['erasing below the cap lets typing on', [long + '\x7fyz\r'],
   'x'.repeat(MAX_LINE_BYTES - 1) + 'y\n', 0, false],
  ['lines typed ahead, in pieces', ['1\n2', '\n3\r'], '1\n2\n3\n', 0, false],
  ['Ctrl-D within a line hands it over', ['12\x04'], '12', 2, false],
  ['Ctrl-D at the start ends the input', ['1\r\x042\r'], '1\n', 0, true],
  ['keys after the program ended', ['1\r', 'CLOSE', '2\r'], '', 0, true],
];

for (const [what, keys, handed, column, ended] of CASES) {
  test(what, () => {
    const got = run(keys);
    const problems = [];
    if (got.handed !== handed) problems.push(`handed ${JSON.stringify(got.handed.slice(0, 40))}`);
    if (got.column !== column) problems.push(`cursor at ${got.column}, expected ${column}`);
    if (got.lowest < 0) problems.push(`cursor went back into the prompt (${got.lowest})`);
    if (got.ended !== ended) problems.push(`ended ${got.ended}`);
    assert.deepStrictEqual(problems, []);
  });
}
test('after the end, nothing more is echoed', () => {
  const afterEnd = run(['1\r', 'CLOSE', '2\r']);
  assert.strictEqual(afterEnd.echo, '1\r\n');
});
// Typed or pasted controls reach the program as they are, but the echo
// holds no control that a terminal would obey: escape sequences are dropped,
// C0 controls show as ^ and a letter, C1 controls (CSI, OSC, ST) as U+FFFD.
test('controls reach the program, and none reaches the screen', () => {
  const controls = run(['\u009b2J\u009d0;PWNED\u009c\x1b]11;?\x07\x1b[?1049h\r']);
  // eslint-disable-next-line no-control-regex -- no control character may reach the screen
  assert.doesNotMatch(controls.echo, /[\x00-\x07\x0b-\x0c\x0e-\x1f\x7f-\x9f]/);
  assert.strictEqual(controls.handed, '\u009b2J\u009d0;PWNED\u009c\n');
  assert.strictEqual(controls.column, 0);
  assert.ok(controls.lowest >= 0, `cursor went back into the prompt (${controls.lowest})`);
});
