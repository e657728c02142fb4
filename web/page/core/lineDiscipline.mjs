// What a console in cooked mode does with the keys, as the page's terminal
// sends them: it echoes them, lets the player edit the line (Backspace,
// Ctrl-U), hands the line over on Enter, keeps lines typed ahead, and ends
// the input on Ctrl-D at the start of a line. Ctrl-V makes the next key
// literal, so a carriage return can be typed. A paste is text: its line ends
// are Enter, and every other control in it is taken as a character, shown
// and handed over, never obeyed. Nothing here needs a browser.

const encoder = new TextEncoder();

// A line keeps at most this many bytes, as a Linux terminal does; what is
// typed beyond them is ignored until the line is handed over. Parts of a
// line handed over with Ctrl-D count toward it, so that no line the program
// reads is longer.
export const MAX_LINE_BYTES = 4095;

// A character on screen holds at most this many code points, a base and 30
// marks, as much as Unicode's stream-safe text allows: a mark beyond them is
// ignored, and anything else begins a character of its own. So a paste of
// marks costs the terminal no cell it cannot draw at once.
export const MAX_JOINED = 31;

// Escape sequences that keys such as the arrows send, and the control
// strings (OSC, DCS and the like, up to their end or the line's); a line
// has no use for them, so keys that send them are dropped whole.
// eslint-disable-next-line no-control-regex -- the sequences begin with control characters
const ESCAPE_SEQUENCE = /\x1b(\[[0-9;?]*[ -/]*[@-~]|[\]P^_X][^\x07\x1b\r\n]*(\x07|\x1b\\)?|O.|.)?/g;

// Characters that take no column: combining and enclosing marks, format
// characters but the soft hyphen, and the Hangul vowels and finals that join
// a syllable.
const ZERO_WIDTH = /^(?:[\p{Mn}\p{Me}\u1160-\u11ff]|(?!\u00ad)\p{Cf})$/u;

// The columns that one printed code point takes. The terminal is given the
// same widths (terminalWidths below), so that what the echo erases is what
// the screen shows, whatever the browser's Unicode tables: two for the East
// Asian wide and full-width ranges, none for marks, one for the rest.
/** @param {number} cp @param {string} ch */
function printedWidth(cp, ch) {
  if (cp < 0xa0) return 1;
  if (ZERO_WIDTH.test(ch)) return 0;
  const wide =
    (cp >= 0x1100 && cp < 0x1160) || cp === 0x2329 || cp === 0x232a ||
    (cp >= 0x2e80 && cp < 0xa4d0 && cp !== 0x303f) ||
    (cp >= 0xac00 && cp < 0xd7a4) || (cp >= 0xf900 && cp < 0xfb00) ||
    (cp >= 0xfe10 && cp < 0xfe1a) || (cp >= 0xfe30 && cp < 0xfe70) ||
    (cp >= 0xff00 && cp < 0xff61) || (cp >= 0xffe0 && cp < 0xffe7) ||
    (cp >= 0x20000 && cp <= 0x2fffd) || (cp >= 0x30000 && cp <= 0x3fffd);
  return wide ? 2 : 1;
}

// The columns that one code point's echo takes: a control character shows
// as two (^ and its letter).
/** @param {string} ch */
export function columns(ch) {
  const cp = /** @type {number} */ (ch.codePointAt(0));
  if (cp >= 32 && cp < 127) return 1;
  if (cp < 32 || cp === 127) return 2;
  return printedWidth(cp, ch);
}

// The terminal's widths, as a Unicode version of xterm.js's: the columns
// above, and a code point of none joins the character before the cursor
// whatever came before it (the terminal would otherwise give it a column of
// its own after a Backspace). xterm.js packs a character's width and whether
// it joins as (width << 1) | joins; one that joins keeps its base's width.
/** @param {number} cp @returns {0 | 1 | 2} */
function terminalWidth(cp) {
  return cp < 32 ? 0 : /** @type {0 | 1 | 2} */ (printedWidth(cp, String.fromCodePoint(cp)));
}
export const terminalWidths = {
  version: 'three-cities',
  wcwidth: terminalWidth,
  /** @param {number} cp @param {number} preceding */
  charProperties(cp, preceding) {
    const width = terminalWidth(cp);
    return width === 0 ? (preceding & 6) | 1 : width << 1;
  },
};

// The UTF-8 bytes of `text`; short ASCII lines, the usual answers, without
// the encoder's cost per call.
/** @param {string} text */
function utf8(text) {
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; i++) {
    const code = text.charCodeAt(i);
    if (code >= 0x80) return encoder.encode(text);
    bytes[i] = code;
  }
  return bytes;
}

// The bytes that one code point takes in UTF-8.
/** @param {string} ch */
function utf8Length(ch) {
  const cp = ch.codePointAt(0) ?? 0;
  if (cp < 0x80) return 1;
  if (cp < 0x800) return 2;
  return cp < 0x10000 ? 3 : 4;
}

// A control character shows as ^ and its letter, as a console echoes it.
// The C1 controls (U+0080 to U+009F), which a terminal would obey as escape
// sequences, show as U+FFFD: typed or pasted text is shown, never obeyed.
// A lone surrogate, which the program gets as U+FFFD, shows as that too.
/** @param {string} ch */
function shown(ch) {
  const code = ch.charCodeAt(0);
  if (code < 32) return '^' + String.fromCharCode(code + 64);
  if (code === 127) return '^?';
  if (code >= 0x80 && code < 0xa0) return '\ufffd';
  if (ch.length === 1 && code >= 0xd800 && code < 0xe000) return '\ufffd';
  return ch;
}

// Whether `ch` joins the character before it on screen (an accent after a
// letter, the parts of an emoji sequence); without Intl.Segmenter every
// code point stands alone. The segmenter is made at the first character
// that needs it: making one costs a slow phone's start a noticeable moment.
/** @type {Intl.Segmenter | null | undefined} */
let segmenter;
/** @param {string} before @param {string} ch */
function joins(before, ch) {
  segmenter ??= typeof Intl !== 'undefined' && Intl.Segmenter
    ? new Intl.Segmenter('en', { granularity: 'grapheme' })
    : null;
  if (segmenter === null) return false;
  const parts = segmenter.segment(before + ch)[Symbol.iterator]();
  return /** @type {Intl.SegmentData} */ (parts.next().value).segment.length === before.length + ch.length;
}

export class LineDiscipline {
  // `echo(text)` shows text on the terminal; `changed()` is called after a
  // receive() that made input or its end ready for the program;
  // `handed(text)` hears of each line as it is handed over, and of the end of
  // input as null.
  /**
   * @param {(text: string) => void} echo
   * @param {() => void} changed
   * @param {(line: string | null) => void} [handed]
   */
  constructor(echo, changed, handed = () => {}) {
    this.echo = echo;
    this.changed = changed;
    this.handed = handed;
    // The line being typed: one entry per character as the player sees it,
    // with the columns it takes and the code points it joins.
    /** @type {{ text: string, width: number, joined: number }[]} */
    this.line = [];
    this.lineBytes = 0;
    // The bytes handed over since the last line end.
    this.handedBytes = 0;
    // Lines handed over and not yet read, as a queue of byte chunks.
    /** @type {Uint8Array[]} */
    this.ready = [];
    this.readyOffset = 0;
    this.ended = false;
    this.literalNext = false;
    this.pasting = false;
    this.shownText = '';
    this.madeReady = false;
  }

  // Takes what the terminal sends for keys, or a paste when `pasted`.
  // Escape sequences that keys send are dropped and end a pending Ctrl-V;
  // in a paste they are text like any other control. The echo goes out
  // in one piece, before the program hears of the lines, so that it stands
  // before their answers.
  /** @param {string} data @param {boolean} [pasted] */
  receive(data, pasted = false) {
    if (this.ended) return;
    this.pasting = pasted;
    let last = 0;
    /** @type {Iterable<RegExpExecArray>} */
    const escapes = !pasted && data.includes('\x1b') ? data.matchAll(ESCAPE_SEQUENCE) : [];
    for (const match of escapes) {
      this.keys(data.slice(last, match.index));
      this.literalNext = false;
      last = match.index + match[0].length;
    }
    this.keys(data.slice(last));
    if (this.shownText !== '') {
      const text = this.shownText;
      this.shownText = '';
      this.echo(text);
    }
    if (this.madeReady) {
      this.madeReady = false;
      this.changed();
    }
  }

  // No more keys are taken, and what was typed ahead is dropped: the
  // program has ended.
  close() {
    this.ended = true;
    this.line = [];
    this.ready = [];
  }

  // At most `max` bytes of the lines handed over; an empty array at the end
  // of input, and null while there is nothing yet.
  /** @param {number} max */
  take(max) {
    if (this.ready.length === 0) return this.ended ? new Uint8Array(0) : null;
    const chunk = this.ready[0];
    const taken = chunk.subarray(this.readyOffset, this.readyOffset + max);
    this.readyOffset += taken.length;
    if (this.readyOffset === chunk.length) {
      this.ready.shift();
      this.readyOffset = 0;
    }
    return taken;
  }

  hasReady() {
    return this.ready.length > 0;
  }

  /** @param {string} text */
  keys(text) {
    for (const ch of text) {
      if (this.ended) return;
      this.key(ch);
    }
  }

  /** @param {string} ch */
  key(ch) {
    if (this.literalNext) {
      this.literalNext = false;
      // A line feed is a line end to the program however it came, so it
      // ends the line here too.
      if (ch !== '\n') {
        this.insert(ch);
        return;
      }
    }
    // A pasted control is text: a paste of Ctrl-D must not end the game,
    // nor one of Backspace rewrite the answer.
    if (this.pasting && (ch < ' ' || ch === '\x7f') && ch !== '\r' && ch !== '\n') {
      this.insert(ch);
      return;
    }
    switch (ch) {
      case '\r':
      case '\n':
        this.show('\r\n');
        this.hand(this.lineText() + '\n');
        return;
      case '\x7f':
      case '\b':
        this.eraseLast();
        return;
      case '\x15':
        while (this.line.length > 0) this.eraseLast();
        return;
      case '\x04':
        // At the start of a line the input ends; within one, the line so
        // far is handed over without a line end.
        if (this.line.length === 0) {
          this.ended = true;
          this.madeReady = true;
          this.handed(null);
        } else {
          this.hand(this.lineText());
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

  // A character that takes no column stands in the cell of the one before
  // it, so it joins that one's entry, and Backspace erases the cell whole:
  // the terminal cannot take a mark out of a cell. With nothing before it
  // on the line it would join the prompt, so it is ignored.
  /** @param {string} ch */
  insert(ch) {
    const bytes = utf8Length(ch);
    if (this.handedBytes + this.lineBytes + bytes > MAX_LINE_BYTES) return;
    const last = this.line[this.line.length - 1];
    const width = columns(ch);
    const room = last !== undefined && last.joined < MAX_JOINED;
    if (width === 0 && !room) return;
    this.lineBytes += bytes;
    if (room && (width === 0 || (ch >= ' ' && joins(last.text, ch)))) {
      last.text += ch;
      last.width += width;
      last.joined++;
    } else {
      this.line.push({ text: ch, width, joined: 1 });
    }
    this.show(shown(ch));
  }

  // Backspace: the whole last character goes, and as many columns as it
  // took are blanked.
  eraseLast() {
    const last = this.line.pop();
    if (last === undefined) return;
    for (const ch of last.text) this.lineBytes -= utf8Length(ch);
    const back = '\b'.repeat(last.width);
    this.show(back + ' '.repeat(last.width) + back);
  }

  /** @param {string} text */
  show(text) {
    this.shownText += text;
  }

  lineText() {
    return this.line.map((part) => part.text).join('');
  }

  /** @param {string} text */
  hand(text) {
    this.handedBytes = text.endsWith('\n') ? 0 : this.handedBytes + this.lineBytes;
    this.line = [];
    this.lineBytes = 0;
    this.ready.push(utf8(text));
    this.madeReady = true;
    this.handed(text);
  }

  // Hands over a line, or the end of input (null), as it was handed once
  // before, and echoes it as it was shown then; the program does not hear
  // of it through `changed` (it asked for it), and `handed` is not told.
  /** @param {string | null} text */
  replay(text) {
    if (text === null) {
      this.ended = true;
      return;
    }
    const body = text.endsWith('\n') ? text.slice(0, -1) : text;
    let shownLine = '';
    for (const ch of body) shownLine += shown(ch);
    this.echo(text.endsWith('\n') ? `${shownLine}\r\n` : shownLine);
    const bytes = utf8(text);
    this.handedBytes = text.endsWith('\n') ? 0 : this.handedBytes + bytes.length;
    this.ready.push(bytes);
  }
}
