// The line discipline under node: keys in, the bytes handed to the program
// and where the cursor ends out, as a table.
// Usage: node --test test/lineDiscipline.mjs
import assert from 'assert';
import { test } from 'node:test';
import { LineDiscipline, MAX_LINE_BYTES, columns, terminalWidths } from '../page/core/lineDiscipline.mjs';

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
  ['a format character is erased with the letter before it', ['1a\u061c\x7f\r'], '1\n', 0, false],
  ['a character takes 30 marks at most', ['e' + '\u0301'.repeat(40) + '\r'],
   'e' + '\u0301'.repeat(30) + '\n', 0, false],
  ['a character of 30 marks is erased whole', ['1e' + '\u0301'.repeat(40) + '\x7f\r'], '1\n', 0, false],
  ['a long emoji sequence is split after 31 code points, without the joiner there',
   ['\u{1f600}\u200d'.repeat(20) + '\r'],
   '\u{1f600}\u200d'.repeat(15) + '\u{1f600}' + '\u{1f600}\u200d'.repeat(4) + '\n', 0, false],
  ['a mark with nothing before it is ignored', ['\u0301\u2066a\x7f\u0301\r'], '\n', 0, false],
  ['Ctrl-V then an arrow: Enter still sends', ['7\x16\x1b[A\r'], '7\n', 0, false],
  ['Ctrl-V then Enter types a CR', ['7\x16\r\r'], '7\r\n', 0, false],
  ['a line handed in parts with Ctrl-D is capped as one', ['x'.repeat(4000) + '\x04' + 'y'.repeat(200) + '\r'],
   'x'.repeat(4000) + 'y'.repeat(MAX_LINE_BYTES - 4000) + '\n', 0, false],
  ['a line is capped', [long + '\r'], 'x'.repeat(MAX_LINE_BYTES) + '\n', 0, false],
  ['erasing below the cap lets typing on', [long + '\x7fyz\r'],
   'x'.repeat(MAX_LINE_BYTES - 1) + 'y\n', 0, false],
  ['lines typed ahead, in pieces', ['1\n2', '\n3\r'], '1\n2\n3\n', 0, false],
  ['Ctrl-D within a line hands it over', ['12\x04'], '12', 2, false],
  ['Ctrl-D at the start ends the input', ['1\r\x042\r'], '1\n', 0, true],
  ['keys after the program ended', ['1\r', 'CLOSE', '2\r'], '', 0, true],
  ['a lone escape ends a pending Ctrl-V', ['7\x16\x1b', '\r'], '7\n', 0, false],
  ['Ctrl-H erases as Backspace does', ['12\b3\r'], '13\n', 0, false],
  ['Backspace on an empty line', ['\x7f1\r'], '1\n', 0, false],
  ['Tab does nothing', ['1\t2\r'], '12\n', 0, false],
  ['a flag of two code points erased whole', ['\u{1f1eb}\u{1f1f7}\x7f'], '', 0, false],
  ['a sequence with an intermediate byte dropped whole', ['\x1b[1 q5\r'], '5\n', 0, false],
  ['a control string without its end dropped to the end', ['\x1b]0;title', '\r'], '\n', 0, false],
  ['a control typed after Ctrl-V', ['\x16\x01\r'], '\x01\n', 0, false],
  ['a C1 control typed after Ctrl-V', ['\x16\u0080\r'], '\u0080\n', 0, false],
  ['a line of 2-byte characters is capped', ['\u07ff'.repeat(2048) + '\r'], '\u07ff'.repeat(2047) + '\n', 0, false],
  ['a line of 3-byte characters is capped', ['\u0800'.repeat(1366) + '\r'], '\u0800'.repeat(1365) + '\n', 0, false],
  ['a line of 3-byte characters up to U+FFFF', ['\uffff'.repeat(1366) + '\r'], '\uffff'.repeat(1365) + '\n', 0, false],
  ['a line of 4-byte characters is capped', ['\u{10000}'.repeat(1024) + '\r'], '\u{10000}'.repeat(1023) + '\n', 0, false],
  ['erasing a 2-byte character frees its bytes', ['\u0080'.repeat(2047) + '\x7f\x7fxyz\r'],
   '\u0080'.repeat(2045) + 'xyz\n', 0, false],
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

// What a paste holds is text: its controls are shown and handed over as
// characters, never obeyed; only its line ends are Enter.
/** @type {[string, string, string, string][]} */
const PASTE_CASES = [
  ['Ctrl-D on an empty line', '\x04', '\x04', '^D'],
  ['Ctrl-D, then a line end', '\x04\n', '\x04\n', '^D\r\n'],
  ['Backspace', '9\x7f1\n', '9\x7f1\n', '9^?1\r\n'],
  ['Ctrl-H', '9\b1\n', '9\b1\n', '9^H1\r\n'],
  ['Ctrl-U', '55\x157\n', '55\x157\n', '55^U7\r\n'],
  ['Ctrl-V', '\x16\x04x\n', '\x16\x04x\n', '^V^Dx\r\n'],
  ['Tab', '1\t2\n', '1\t2\n', '1^I2\r\n'],
  ['line feed and carriage return', '1\n2\r', '1\n2\n', '1\r\n2\r\n'],
  ['escape sequence', '\x1b[2J\x1b[H7\n', '\x1b[2J\x1b[H7\n', '^[[2J^[[H7\r\n'],
  ['escape, then a digit', '\x1b1\n', '\x1b1\n', '^[1\r\n'],
  ['control string', '\x1b]0;title\x07\n', '\x1b]0;title\x07\n', '^[]0;title^G\r\n'],
];
for (const [what, pasted, handed, echoed] of PASTE_CASES) {
  test(`a pasted ${what}`, () => {
    let echo = '';
    const lines = [];
    const discipline = new LineDiscipline((text) => { echo += text; }, () => {},
                                          (line) => lines.push(line));
    discipline.receive(pasted, true);
    const taken = [];
    for (let bytes; (bytes = discipline.take(100)) !== null && bytes.length > 0;) taken.push(...bytes);
    const inLine = discipline.lineText();
    assert.deepStrictEqual([new TextDecoder().decode(new Uint8Array(taken)) + inLine, echo, discipline.ended],
                           [handed, echoed, false]);
    assert.ok(!lines.includes(null), 'the input did not end');
  });
}
// A line feed is a line end to the program, so a line handed over never
// holds one but at its end, however it was typed.
test('Ctrl-V then a line feed hands the line over', () => {
  const lines = [];
  const discipline = new LineDiscipline(() => {}, () => {}, (line) => lines.push(line));
  discipline.receive('7\x16\n8\r');
  assert.deepStrictEqual(lines, ['7\n', '8\n']);
});
test('keys after a paste are obeyed again', () => {
  const discipline = new LineDiscipline(() => {}, () => {});
  discipline.receive('12\x04', true);
  discipline.receive('\x7f\x04');
  assert.deepStrictEqual([...discipline.take(10)], [0x31, 0x32]);
});

// The columns of one code point, as the terminal's default widths give them:
// the edges of every range.
/** @type {[string, number][]} */
const WIDTH_CASES = [
  [' ', 1], ['~', 1], ['\x00', 2], ['\x1f', 2], ['\x7f', 2], ['\x80', 1], ['\x9f', 1], ['\xa0', 1],
  ['\u0301', 0], ['\u20dd', 0], ['\u200b', 0], ['\ufeff', 0], ['\u00ad', 1],
  ['\u10ff', 1], ['\u1100', 2], ['\u115f', 2], ['\u1160', 0], ['\u11ff', 0], ['\u1200', 1],
  ['\u2328', 1], ['\u2329', 2], ['\u232a', 2], ['\u232b', 1],
  ['\u2e7f', 1], ['\u2e80', 2], ['\u303e', 2], ['\u303f', 1], ['\ua4cf', 2], ['\ua4d0', 1],
  ['\uabff', 1], ['\uac00', 2], ['\ud7a3', 2], ['\ud7a4', 1],
  ['\uf8ff', 1], ['\uf900', 2], ['\ufaff', 2], ['\ufb00', 1],
  ['\ufe0f', 0], ['\ufe10', 2], ['\ufe19', 2], ['\ufe1a', 1],
  ['\ufe30', 2], ['\ufe6f', 2], ['\ufe70', 1],
  ['\ufeff', 0], ['\uff00', 2], ['\uff60', 2], ['\uff61', 1],
  ['\uffdf', 1], ['\uffe0', 2], ['\uffe6', 2], ['\uffe7', 1],
  ['\u{1ffff}', 1], ['\u{20000}', 2], ['\u{2fffd}', 2], ['\u{2fffe}', 1],
  ['\u{30000}', 2], ['\u{3fffd}', 2], ['\u{3fffe}', 1],
];
test('the columns of each code point', () => {
  const got = WIDTH_CASES.map(([ch]) => [ch.codePointAt(0).toString(16), columns(ch)]);
  assert.deepStrictEqual(got, WIDTH_CASES.map(([ch, width]) => [ch.codePointAt(0).toString(16), width]));
});

// The terminal is given the same widths, and a mark that joins keeps the
// width of the character it joins.
test('the terminal\'s widths are the columns above', () => {
  const { wcwidth, charProperties } = terminalWidths;
  assert.deepStrictEqual([0x1f, 0x41, 0xa0, 0x301, 0x4e2d].map(wcwidth), [0, 1, 1, 0, 2]);
  assert.deepStrictEqual([charProperties(0x41, 0), charProperties(0x4e2d, 0), charProperties(0x301, 4),
                          charProperties(0x301, 2)], [2, 4, 5, 3]);
});

test('a line replayed: echoed as it was shown, handed without a word to the program', () => {
  let echo = '';
  let changes = 0;
  const handed = [];
  const discipline = new LineDiscipline((text) => { echo += text; }, () => changes++,
                                        (line) => handed.push(line));
  discipline.replay('1\x01\n');
  discipline.replay('2');
  assert.strictEqual(echo, '1^A\r\n2');
  assert.ok(discipline.hasReady());
  assert.deepStrictEqual([...discipline.take(10)], [0x31, 0x01, 0x0a]);
  assert.deepStrictEqual([...discipline.take(10)], [0x32]);
  assert.strictEqual(discipline.hasReady(), false);
  assert.strictEqual(discipline.take(10), null);
  discipline.replay(null);
  assert.strictEqual(discipline.take(10).length, 0, 'the end of input');
  assert.deepStrictEqual([changes, handed], [0, []]);
});

test('the program hears once per receive that readied input, and of the end', () => {
  let changes = 0;
  const handed = [];
  const discipline = new LineDiscipline(() => {}, () => changes++, (line) => handed.push(line));
  discipline.receive('12');
  assert.strictEqual(changes, 0);
  assert.strictEqual(discipline.hasReady(), false);
  discipline.receive('\r3\r');
  assert.strictEqual(changes, 1);
  discipline.receive('4');
  assert.strictEqual(changes, 1, 'a key that readies nothing');
  discipline.receive('\x04');
  assert.strictEqual(changes, 2);
  discipline.receive('\x04');
  assert.strictEqual(changes, 3);
  assert.deepStrictEqual(handed, ['12\n', '3\n', '4', null]);
});

test('controls echoed as a console shows them', () => {
  let echo = '';
  const discipline = new LineDiscipline((text) => { echo += text; }, () => {});
  discipline.receive('\x16\x01\x16\x1f\x16\x7f\x16\u0080\x16\u009f\u00a0\udfff\ud800\ue000\r');
  assert.strictEqual(echo, '^A^_^?\ufffd\ufffd\u00a0\ufffd\ufffd\ue000\r\n');
});
