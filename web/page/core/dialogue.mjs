// The dialogue as the terminal shows it, kept as text for saving: all that
// the terminal is given (the program's output and the echo of the answers),
// with line feeds, carriage returns and backspaces applied as the terminal
// applies them, each character in the columns it takes there. Nothing here
// needs a browser.
import { columns } from './lineDiscipline.mjs';

// The most lines kept; older ones are dropped, a whole block at a time.
export const MAX_LINES = 100000;

const decoder = new TextDecoder();

// Text that a line can take as it stands: printable ASCII only.
const PLAIN = /^[\x20-\x7e]*$/;

export class Dialogue {
  constructor() {
    // The lines before the current one, as text.
    /** @type {string[]} */
    this.lines = [];
    // The current line: its text while it holds printable ASCII alone,
    // written in order (the usual line, and the cheap one); else null, and
    // the line is in `cells`, each a character with the marks that join it,
    // '' for the second column of a wide character, or undefined for a
    // column never written.
    this.plain = '';
    this.cells = null;
    this.column = 0;
    this.dropped = 0;
  }

  // Takes bytes as the terminal is given them.
  /** @param {Uint8Array} bytes */
  add(bytes) {
    const pieces = decoder.decode(bytes, { stream: true }).split('\n');
    this.write(pieces[0]);
    for (let i = 1; i < pieces.length; i++) {
      this.newLine();
      this.write(pieces[i]);
    }
    if (this.lines.length > 2 * MAX_LINES) {
      this.dropped += this.lines.length - MAX_LINES;
      this.lines.splice(0, this.lines.length - MAX_LINES);
    }
  }

  newLine() {
    this.lines.push(this.cells === null ? this.plain : lineText(this.cells));
    this.plain = '';
    this.cells = null;
    this.column = 0;
  }

  // Text without a line feed, at the cursor.
  /** @param {string} text */
  write(text) {
    if (this.cells === null && this.column === this.plain.length && PLAIN.test(text)) {
      this.plain += text;
      this.column += text.length;
      return;
    }
    if (this.cells === null) this.cells = [...this.plain];
    for (const ch of text) {
      if (ch === '\r') {
        this.column = 0;
      } else if (ch === '\b') {
        this.column = Math.max(0, this.column - 1);
      } else if (ch >= ' ') {
        this.put(ch);
      }
    }
  }

  /** @param {string} ch */
  put(ch) {
    const line = /** @type {(string | undefined)[]} */ (this.cells);
    const width = ch.charCodeAt(0) < 127 ? 1 : columns(ch);
    if (width === 0) {
      if (this.column > 0) line[this.column - 1] += ch;
      return;
    }
    while (line.length < this.column) line.push(undefined);
    line[this.column] = ch;
    if (width === 2) line[this.column + 1] = '';
    this.column += width;
  }

  // How many lines the dialogue has had, the current one included: the
  // number of the line after the last, for between().
  lineCount() {
    return this.dropped + this.lines.length + 1;
  }

  // The text of the lines numbered `from` up to `to` (not included), as
  // lineCount() counts them, the current one last; lines dropped long ago
  // are left out.
  /** @param {number} from @param {number} [to] */
  between(from, to = this.lineCount()) {
    const kept = this.lines.length;
    const start = Math.max(from - this.dropped, 0);
    const end = Math.min(to - this.dropped, kept + 1);
    if (end <= start) return '';
    const parts = this.lines.slice(start, Math.min(end, kept));
    if (end > kept && start <= kept) parts.push(this.cells === null ? this.plain : lineText(this.cells));
    return parts.join('\n');
  }

  // The dialogue so far, each line ended by a line feed, the last one too.
  text() {
    const last = this.cells === null ? this.plain : lineText(this.cells);
    return [...this.lines, last].map((line) => `${line}\n`).join('');
  }
}

// A line's cells as text: as on screen, a column never written is a blank,
// and none ends a line.
/** @param {(string | undefined)[]} cells */
function lineText(cells) {
  let end = cells.length;
  while (end > 0 && cells[end - 1] === undefined) end--;
  return cells.slice(0, end).map((cell) => cell ?? ' ').join('');
}
