// The page: the game in a terminal, as it runs in a console, with what a
// phone or a tablet needs besides. Each concern has its module:
//   session.mjs         one run of the program behind the line discipline;
//   lineDiscipline.mjs  what a console does with the keys;
//   terminalWriter.mjs  output to the terminal, with its flow control;
//   terminalFit.mjs     the terminal's columns and font for the screen;
//   question.mjs        the question on screen, read from the output;
//   answers.mjs         the answer field and the answer buttons;
//   board.mjs           the board of the current player's cities.
// This module makes the terminal and the status line and joins the rest.
import { Terminal } from './xterm.mjs';
import { Session } from './session.mjs';
import { QuestionReader } from './question.mjs';
import { AnswerPanel } from './answers.mjs';
import { Board } from './board.mjs';
import { fitToContainer } from './terminalFit.mjs';

// A touch screen offers no Ctrl key; its players answer in the field or by
// tapping.
const touch = matchMedia('(pointer: coarse)').matches;
const TEXTS = touch ? {
  running: 'Running.',
  waiting: 'Waiting for your answer: tap it below, or type it in the field and press Enter.',
  ended: 'The game has ended. Tap Play again to start anew.',
} : {
  running: 'Running.',
  waiting: 'Waiting for your input: type an answer and press Enter (Ctrl-D ends the input).',
  ended: 'The game has ended. Press Enter to play again.',
};

function start() {
  const status = document.getElementById('status');
  const container = document.getElementById('terminal');
  const form = document.getElementById('answer-form');
  const input = document.getElementById('answer');
  const term = new Terminal({
    convertEol: true,
    cursorBlink: true,
    screenReaderMode: true,
    rows: 30,
    fontSize: 15,
    theme: { background: '#1d1f21', foreground: '#e0e0e0' },
  });
  term.open(container);
  // For the tests: the terminal, for its size.
  globalThis.threeCitiesTerminal = term;
  fitToContainer(term, container, () => (innerWidth < 640 ? 24 : 30));
  if (!touch) term.focus();

  // The tests ask for the program's output to be kept (?record).
  const record = new URLSearchParams(location.search).has('record');
  const board = new Board(document.getElementById('board'));
  const panel = new AnswerPanel(form, input, document.getElementById('answer-buttons'),
                                (keys) => send(keys));
  let session = null;
  let reader = null;

  function report(changed) {
    // A session that was replaced may still report its end.
    if (changed !== session) return;
    status.textContent = changed.error ?? TEXTS[changed.state];
    status.dataset.state = changed.error ? 'error' : changed.state;
    if (changed.state === 'waiting') {
      panel.show(reader.question());
      const player = reader.currentPlayer();
      board.show(player, player === null ? null : session.board(player - 1));
    } else {
      panel.show(changed.state === 'ended' ? { kind: 'ended' } : null);
    }
  }
  function play() {
    term.reset();
    reader = new QuestionReader();
    session = new Session(term, report, { record, listen: (bytes) => reader.add(bytes) });
    // For the tests: the program's output, exit status and state.
    globalThis.threeCities = session;
    report(session);
  }
  function send(data) {
    if (session.state === 'ended') {
      if (/[\r\n]/.test(data)) play();
      return;
    }
    session.receive(data);
  }
  term.onData(send);
  // A paste goes to the session directly: the terminal's own handling
  // rewrites the whole text at once, which holds the main thread for long
  // on a large paste.
  term.element.addEventListener('paste', (event) => {
    const text = event.clipboardData?.getData('text/plain');
    if (!text) return;
    event.preventDefault();
    event.stopImmediatePropagation();
    if (session.state === 'ended') send(text);
    else session.paste(text);
  }, true);
  // On a touch screen a tap on the terminal opens the field's keyboard, and
  // the field stays in sight above that keyboard.
  if (touch) container.addEventListener('click', () => input.focus());
  globalThis.visualViewport?.addEventListener('resize', () => {
    if (document.activeElement === input) form.scrollIntoView({ block: 'end' });
  });
  play();
}

start();
