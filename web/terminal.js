// The page: the game in a terminal, as it runs in a console. The session
// (session.mjs) runs the program behind a console's line discipline
// (lineDiscipline.mjs); this module sets up the terminal and the status line.
import { Terminal } from './xterm.mjs';
import { Session } from './session.mjs';

function start() {
  const status = document.getElementById('status');
  const term = new Terminal({
    convertEol: true,
    cursorBlink: true,
    screenReaderMode: true,
    rows: 30,
    fontSize: 15,
    theme: { background: '#1d1f21', foreground: '#e0e0e0' },
  });
  term.open(document.getElementById('terminal'));
  term.focus();

  const texts = {
    running: 'Running.',
    waiting: 'Waiting for your input: type an answer and press Enter (Ctrl-D ends the input).',
    ended: 'The game has ended. Press Enter to play again.',
  };
  // The tests ask for the program's output to be kept (?record).
  const record = new URLSearchParams(location.search).has('record');
  let session = null;
  function report(changed) {
    status.textContent = changed.error ?? texts[changed.state];
    status.dataset.state = changed.error ? 'error' : changed.state;
  }
  function play() {
    term.reset();
    session = new Session(term, report, { record });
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
  play();
}

start();
