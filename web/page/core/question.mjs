// What the program asks at the moment, read from its own output as it
// comes: the numbers of the menu just shown (its "(N)" and "(N-M)" lines),
// the answers to the purchase confirmation, a free number, or the pause
// after the last turn, where the program waits for Enter with no question.
// Also whose turn it is, from the heading "Turn X of Y for player Z.".
// Nothing here needs a browser.

import { ByteBuffer } from './byteBuffer.mjs';
import {
  CHARGE, CONFIRM, GAME_OVER, MAIN_PROMPT, MENU_OPTION, RETRY, TURN_HEADING,
} from './gameWording.mjs';

// The answers to a purchase's confirmation: "true" buys, "false" shows the
// proposal again, and any other word withdraws the purchase, of which "no"
// says so plainly.
export const PURCHASE_ANSWERS = [
  { answer: 'true', label: 'buy' },
  { answer: 'false', label: 'show again' },
  { answer: 'no', label: 'don\'t buy' },
];

// The lines kept: enough for the longest menu and what follows it.
const KEPT_LINES = 40;

// The answers of a menu: each number of its option lines, with their text.
/** @param {string[]} optionLines */
function menuAnswers(optionLines) {
  const answers = [];
  for (const line of optionLines) {
    // Each line given is an option line.
    const [, first, last = first, label] = /** @type {RegExpMatchArray} */ (line.match(MENU_OPTION));
    for (let n = Number(first); n <= Number(last); n++) {
      answers.push({ answer: String(n), label });
    }
  }
  return answers;
}

// The game writes ASCII alone.
const decoder = new TextDecoder('ascii');

// The last line in `text` that starts with `start` and matches `pattern`:
// its match, and where it starts (-1 and null when there is none).
/** @param {string} text @param {string} start @param {RegExp} pattern */
function lastLine(text, start, pattern) {
  for (let at = text.lastIndexOf(start); at >= 0;
       at = at === 0 ? -1 : text.lastIndexOf(start, at - 1)) {
    if (at > 0 && text[at - 1] !== '\n') continue;
    const end = text.indexOf('\n', at);
    const match = text.slice(at, end < 0 ? text.length : end).match(pattern);
    if (match) return { match, at };
  }
  return { match: null, at: -1 };
}

export class QuestionReader {
  constructor() {
    /** @type {string[]} */
    this.lines = [];
    this.current = '';
    // Output not yet read, as bytes: it is read when a question is asked,
    // or when much has come, so that a long stream of output costs little.
    this.unread = new ByteBuffer(4096);
    // The player whose turn it is (1 to 10), or null between games, and
    // the heading of that turn ('' between games).
    this.player = null;
    this.heading = '';
    // The players of the game that has just finished, from its last turn's
    // heading; null once another turn begins, and before any game ends.
    this.finishedPlayers = null;
  }

  // Takes the program's output bytes as it writes them.
  /** @param {Uint8Array} bytes */
  add(bytes) {
    this.unread.append(bytes);
    if (this.unread.size > 65536) this.read();
  }

  // Keeps the last lines of what came, and notes the last heading or end
  // of a game in it.
  read() {
    const text = this.current + decoder.decode(this.unread.bytes());
    this.unread.clear();
    const heading = lastLine(text, 'Turn ', TURN_HEADING);
    const over = lastLine(text, GAME_OVER, /^/);
    if (over.at > heading.at) {
      this.finishedPlayers = heading.match ? Number(heading.match[3]) : this.player;
      this.player = null;
      this.heading = '';
    } else if (heading.match) {
      this.finishedPlayers = null;
      this.player = Number(heading.match[3]);
      this.heading = heading.match[0];
    }
    let start = text.length;
    for (let n = 0; n <= KEPT_LINES && start > 0; n++) start = text.lastIndexOf('\n', start - 1);
    const parts = text.slice(start + 1).split('\n');
    this.current = /** @type {string} */ (parts.pop());
    this.lines = this.lines.concat(parts).slice(-KEPT_LINES);
  }

  // Whose turn it is: the player (1 to 10), or null between games.
  currentPlayer() {
    this.read();
    return this.player;
  }

  // Whether the question on screen is the main menu, where a game begins.
  atMainMenu() {
    this.read();
    return this.current === MAIN_PROMPT;
  }

  // Whether the question on screen is the first of a turn: its menu stands
  // right below the turn's heading and the empty line after it.
  turnBegins() {
    this.read();
    let i = this.lines.length - 1;
    while (i >= 0 && MENU_OPTION.test(this.lines[i])) i--;
    return i >= 1 && i < this.lines.length - 1 && this.lines[i] === '' &&
      TURN_HEADING.test(this.lines[i - 1]);
  }

  // The question on screen, for a program that waits for input:
  //   { kind: 'menu', prompt, answers: [{ answer, label }] }
  //   { kind: 'confirm', prompt, answers: PURCHASE_ANSWERS, charge }, where
  //     `charge` is the line that names the price ('' if none)
  //   { kind: 'number', prompt, answers: [] }
  //   { kind: 'pause', prompt: '', answers: [] }
  /** @returns {import('./gameTypes.mjs').Question} */
  question() {
    this.read();
    const prompt = this.current;
    if (prompt === '') return { kind: 'pause', prompt, answers: [] };
    if (prompt.includes(CONFIRM)) {
      return {
        kind: /** @type {const} */ ('confirm'),
        prompt,
        answers: PURCHASE_ANSWERS,
        charge: this.lines.findLast((line) => line.startsWith(CHARGE)) ?? '',
      };
    }
    // Above the prompt stands its menu, unless a question asked again after
    // an answer that was no whole number stands between them.
    let i = this.lines.length - 1;
    while (i >= 0 && (this.lines[i] === RETRY || this.lines[i] === prompt)) i--;
    const end = i + 1;
    while (i >= 0 && MENU_OPTION.test(this.lines[i])) i--;
    if (i + 1 === end) return { kind: 'number', prompt, answers: [] };
    return { kind: /** @type {const} */ ('menu'), prompt, answers: menuAnswers(this.lines.slice(i + 1, end)) };
  }
}
