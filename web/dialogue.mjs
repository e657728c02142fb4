// The dialogue as the terminal shows it, kept as text for saving: what the
// terminal is given (the program's output and the echo of the answers),
// with line feeds, carriage returns and backspaces applied as the terminal
// applies them, each character in the columns it takes there. Nothing here
// needs a browser.
import { columns } from './lineDiscipline.mjs';

// The most lines kept; older ones are dropped.
const MAX_LINES = 100000;

const decoder = new TextDecoder();

export class Dialogue {
  constructor() {
    // Each line is an array of cells: a character with the marks that join
    // it, '' for the second column of a wide character, or undefined for a
    // column never written.
    this.lines = [[]];
    this.column = 0;
    this.dropped = 0;
  }

  // Takes bytes as the terminal is given them.
  add(bytes) {
    const text = decoder.decode(bytes, { stream: true });
    let line = this.lines[this.lines.length - 1];
    for (const ch of text) {
      if (ch === '\n') {
        line = [];
        this.lines.push(line);
        this.column = 0;
      } else if (ch === '\r') {
        this.column = 0;
      } else if (ch === '\b') {
        this.column = Math.max(0, this.column - 1);
      } else if (ch >= ' ') {
        this.put(line, ch);
      }
    }
    if (this.lines.length > 2 * MAX_LINES) {
      this.dropped += this.lines.length - MAX_LINES;
      this.lines.splice(0, this.lines.length - MAX_LINES);
    }
  }

  put(line, ch) {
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

  // The dialogue so far, each line ended by a line feed. As on screen, a
  // column never written is a blank, and none ends a line.
  text() {
    return this.lines.map((cells) => {
      let end = cells.length;
      while (end > 0 && cells[end - 1] === undefined) end--;
      return `${cells.slice(0, end).map((cell) => cell ?? ' ').join('')}\n`;
    }).join('');
  }
}
