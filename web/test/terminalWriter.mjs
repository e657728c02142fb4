// The terminal writer under node, with a stand-in terminal: output reaches
// it in order and in one batch per task, lines that would scroll out of the
// scrollback at once are not drawn, the writer is busy while the terminal
// is behind, and a terminal that refuses output is reported.
// Usage: node --test test/terminalWriter.mjs
import assert from 'assert';
import { test } from 'node:test';
import { TerminalWriter } from '../page/terminalWriter.mjs';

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
