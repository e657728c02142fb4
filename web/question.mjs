// What the program asks at the moment, read from its own output as it
// comes: the numbers of the menu just shown (its "(N)" and "(N-M)" lines),
// true or false at the purchase confirmation, a free number, or the pause
// after the last turn, where the program waits for Enter with no question.
// Also whose turn it is, from the heading "Turn X of Y for player Z.".
// Nothing here needs a browser.

const OPTION = /^\((\d+)(?:-(\d+))?\) (.*)$/;
const HEADING = /^Turn \d+ of \d+ for player (\d+)\.$/;
const RETRY = 'Please enter a whole number.';
const GAME_OVER = 'The game finished. Restarting!';

// The lines kept: enough for the longest menu and what follows it.
const KEPT_LINES = 40;

// The answers of a menu: each number of its option lines, with their text.
function menuAnswers(optionLines) {
  const answers = [];
  for (const line of optionLines) {
    const [, first, last = first, label] = line.match(OPTION);
    for (let n = Number(first); n <= Number(last); n++) {
      answers.push({ answer: String(n), label });
    }
  }
  return answers;
}

// The game writes ASCII alone, so each byte is its character.
function ascii(bytes) {
  let text = '';
  for (let at = 0; at < bytes.length; at += 4096) {
    text += String.fromCharCode(...bytes.subarray(at, at + 4096));
  }
  return text;
}

export class QuestionReader {
  constructor() {
    this.lines = [];
    this.current = '';
    // Output not yet split into lines: it is read when a question is asked,
    // or when much has come, so that a long stream of output costs little.
    this.unread = '';
    // The player whose turn it is (1 to 10), or null between games.
    this.player = null;
  }

  // Takes the program's output bytes as it writes them.
  add(bytes) {
    this.unread += ascii(bytes);
    if (this.unread.length > 65536) this.read();
  }

  read() {
    const parts = (this.current + this.unread).split('\n');
    this.unread = '';
    this.current = parts.pop();
    for (const line of parts) this.completeLine(line);
    if (this.lines.length > 2 * KEPT_LINES) this.lines.splice(0, this.lines.length - KEPT_LINES);
  }

  completeLine(line) {
    this.lines.push(line);
    const heading = line.match(HEADING);
    if (heading) this.player = Number(heading[1]);
    else if (line === GAME_OVER) this.player = null;
  }

  // Whose turn it is: the player (1 to 10), or null between games.
  currentPlayer() {
    this.read();
    return this.player;
  }

  // The question on screen, for a program that waits for input:
  //   { kind: 'menu', prompt, answers: [{ answer, label }] }
  //   { kind: 'confirm', prompt, answers: true and false }
  //   { kind: 'number', prompt, answers: [] }
  //   { kind: 'pause', prompt: '', answers: [] }
  question() {
    this.read();
    const prompt = this.current;
    if (prompt === '') return { kind: 'pause', prompt, answers: [] };
    if (prompt.includes('(true/false)')) {
      return {
        kind: 'confirm',
        prompt,
        answers: [{ answer: 'true', label: 'buy' }, { answer: 'false', label: 'show again' }],
      };
    }
    // Above the prompt stands its menu, unless a question asked again after
    // an answer that was no whole number stands between them.
    let i = this.lines.length - 1;
    while (i >= 0 && (this.lines[i] === RETRY || this.lines[i] === prompt)) i--;
    const end = i + 1;
    while (i >= 0 && OPTION.test(this.lines[i])) i--;
    if (i + 1 === end) return { kind: 'number', prompt, answers: [] };
    return { kind: 'menu', prompt, answers: menuAnswers(this.lines.slice(i + 1, end)) };
  }
}
