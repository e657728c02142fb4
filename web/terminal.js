// The page: the game in a terminal, as it runs in a console. The terminal
// keeps the line discipline of a console in cooked mode; the game itself is
// the same program, compiled to WebAssembly (createThreeCities).
import { Terminal } from './xterm.mjs';

const encoder = new TextEncoder();

// Escape sequences that keys such as the arrows send; a line has no use for
// them, so they are dropped whole.
const ESCAPE_SEQUENCE = /\x1b(\[[0-9;?]*[ -/]*[@-~]|O.|.)?/g;

// What a console in cooked mode does with the keys: echoes them, lets the
// player edit the line (Backspace, Ctrl-U), hands it over on Enter, keeps
// lines typed ahead, and ends the input on Ctrl-D at the start of a line.
// Ctrl-V makes the next key literal, so a carriage return can be typed.
export class LineDiscipline {
  // `echo(text)` writes to the terminal; `changed()` is called whenever
  // input or its end becomes available.
  constructor(echo, changed) {
    this.echo = echo;
    this.changed = changed;
    this.line = [];
    this.ready = new Uint8Array(0);
    this.ended = false;
    this.literalNext = false;
  }

  receive(data) {
    for (const ch of data.replace(ESCAPE_SEQUENCE, '')) this.key(ch);
  }

  key(ch) {
    if (this.ended) return;
    if (this.literalNext) {
      this.literalNext = false;
      this.insert(ch);
      return;
    }
    switch (ch) {
      case '\r':
      case '\n':
        this.echo('\r\n');
        this.hand(this.line.join('') + '\n');
        return;
      case '\x7f':
      case '\b':
        if (this.line.length > 0) this.echo(erase(this.line.pop()));
        return;
      case '\x15':
        while (this.line.length > 0) this.echo(erase(this.line.pop()));
        return;
      case '\x04':
        // At the start of a line the input ends; within one, the line so
        // far is handed over without a line end.
        if (this.line.length === 0) {
          this.ended = true;
          this.changed();
        } else {
          this.hand(this.line.join(''));
        }
        return;
      case '\x16':
        this.literalNext = true;
        return;
      default:
        // Other control keys, such as Tab, do nothing.
        if (ch >= ' ') this.insert(ch);
    }
  }

  insert(ch) {
    this.line.push(ch);
    this.echo(shown(ch));
  }

  hand(text) {
    this.line = [];
    const bytes = encoder.encode(text);
    const joined = new Uint8Array(this.ready.length + bytes.length);
    joined.set(this.ready);
    joined.set(bytes, this.ready.length);
    this.ready = joined;
    this.changed();
  }

  // At most `max` bytes of the lines handed over; an empty array at the end
  // of input, and null while there is nothing yet.
  take(max) {
    if (this.ready.length === 0) return this.ended ? new Uint8Array(0) : null;
    const taken = this.ready.subarray(0, max);
    this.ready = this.ready.subarray(taken.length);
    return taken;
  }
}

// A control character shows as ^ and its letter, as a console echoes it.
function shown(ch) {
  const code = ch.charCodeAt(0);
  if (code < 32) return '^' + String.fromCharCode(code + 64);
  if (code === 127) return '^?';
  return ch;
}

function erase(ch) {
  return '\b \b'.repeat(shown(ch).length);
}

// One run of the program in the terminal. `report(state)` hears of each
// change: 'running', 'waiting' (for the player's input) or 'ended'.
function run(term, report) {
  const session = { output: [], exitStatus: null, state: 'running' };
  let resume = null;
  const discipline = new LineDiscipline(
    (text) => term.write(text),
    () => {
      if (resume === null) return;
      const wake = resume;
      resume = null;
      setState('running');
      wake();
    });
  function setState(state) {
    session.state = state;
    report(session);
  }
  session.input = discipline;
  globalThis.createThreeCities({
    writeOutput(bytes) {
      for (const b of bytes) session.output.push(b);
      term.write(bytes);
    },
    takeInput: (max) => discipline.take(max),
    waitForInput(wake) {
      resume = wake;
      setState('waiting');
    },
    onExit(status) {
      session.exitStatus = status;
      setState('ended');
    },
  });
  return session;
}

function start() {
  const status = document.getElementById('status');
  const term = new Terminal({
    convertEol: true,
    cursorBlink: true,
    screenReaderMode: true,
    rows: 30,
    fontSize: 15,
    theme: { background: '#1d1f21', foreground: '#e0e0e0' },
  });
  term.open(document.getElementById('terminal'));
  term.focus();

  const texts = {
    running: 'Running.',
    waiting: 'Waiting for your input: type an answer and press Enter (Ctrl-D ends the input).',
    ended: 'The game has ended. Press Enter to play again.',
  };
  let session = null;
  function report(changed) {
    status.textContent = texts[changed.state];
    status.dataset.state = changed.state;
  }
  function play() {
    term.reset();
    session = run(term, report);
    // For the tests: the program's output, exit status and state.
    globalThis.threeCities = session;
    report(session);
  }
  term.onData((data) => {
    if (session.state === 'ended') {
      if (data.includes('\r')) play();
      return;
    }
    session.input.receive(data);
  });
  play();
}

if (typeof document !== 'undefined') start();
