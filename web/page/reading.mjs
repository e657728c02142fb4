// The dialogue as text that reflows, for phones: the terminal's 70 columns
// shrink its font below what people read at arm's length, so on a narrow or
// touch screen the page shows the same dialogue (what the save button
// writes) at the page's own size, its lines wrapped, with what came since
// the last answer set apart and kept in sight above the answer field. The
// player can switch between it and the terminal.

// The most lines shown; the saved dialogue keeps them all.
const SHOWN_LINES = 400;

export class ReadingView {
  // `section` holds the text; `toggle` switches views; `console` is the
  // element whose class says which view shows; `terminalShown()` is called
  // whenever the terminal is shown.
  /**
   * @param {HTMLElement} section @param {HTMLElement} toggle @param {HTMLElement} console
   * @param {() => void} [terminalShown]
   */
  constructor(section, toggle, console, terminalShown = () => {}) {
    this.section = section;
    this.toggle = toggle;
    this.console = console;
    this.terminalShown = terminalShown;
    this.older = document.createElement('span');
    this.latest = document.createElement('span');
    this.latest.className = 'latest';
    const text = document.createElement('pre');
    text.append(this.older, this.latest);
    section.append(text);
    toggle.addEventListener('click', () => this.use(!this.reading));
    // Whether the end of the text is in view, as the player last left it:
    // when the view shrinks (an on-screen keyboard opens), it stays there.
    this.atEnd = true;
    // Where the page last scrolled the view to: its end then. The browser
    // tells of that scroll at its next frame, which may come after the view
    // has shrunk, and the end must not then count as left.
    this.scrolledTo = 0;
    section.addEventListener('scroll', () => {
      this.atEnd = section.scrollTop === this.scrolledTo ||
        section.scrollTop + section.clientHeight >= section.scrollHeight - 2;
    });
    new ResizeObserver(() => {
      if (this.atEnd) this.toEnd();
    }).observe(section);
  }

  toEnd() {
    this.section.scrollTop = this.section.scrollHeight;
    this.scrolledTo = this.section.scrollTop;
    this.atEnd = true;
  }

  // Shows the text view (true) or the terminal (false).
  /** @param {boolean} reading */
  use(reading) {
    this.reading = reading;
    this.console.classList.toggle('reading-mode', reading);
    this.section.hidden = !reading;
    this.toggle.textContent = reading ? 'Show the terminal' : 'Show the text';
    // Once in sight, so that the terminal measures the room it has.
    if (!reading) this.terminalShown();
  }

  // Shows `dialogue` (a Dialogue) with its lines from `latestFrom` on set
  // apart, and scrolls to its end.
  /** @param {import('./core/dialogue.mjs').Dialogue} dialogue @param {number} latestFrom */
  show(dialogue, latestFrom) {
    const count = dialogue.lineCount();
    const shownFrom = Math.max(0, count - SHOWN_LINES);
    const from = Math.max(latestFrom, shownFrom);
    this.older.textContent = from > shownFrom ? `${dialogue.between(shownFrom, from)}\n` : '';
    this.latest.textContent = dialogue.between(from);
    this.toEnd();
  }
}
