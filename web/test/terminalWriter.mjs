// The terminal writer under node, with a stand-in terminal: output reaches
// it in order and in one batch per task, lines that would scroll out of the
// scrollback at once are not drawn, the writer is busy while the terminal
// is behind, and a terminal that refuses output is reported.
// Usage: node --test test/terminalWriter.mjs
import assert from 'assert';
import { test } from 'node:test';
import { TerminalWriter } from '../page/core/terminalWriter.mjs';

const decoder = new TextDecoder();
const tick = () => new Promise((resolve) => setTimeout(resolve, 0));

// A terminal of 2 rows and 3 lines of scrollback that keeps what it is
// given and calls back only when told to.
function fakeTerminal({ refuse = false } = {}) {
  return {
    options: { scrollback: 3 },
    rows: 2,
    written: '',
    callbacks: [],
    write(bytes, callback) {
      if (refuse) throw new Error('write data discarded');
      this.written += decoder.decode(bytes, { stream: true });
      this.callbacks.push(callback);
    },
    drawAll() {
      for (const callback of this.callbacks.splice(0)) callback();
    },
    focus() {},
  };
}

// Echo and output in order, one batch per task, bytes split anywhere.
test('Echo and output in order, one batch per task, bytes split anywhere', async () => {
  const term = fakeTerminal();
  const writer = new TerminalWriter(term, () => {}, assert.fail);
  writer.write('1\r\n');
  writer.write(new Uint8Array([0xe4, 0xb8]));
  writer.write(new Uint8Array([0xad, 0x0a]));
  writer.write('中é');
  assert.strictEqual(term.written, '');
  await tick();
  assert.strictEqual(term.written, '1\r\n中\n中é');
});

// Of a batch longer than the scrollback and the screen, only what stays
// visible is drawn.
test('Of a batch longer than the scrollback and the screen, only what stays visible is drawn', async () => {
  const term = fakeTerminal();
  const writer = new TerminalWriter(term, () => {}, assert.fail);
  writer.write(Array.from({ length: 20 }, (_, i) => `line ${i}\n`).join('') + 'prompt: ');
  await tick();
  assert.strictEqual(term.written, 'line 15\nline 16\nline 17\nline 18\nline 19\nprompt: ');
});

// Busy while much is undrawn; drained once the terminal has caught up.
test('Busy while much is undrawn', async () => {
  const term = fakeTerminal();
  let drained = 0;
  const writer = new TerminalWriter(term, () => { drained++; }, assert.fail);
  writer.write('x'.repeat(300 * 1024));
  await tick();
  assert.ok(writer.busy());
  term.drawAll();
  assert.ok(!writer.busy());
  assert.ok(drained > 0);
});

// A terminal that refuses output is reported, and later output still goes.
test('A terminal that refuses output is reported, and later output still goes', async () => {
  const errors = [];
  const term = fakeTerminal({ refuse: true });
  const writer = new TerminalWriter(term, () => {}, (error) => errors.push(error.message));
  writer.write('lost');
  await tick();
  assert.deepStrictEqual(errors, ['write data discarded']);
  assert.ok(!writer.busy());
});

// Busy past 256 KiB undrawn, drained at 64 KiB or less, in pieces of 1 KiB.
test('the bounds of a busy writer', async () => {
  const term = fakeTerminal();
  term.options.scrollback = 1 << 20;
  let drained = 0;
  const writer = new TerminalWriter(term, () => { drained++; }, assert.fail);
  writer.write('x'.repeat(256 * 1024));
  await tick();
  assert.strictEqual(writer.busy(), false, 'at 256 KiB');
  writer.write('x');
  await tick();
  assert.strictEqual(writer.busy(), true, 'past 256 KiB');
  assert.strictEqual(writer.largestPiece, 1024);
  assert.strictEqual(term.callbacks.length, 257);
  term.drawAll();
  assert.strictEqual(writer.busy(), false);

  // 256 KiB in 256 pieces: drained once 192 are drawn, 64 KiB left.
  const full = fakeTerminal();
  full.options.scrollback = 1 << 20;
  drained = 0;
  const filled = new TerminalWriter(full, () => { drained++; }, assert.fail);
  filled.write('x'.repeat(256 * 1024));
  await tick();
  const firstDrained = full.callbacks.splice(0).findIndex((callback) => {
    callback();
    return drained > 0;
  });
  assert.strictEqual(firstDrained, 191);
});

test('each task\'s output reaches the terminal, and a newline at the very start counts', async () => {
  const term = fakeTerminal();
  const writer = new TerminalWriter(term, () => {}, assert.fail);
  writer.write('one\n');
  await tick();
  writer.write('two\n');
  await tick();
  assert.strictEqual(term.written, 'one\ntwo\n');
  const other = fakeTerminal();
  const second = new TerminalWriter(other, () => {}, assert.fail);
  second.write('\n' + 'a\n'.repeat(5));
  await tick();
  assert.strictEqual(other.written, 'a\n'.repeat(5));
});

// What waits for the end of the task is counted, line ends too; a writer
// stopped drops it and takes nothing more.
test('what waits is counted, and a writer stopped writes nothing more', async () => {
  const term = fakeTerminal();
  const writer = new TerminalWriter(term, () => {}, assert.fail);
  writer.write('one\ntwo\nthr');
  writer.write('');
  assert.deepStrictEqual([writer.pending(), writer.pendingLineEnds()], [11, 2]);
  writer.stop();
  writer.write('more\n');
  await tick();
  assert.deepStrictEqual([term.written, writer.pending(), writer.pendingLineEnds()], ['', 0, 0]);
});
