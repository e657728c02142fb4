// The page: the game in a terminal, as it runs in a console, with what a
// phone or a tablet needs besides. Each concern has its module:
//   session.mjs         one run of the program behind the line discipline;
//   lineDiscipline.mjs  what a console does with the keys;
//   terminalWriter.mjs  output to the terminal, with its flow control;
//   terminalFit.mjs     the terminal's columns and font for the screen;
//   question.mjs        the question on screen, read from the output;
//   answers.mjs         the answer field and the answer buttons;
//   board.mjs           the board of the current player's cities;
//   journal.mjs         the lines of a run, kept so that a reload resumes it;
//   dialogue.mjs        the dialogue as text, to save.
// This module makes the terminal and the status line, offers to resume,
// saves the dialogue, installs the service worker (sw.js) and joins the rest.
import { Terminal } from './xterm.mjs';
import { BUILD_ID } from './build.mjs';
import { Session } from './session.mjs';
import { QuestionReader } from './question.mjs';
import { AnswerPanel } from './answers.mjs';
import { Board } from './board.mjs';
import { Journal, pageStorage } from './journal.mjs';
import { Dialogue } from './dialogue.mjs';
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

// Shows a message above the game.
function note(text) {
  const notice = document.getElementById('notice');
  notice.textContent = text;
  notice.hidden = false;
}

// The name of a saved dialogue, with the local date and time.
function dialogueFileName() {
  const now = new Date();
  const two = (n) => String(n).padStart(2, '0');
  return `three-cities-${now.getFullYear()}-${two(now.getMonth() + 1)}-${two(now.getDate())}-` +
         `${two(now.getHours())}${two(now.getMinutes())}.txt`;
}

function download(name, text) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([text], { type: 'text/plain;charset=utf-8' }));
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 0);
}

// The served page keeps its files in a service worker, which also tells
// when a newer build has taken over. A page opened from disk cannot have one.
function installServiceWorker() {
  if (!('serviceWorker' in navigator) || !location.protocol.startsWith('http')) return;
  const hadWorker = navigator.serviceWorker.controller !== null;
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    if (hadWorker) note('A newer version of three cities has been taken into use: reload the page to play it.');
  });
  // After the page has loaded, so that the worker's fetching of the whole
  // site does not slow the first visit.
  const register = () => navigator.serviceWorker.register('sw.js').catch(() => {});
  if (document.readyState === 'complete') register();
  else addEventListener('load', register, { once: true });
}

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

  // The tests ask for the program's output to be kept (?record).
  const record = new URLSearchParams(location.search).has('record');
  const board = new Board(document.getElementById('board'));
  const panel = new AnswerPanel(form, input, document.getElementById('answer-buttons'),
                                (keys) => send(keys));
  const journal = new Journal(pageStorage(), BUILD_ID, () => note(
    'This game has grown too long to keep: a reload will not bring it back.'));
  let session = null;
  let reader = null;
  let dialogue = null;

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
    // A run that has ended leaves nothing to resume.
    if (changed.state === 'ended') journal.clear();
  }
  // A new run of the program; `replay` holds the lines of a run to resume.
  function play(replay = []) {
    term.reset();
    reader = new QuestionReader();
    dialogue = new Dialogue();
    journal.begin(replay);
    session = new Session(term, report, {
      record,
      replay,
      listen: (bytes) => reader.add(bytes),
      handed: (line) => journal.add(line),
      drawn: (bytes) => dialogue.add(bytes),
    });
    // For the tests: the program's output, exit status and state.
    globalThis.threeCities = session;
    report(session);
    if (!touch) term.focus();
  }
  function send(data) {
    if (session === null) return;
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
    if (!text || session === null) return;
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
  document.getElementById('save-button').addEventListener('click', () => {
    if (dialogue !== null) download(dialogueFileName(), dialogue.text());
  });
  // For the tests: the dialogue as it would be saved.
  globalThis.threeCitiesDialogue = () => dialogue?.text() ?? '';
  offerToResume(journal, play);
  installServiceWorker();
}

// A game kept from an earlier visit of this build may be resumed or given
// up; one kept by another build cannot be played into this one.
function offerToResume(journal, play) {
  const kept = journal.found();
  if (kept === null) {
    play();
    return;
  }
  if (kept.foreign) {
    journal.clear();
    note('A game kept by another version of this page cannot be resumed here, so a new one starts.');
    play();
    return;
  }
  const offer = document.getElementById('resume');
  const answers = kept.lines.filter((line) => line !== null).length;
  document.getElementById('resume-text').textContent =
    `A game in progress was kept from your last visit (${answers} answers).`;
  offer.hidden = false;
  const choose = (replay) => {
    offer.hidden = true;
    play(replay);
  };
  document.getElementById('resume-button').addEventListener('click', () => choose(kept.lines), { once: true });
  document.getElementById('anew-button').addEventListener('click', () => {
    journal.clear();
    choose([]);
  }, { once: true });
  document.getElementById('resume-button').focus();
}

start();
