// Everything the page shows in the terminal, the program's output and the
// echo of the keys alike, in order and with the terminal's flow control:
// what is written within one task goes to the terminal as one batch, and
// busy() tells the input side to hold back while the terminal has much left
// to draw.

import { ByteBuffer } from './byteBuffer.mjs';

// Bytes handed to the terminal and not yet drawn: above HIGH the writer is
// busy, and at LOW or below it says so through `drained`.
const HIGH = 256 * 1024;
const LOW = 64 * 1024;

// The most handed to the terminal in one write.
const PIECE = 1024;

// The start of the last `lines` lines of `bytes`: what comes before them
// would scroll out of the terminal's scrollback within the same batch, so
// drawing it would change nothing on screen.
/** @param {Uint8Array} bytes @param {number} lines */
export function lastLinesStart(bytes, lines) {
  let seen = 0;
  for (let i = bytes.length - 1; i >= 0; i--) {
    if (bytes[i] === 10 && ++seen > lines) return i + 1;
  }
  return 0;
}

export class TerminalWriter {
  // `drained()` is called when a busy writer can take more; `failed(error)`
  // when the terminal refuses output; `written(bytes)` with each batch as it
  // was written, whole, though the terminal is given only what stays in
  // sight of it.
  /**
   * @param {import('./gameTypes.mjs').Terminal} term
   * @param {() => void} drained
   * @param {(error: Error) => void} failed
   * @param {(bytes: Uint8Array) => void} [written]
   */
  constructor(term, drained, failed, written = () => {}) {
    this.term = term;
    this.drained = drained;
    this.failed = failed;
    this.written = written;
    this.waiting = new ByteBuffer(16 * 1024);
    this.inFlight = 0;
    this.scheduled = false;
    // The largest piece the terminal was given in one write, for the tests.
    this.largestPiece = 0;
    this.stopped = false;
  }

  // Takes a string or bytes (copied at once); they reach the terminal at
  // the end of the current task.
  /** @param {string | Uint8Array} data */
  write(data) {
    if (data.length === 0 || this.stopped) return;
    if (typeof data === 'string') this.waiting.appendText(data);
    else this.waiting.append(data);
    if (!this.scheduled) {
      this.scheduled = true;
      queueMicrotask(() => this.flush());
    }
  }

  // Writes nothing more, not even what waits for the end of this task: the
  // run that wrote it has been left, and the terminal is another's.
  stop() {
    this.stopped = true;
    this.waiting.clear();
  }

  busy() {
    return this.inFlight > HIGH;
  }

  // Bytes written in this task, not yet handed to the terminal.
  pending() {
    return this.waiting.size;
  }

  // The line ends among them.
  pendingLineEnds() {
    const bytes = this.waiting.bytes();
    let count = 0;
    for (let i = 0; i < bytes.length; i++) if (bytes[i] === 10) count++;
    return count;
  }

  flush() {
    this.scheduled = false;
    const waiting = this.waiting.bytes();
    if (waiting.length === 0) return;
    const keep = /** @type {number} */ (this.term.options.scrollback) + this.term.rows;
    this.written(waiting);
    const batch = waiting.slice(lastLinesStart(waiting, keep));
    this.waiting.clear();
    // In pieces: the terminal parses one write whole, and yields to the page
    // only between writes.
    for (let at = 0; at < batch.length; at += PIECE) {
      const piece = batch.subarray(at, at + PIECE);
      this.inFlight += piece.length;
      this.largestPiece = Math.max(this.largestPiece, piece.length);
      try {
        this.term.write(piece, () => this.done(piece.length));
      } catch (error) {
        this.done(piece.length);
        this.failed(/** @type {Error} */ (error));
        return;
      }
    }
  }

  /** @param {number} length */
  done(length) {
    this.inFlight -= length;
    if (this.inFlight <= LOW) this.drained();
  }
}
