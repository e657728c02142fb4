// The terminal built only once shown, under node: what it is given when it
// is built shows what it would have shown had it been there from the start.
// Usage: node --test test/lazyTerminal.mjs
import assert from 'assert';
import { test } from 'node:test';
import { LazyTerminal } from '../page/lazyTerminal.mjs';

const encoder = new TextEncoder();
const decoder = new TextDecoder();

// A terminal that records what it is written, as text.
function recordingTerminal() {
  const terminal = {
    written: '',
    /** @type {(string | Uint8Array)[]} */
    writes: [],
    builds: 0,
    focused: 0,
    options: { scrollback: 1000 },
    rows: 30,
    /** @param {string | Uint8Array} data @param {() => void} [done] */
    write(data, done) {
      terminal.written += typeof data === 'string' ? data : decoder.decode(data);
      terminal.writes.push(data);
      done?.();
    },
    focus() {
      terminal.focused++;
    },
  };
  return terminal;
}

test('what was written before the terminal was built reaches it, from the last reset on', async () => {
  const made = recordingTerminal();
  const lazy = new LazyTerminal(async () => {
    made.builds++;
    return made;
  }, { scrollback: 1000, rows: 30 });
  let done = 0;
  lazy.write('\x1bc');
  lazy.write(encoder.encode('an old game\r\n'), () => done++);
  lazy.write('\x1bc');
  lazy.write('\x1b[?45h');
  lazy.write(encoder.encode('Welcome!\r\n'), () => done++);
  lazy.write(encoder.encode('Please choose an option: '), () => done++);
  await new Promise((resolve) => setTimeout(resolve, 0));
  assert.strictEqual(done, 3, 'each write is taken at once');
  assert.strictEqual(made.builds, 0, 'nothing built before it is shown');
  lazy.focus();
  assert.deepStrictEqual([lazy.rows, lazy.options], [30, { scrollback: 1000 }]);

  const [first, second] = [lazy.show(), lazy.show()];
  lazy.write(encoder.encode('\r\n'));
  assert.strictEqual(await first, made);
  assert.strictEqual(await second, made, 'built once');
  assert.deepStrictEqual([made.builds, made.focused, made.writes.length], [1, 1, 2],
                         'the focus asked for before, and what was kept in two writes');
  assert.strictEqual(made.written, '\x1bc\x1b[?45hWelcome!\r\nPlease choose an option: \r\n',
                     'what was written while it was being built, too');
  lazy.write(encoder.encode('1'));
  assert.strictEqual(made.written.endsWith('option: \r\n1'), true, 'later writes go straight through');
  lazy.focus();
  assert.strictEqual(made.focused, 2);
  assert.strictEqual(lazy.options, made.options);
});

test('a long game before the terminal was built: the lines it could still show', async () => {
  const made = recordingTerminal();
  const lazy = new LazyTerminal(async () => made, { scrollback: 10, rows: 5 });
  lazy.write('\x1bc');
  for (let i = 0; i < 200000; i++) lazy.write(encoder.encode(`line ${i}\r\n`));
  await lazy.show();
  // What its scrollback and screen hold, and the line begun after them.
  const lines = made.written.split('\r\n');
  assert.ok(lines.length >= 16 && lines.length < 200000, `${lines.length} lines given`);
  assert.match(lines[0].replace('\x1bc', ''), /^line \d+$/, 'from a line\'s start');
  assert.deepStrictEqual([lines.at(-2), made.focused], ['line 199999', 0]);
});

test('nothing written before the terminal is built: it is given nothing', async () => {
  const made = recordingTerminal();
  const lazy = new LazyTerminal(async () => made, { scrollback: 10, rows: 5 });
  await lazy.show();
  assert.deepStrictEqual(made.writes, []);
  lazy.write('text after a reset without one');
  assert.deepStrictEqual(made.writes, ['text after a reset without one']);
});
