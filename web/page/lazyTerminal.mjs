// The terminal, built only once it is shown. A phone shows the dialogue as
// text, and building xterm.js there, and having it parse and draw every byte
// of the game out of sight, costs a slow phone seconds of its start. Until
// it is built, this stands in for it: what the page writes is kept, and the
// terminal, once built, is given it all at once, the same bytes that it
// would have been given one write at a time. Nothing here needs a browser;
// the terminal itself is made by the function it is handed, which may take
// its time (xterm.js is loaded only then).

import { ByteBuffer } from './core/byteBuffer.mjs';
import { lastLinesStart } from './core/terminalWriter.mjs';

// The full reset with which each run starts its terminal anew: what came
// before it no longer shows.
const RESET = '\x1bc';

// Past this many bytes kept, only the lines that the terminal could still
// show are kept: its scrollback and its screen.
const MOST_KEPT = 1 << 20;

/** @typedef {import('./core/gameTypes.mjs').Terminal} Terminal */

export class LazyTerminal {
  // `build()` resolves to the terminal (opened, sized and listened to);
  // `scrollback` and `rows` are the sizes it will have, which the writer
  // asks for before it exists.
  /**
   * @param {() => Promise<Terminal>} build
   * @param {{ scrollback: number, rows: number }} sizes
   */
  constructor(build, { scrollback, rows }) {
    this.build = build;
    /** @type {Terminal | null} */
    this.built = null;
    /** @type {Promise<Terminal> | null} */
    this.building = null;
    // Whether the focus was asked for before the terminal was there.
    this.focusWanted = false;
    this.sizes = { scrollback, rows };
    // What the page wrote since the last reset: its own control strings
    // (the reset, the terminal's modes), then the dialogue's bytes.
    /** @type {string[]} */
    this.controls = [];
    this.bytes = new ByteBuffer(16 * 1024);
  }

  get options() {
    return this.built?.options ?? { scrollback: this.sizes.scrollback };
  }

  get rows() {
    return this.built?.rows ?? this.sizes.rows;
  }

  // Writes `data` to the terminal, or keeps it until the terminal is built;
  // `done` is called once it has been taken, as the terminal calls it once
  // drawn.
  /** @param {string | Uint8Array} data @param {() => void} [done] */
  write(data, done) {
    if (this.built !== null) {
      this.built.write(data, done);
      return;
    }
    if (typeof data === 'string') this.keepControl(data);
    else this.keepBytes(data);
    if (done) queueMicrotask(done);
  }

  focus() {
    if (this.built !== null) this.built.focus();
    else this.focusWanted = true;
  }

  // Builds the terminal, if it is not built or being built yet, and gives
  // it what was kept; resolves to it.
  show() {
    this.building ??= this.build().then((terminal) => {
      if (this.controls.length > 0) terminal.write(this.controls.join(''));
      if (this.bytes.size > 0) terminal.write(this.bytes.bytes().slice());
      this.controls = [];
      this.bytes.clear();
      this.built = terminal;
      if (this.focusWanted) terminal.focus();
      return terminal;
    });
    return this.building;
  }

  /** @param {string} text */
  keepControl(text) {
    const reset = text.lastIndexOf(RESET);
    if (reset >= 0) {
      this.controls = [];
      this.bytes.clear();
    }
    this.controls.push(reset >= 0 ? text.slice(reset) : text);
  }

  /** @param {Uint8Array} bytes */
  keepBytes(bytes) {
    this.bytes.append(bytes);
    if (this.bytes.size <= MOST_KEPT) return;
    const kept = this.bytes.bytes();
    const tail = kept.slice(lastLinesStart(kept, this.sizes.scrollback + this.sizes.rows));
    this.bytes.clear();
    this.bytes.append(tail);
  }
}
