// The page: the game in a terminal, as it runs in a console, with what a
// phone or a tablet needs besides. Each concern has its module:
//   session.mjs         one run of the program behind the line discipline;
//   lineDiscipline.mjs  what a console does with the keys;
//   terminalWriter.mjs  output to the terminal, with its flow control;
//   terminalFit.mjs     the terminal's columns and font for the screen;
//   question.mjs        the question on screen, read from the output;
//   answers.mjs         the answer field and the answer buttons;
//   board.mjs           the board of the current player's cities;
//   journal.mjs         the kept games: the lines of each run, so that a
//                       reload resumes it;
//   keptGames.mjs       the list of kept games that the page offers;
//   program.mjs         the program, loaded once for the page;
//   dialogue.mjs        the dialogue as text, to save;
//   reading.mjs         the dialogue as text that reflows, for phones;
//   gameLink.mjs        a game passed on by link, made and read;
//   sendGame.mjs        the offer to send the game on, with a QR code
//                       (lean-qr.mjs, an npm package).
// This module makes the terminal and the status line, offers to resume,
// opens game links, saves the dialogue, installs the service worker (sw.js)
// and joins the rest.
import { Terminal } from './xterm.mjs';
import { BUILD_ID } from './build.mjs';
import { Session } from './session.mjs';
import { loadProgram } from './program.mjs';
import { QuestionReader } from './question.mjs';
import { AnswerPanel } from './answers.mjs';
import { Board } from './board.mjs';
import {
  GameStore, Journal, charactersIn, heldGames, holdGame, newGameId, pageStorage,
} from './journal.mjs';
import { KeptGames, answersText } from './keptGames.mjs';
import { Dialogue } from './dialogue.mjs';
import { ReadingView } from './reading.mjs';
import { fitToContainer } from './terminalFit.mjs';
import {
  LINK_TEXTS, linksWork, makeLink, parseLink, turnOf, unpackLink,
} from './gameLink.mjs';
import { GameSender } from './sendGame.mjs';

// A touch screen offers no Ctrl key; its players answer in the field or by
// tapping.
const touch = matchMedia('(pointer: coarse)').matches;
const TEXTS = touch ? {
  running: 'Running.',
  waiting: 'Waiting for your answer: tap it below, or type it in the field and press Enter.',
  ended: 'The game has ended. Tap Play again to start anew.',
  pause: 'The last turn is over. Tap Continue to end the game.',
} : {
  running: 'Running.',
  waiting: 'Waiting for your input: type an answer and press Enter (Ctrl-D ends the input).',
  ended: 'The game has ended. Press Enter to play again.',
  pause: 'The last turn is over. Press Enter to end the game.',
};
const OFFER_TEXT = 'Resume a kept game or start anew.';
// How long the replay of a game link may take before the page gives up on
// it: many times what the longest link takes on a slow phone.
const LINK_PATIENCE_MS = 60000;

const params = new URLSearchParams(location.search);
const served = location.protocol.startsWith('http');
// The cache that holds the site's files for the service worker, and the one
// in which the pages list the builds of their kept games for it.
const SITE_CACHE = 'three-cities-';
const KEEP_CACHE = 'three-cities-keep';

// Shows a message above the game.
function note(text) {
  const notice = document.getElementById('notice');
  notice.textContent = text;
  notice.hidden = false;
}

// The page's address without its query and fragment: where a game link
// leads.
const pageAddress = () => location.href.replace(/[?#].*$/, '');

// Takes a game link out of the address, so that a reload does not open it
// again.
function dropLink() {
  history.replaceState(history.state, '', location.href.replace(/#.*$/, ''));
}

// A file name with the local date and time: PREFIX-DATE-TIME.txt.
function datedFileName(prefix) {
  const now = new Date();
  const two = (n) => String(n).padStart(2, '0');
  return `${prefix}-${now.getFullYear()}-${two(now.getMonth() + 1)}-${two(now.getDate())}-` +
         `${two(now.getHours())}${two(now.getMinutes())}.txt`;
}

function download(name, text) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([text], { type: 'text/plain;charset=utf-8' }));
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 0);
}

// The game this tab plays, kept for this tab alone, so that a reload of the
// tab finds it again and no other tab takes it for its own.
const TAB_GAME = 'three-cities-game-id';
function tabGame(id) {
  try {
    if (id === undefined) return sessionStorage.getItem(TAB_GAME);
    if (id === null) sessionStorage.removeItem(TAB_GAME);
    else sessionStorage.setItem(TAB_GAME, id);
  } catch {
    // Without the tab's storage, a reload lists every kept game.
  }
  return null;
}

// The service worker's cache that holds the page of `build`, or null.
async function cacheOfBuild(build) {
  if (!served || !globalThis.caches) return null;
  try {
    for (const name of await caches.keys()) {
      if (!name.startsWith(SITE_CACHE) || name === KEEP_CACHE) continue;
      const response = await (await caches.open(name)).match('build.mjs');
      const match = response && (await response.text()).match(/BUILD_ID = '(\w+)'/);
      if (match?.[1] === build) return name;
    }
  } catch {
    // No cache can be read: the game cannot be resumed on its version.
  }
  return null;
}

// Tells the service worker which builds the kept games, and the game about to
// be kept, need, so that it keeps their files.
function publishBuilds(store) {
  if (!served || !globalThis.caches) return;
  const builds = new Set([BUILD_ID, ...store.builds()]);
  caches.open(KEEP_CACHE)
    .then((cache) => cache.put('builds-in-use', new Response(JSON.stringify([...builds]))))
    .catch(() => {});
}

// The served page keeps its files in a service worker. A newer build's
// worker waits; the page offers to take it into use between games, and
// reloads when it has. Returns a function that shows the offer again as
// the game allows (`betweenGames()`), and looks for a newer build. A page
// opened from disk cannot have a worker, and one opened to finish a game of
// an earlier build (?build=) leaves the worker alone.
function installServiceWorker(betweenGames) {
  if (!('serviceWorker' in navigator) || !served || params.has('build')) return () => {};
  document.getElementById('install').hidden = false;
  const offer = document.getElementById('update');
  const offerText = document.getElementById('update-text');
  const useIt = document.getElementById('update-button');
  const hadWorker = navigator.serviceWorker.controller !== null;
  let registration = null;
  let waiting = null;
  let taking = false;
  const refresh = () => {
    if (waiting === null) return;
    const now = betweenGames();
    offerText.textContent = now
      ? 'A newer version of three cities is ready.'
      : 'A newer version of three cities is ready; it is offered again when this game ends.';
    useIt.hidden = !now;
    offer.hidden = false;
  };
  useIt.addEventListener('click', () => {
    taking = true;
    waiting.postMessage('take over');
  });
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    if (taking) {
      location.reload();
    } else if (hadWorker) {
      note('A newer version of three cities was taken into use in another tab. This page ' +
           'plays on with its own version; reload it to play the new one.');
    }
  });
  const watch = (found) => {
    registration = found;
    const ready = (worker) => {
      if (navigator.serviceWorker.controller === null) return;
      waiting = worker;
      refresh();
    };
    if (found.waiting) ready(found.waiting);
    found.addEventListener('updatefound', () => {
      const worker = found.installing;
      worker?.addEventListener('statechange', () => {
        if (worker.state === 'installed') ready(worker);
      });
    });
  };
  // After the page has loaded, so that the worker's fetching of the whole
  // site does not slow the first visit.
  const register = () => navigator.serviceWorker.register('sw.js').then(watch).catch(() => {});
  if (document.readyState === 'complete') register();
  else addEventListener('load', register, { once: true });
  return () => {
    refresh();
    if (betweenGames()) registration?.update().catch(() => {});
  };
}

function start() {
  loadProgram();
  const status = document.getElementById('status');
  const container = document.getElementById('terminal');
  const form = document.getElementById('answer-form');
  const input = document.getElementById('answer');
  const term = new Terminal({
    convertEol: true,
    cursorBlink: true,
    rows: 30,
    fontSize: 15,
    theme: { background: '#1d1f21', foreground: '#e0e0e0' },
  });
  term.open(container);
  // For the tests: the terminal, for its size, and the program's build.
  globalThis.threeCitiesTerminal = term;
  globalThis.threeCitiesBuild = BUILD_ID;
  fitToContainer(term, container, () => (innerWidth < 640 ? 24 : 30));

  // The tests ask for the program's output to be kept (?record).
  const record = params.has('record');
  const board = new Board(document.getElementById('board'));
  const panel = new AnswerPanel(form, input, document.getElementById('answer-buttons'),
                                (keys) => send(keys));
  const store = new GameStore(pageStorage());
  let session = null;
  let reader = null;
  let dialogue = null;
  let journal = null;
  let holder = null;
  // The dialogue's first line since the last answer.
  let latestFrom = 0;
  // The text view on a phone or a narrow window; the terminal elsewhere.
  const reading = new ReadingView(document.getElementById('reading'),
                                  document.getElementById('view-button'),
                                  document.querySelector('.console'));
  reading.use(touch || matchMedia('(max-width: 40rem)').matches);
  // New output is said once, by a polite live region: what came since the
  // last answer, the question with it.
  const spoken = document.getElementById('spoken');
  function showLatest() {
    if (dialogue === null) return;
    reading.show(dialogue, latestFrom);
    spoken.textContent = dialogue.between(latestFrom).trim().slice(-2000);
    sender.offer(sendTo());
    // On a touch screen each question brings the answers into view, with
    // the latest text above them, so that no tap needs a scroll first.
    if (touch && session?.state !== 'ended') form.scrollIntoView({ block: 'end' });
  }
  // The games that other pages play.
  let held = new Set();
  // The lines handed to the program in this run, a resumed game's first:
  // what a link to the game carries.
  let played = [];
  // The game link being opened, { link, lines, id, timer }, until its replay
  // has come to the turn it names, or has not.
  let opening = null;
  // A game that came by link opens at its player's turn: nothing to send on
  // until they answer.
  let cameByLink = false;
  const byId = (id) => document.getElementById(id);
  const sender = new GameSender({
    container: byId('send'),
    button: byId('send-button'),
    details: byId('send-details'),
    status: byId('send-status'),
    field: byId('send-link'),
    code: byId('send-code'),
    caption: byId('send-caption'),
  }, async () => {
    const turn = turnOf(reader.heading);
    if (turn === null) return null;
    return makeLink(pageAddress(), { id: journal.id, build: BUILD_ID, turn, lines: played });
  });
  // Whom to offer the game to: the player whose turn has just begun after
  // another's, at the first question of that turn.
  function sendTo() {
    const turn = turnOf(reader.heading);
    if (!linksWork() || cameByLink || session?.state !== 'waiting' || turn === null ||
        (turn[0] === 1 && turn[2] === 1) || !reader.turnBegins()) {
      return null;
    }
    return turn[2];
  }

  const kept = (game) => `${game.heading || 'before the first turn'}, ${game.answers} answers`;
  const journalEvents = {
    dropped: (reason) => note(reason === 'long'
      ? 'This game has grown too long to keep: a reload will not bring it back.'
      : 'The browser\'s storage is full, so this game is no longer kept: a reload brings it ' +
        'back only as far as it was kept. Deleting kept games you no longer need makes room.'),
    letGo: (game) => note(`To make room, the kept game played least recently (${kept(game)}) ` +
                          'was let go.'),
  };
  // A game that a link brings is not kept until its replay is done, but is
  // no time to change versions either.
  const betweenGames = () => opening === null && (session === null ||
    session.state === 'ended' || (journal !== null && journal.characters === 0));
  const updates = installServiceWorker(betweenGames);

  // The status, said again only when it changes, so that a screen reader
  // does not repeat it after every answer.
  function setStatus(text, state) {
    if (status.textContent !== text) status.textContent = text;
    status.dataset.state = state;
  }
  // Whose turn it is, from the heading "Turn X of Y for player Z.".
  const turn = document.getElementById('turn');
  function showTurn(heading) {
    const [x, y, z] = turnOf(heading) ?? [];
    const text = z === undefined ? '' : `Player ${z}: turn ${x} of ${y}`;
    if (turn.textContent !== text) turn.textContent = text;
    turn.hidden = text === '';
  }

  function report(changed) {
    // A session that was replaced may still report its end.
    if (changed !== session) return;
    if (opening !== null && (changed.state === 'running' || !settleLink(changed))) return;
    const question = changed.state === 'waiting' ? reader.question() : null;
    const shown = question?.kind === 'pause' ? 'pause' : changed.state;
    setStatus(changed.error ?? TEXTS[shown], changed.error ? 'error' : changed.state);
    if (changed.state === 'waiting') {
      panel.show(question);
      const player = reader.currentPlayer();
      board.show(player, player === null ? null : session.board(player - 1));
      journal.describe(reader.heading);
      showTurn(reader.heading);
      // After the terminal writer has handed the dialogue this task's output.
      queueMicrotask(showLatest);
    } else {
      panel.show(changed.state === 'ended' ? { kind: 'ended' } : null);
      if (changed.state === 'ended') {
        showTurn('');
        queueMicrotask(showLatest);
      }
    }
    // A run that has ended leaves nothing to resume.
    if (changed.state === 'ended') endGame();
    updates();
  }

  // A game opened from a link becomes a game of this device once its replay
  // has come to the first question of the turn the link names; otherwise it
  // is let go, with a word. Returns whether the page goes on with it.
  function settleLink(changed) {
    const { link: { turn }, lines, id } = opening;
    const [x, y, z] = turn;
    if (changed.state === 'failed') {
      // The link stays in the address, for a reload to try again.
      clearTimeout(opening.timer);
      opening = null;
      return true;
    }
    // The heading is read from the output only when asked.
    const atTurn = reader.turnBegins();
    if (changed.state !== 'waiting' || !atTurn || turnOf(reader.heading)?.join() !== turn.join()) {
      refuseLink(LINK_TEXTS.refused(z));
      return false;
    }
    clearTimeout(opening.timer);
    opening = null;
    dropLink();
    // A game kept here under the link's id is the same game, which the
    // link takes further.
    store.remove(id);
    store.makeRoom(journal.keep, charactersIn(lines)).forEach(journalEvents.letGo);
    journal.describe(reader.heading);
    journal.beginWith(lines);
    publishBuilds(store);
    cameByLink = true;
    note(`This game came by link. Player ${z}, it is your turn (turn ${x} of ${y}).`);
    return true;
  }

  // Lets go of the link being opened, says why, and offers the kept games
  // or a new one.
  function refuseLink(message) {
    if (opening === null) return;
    clearTimeout(opening.timer);
    opening = null;
    dropLink();
    note(message);
    session?.abandon();
    session = null;
    globalThis.threeCities = null;
    holder?.release();
    holder = null;
    tabGame(null);
    term.reset();
    panel.show(null);
    showTurn('');
    offerGames();
  }

  // Opens the game link in the address, if there is one; resolves to
  // whether the page goes on with it (replaying it, or moving to the page
  // of its build). A link that cannot be opened is said so.
  async function openLink() {
    let link;
    try {
      link = parseLink(location.hash);
      if (link === null) return false;
      if (!linksWork()) throw new Error(LINK_TEXTS.unable);
    } catch (error) {
      dropLink();
      note(error.message);
      return false;
    }
    if (link.build !== BUILD_ID) {
      const there = await cacheOfBuild(link.build);
      if (there === null || params.get('build') === there) {
        dropLink();
        note(LINK_TEXTS.foreign);
        return false;
      }
      const query = new URLSearchParams({ build: there });
      if (record) query.set('record', '');
      location.replace(`./?${query}${location.hash}`);
      return true;
    }
    let lines;
    try {
      [lines, held] = await Promise.all([unpackLink(link), heldGames().catch(() => new Set())]);
    } catch (error) {
      dropLink();
      note(error.message);
      return false;
    }
    // The game kept here under the link's id, when the link takes it
    // further (and no other tab plays it); any other game keeps its id, and
    // the link's game gets one of its own.
    const kept = store.read(link.id);
    const elsewhere = held.has(link.id) && journal?.id !== link.id;
    const further = kept !== null && !kept.damaged && kept.build === BUILD_ID &&
      !elsewhere && kept.lines.length <= lines.length &&
      kept.lines.every((line, i) => line === lines[i]);
    const id = kept === null || further ? link.id : newGameId();
    list.hide();
    opening = { link, lines, id, timer: null };
    play({ id, lines, link: true });
    opening.timer = setTimeout(() => refuseLink(LINK_TEXTS.slow), LINK_PATIENCE_MS);
    setStatus(`Opening the game from its link: ${lines.length} answers to replay.`, 'running');
    return true;
  }

  function endGame() {
    journal?.end();
    holder?.release();
    holder = null;
    tabGame(null);
    publishBuilds(store);
  }

  // A new run of the program: a new game, or the kept `game` resumed, held
  // by this page with `hold`.
  function play(game = null, hold = null) {
    holder?.release();
    holder = hold;
    const id = game === null || game.id === 'legacy' ? newGameId() : game.id;
    if (holder === null) {
      holdGame(id).then((taken) => {
        if (journal?.id === id) holder = taken;
        else taken?.release();
      }, () => {});
    }
    term.reset();
    // Backspace at the start of a row goes back to the end of the row
    // before, where a long line wrapped.
    term.write('\x1b[?45h');
    reader = new QuestionReader();
    dialogue = new Dialogue();
    latestFrom = 0;
    journal = new Journal(store, BUILD_ID, id, journalEvents);
    journal.keep = new Set([id, ...held]);
    if (game === null) store.makeRoom(journal.keep, 0).forEach(journalEvents.letGo);
    // A link's game is kept once it has come to the turn the link names.
    if (!game?.link) journal.begin(game);
    played = (game?.lines ?? []).filter((line) => line !== null);
    cameByLink = false;
    sender.offer(null);
    if (game?.id === 'legacy') store.remove('legacy');
    tabGame(id);
    publishBuilds(store);
    session = new Session(term, report, {
      record,
      replay: game?.lines ?? [],
      listen: (bytes) => reader.add(bytes),
      handed: (line) => {
        journal.add(line);
        if (line !== null) played.push(line);
        cameByLink = false;
        sender.offer(null);
        latestFrom = dialogue.lineCount();
      },
      written: (bytes) => dialogue.add(bytes),
    });
    // For the tests: the program's output, exit status and state.
    globalThis.threeCities = session;
    report(session);
    if (!touch) term.focus();
  }
  function send(data) {
    // While a link's game is replayed, no key is taken.
    if (session === null || opening !== null) return;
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
    // While a link's game is replayed, nothing pasted is taken.
    if (opening !== null) return;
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
    if (dialogue !== null) download(datedFileName('three-cities'), dialogue.text());
  });
  // For the tests: the dialogue as it would be saved.
  globalThis.threeCitiesDialogue = () => dialogue?.text() ?? '';

  const list = new KeptGames(document.getElementById('resume'),
                             document.getElementById('kept-games'),
                             document.getElementById('anew-button'), {
    resume: async ({ game, mine }) => {
      const hold = await holdGame(game.id, mine ? 3000 : 0);
      if (hold === null) {
        note('That game is open in another tab.');
        offerGames();
        return;
      }
      list.hide();
      play(game, hold);
    },
    resumeThere: ({ game, there }) => {
      const query = new URLSearchParams({ build: there, game: game.id });
      if (record) query.set('record', '');
      location.assign(`./?${query}`);
    },
    save: ({ game }) => download(datedFileName('three-cities-answers'), answersText(game.lines)),
    remove: ({ game }) => {
      store.remove(game.id);
      offerGames();
    },
    anew: () => {
      list.hide();
      play();
    },
  });

  // The kept games, offered to resume; none, and a new game starts. A game
  // handed over by the page of another version (?game=) resumes at once.
  async function offerGames() {
    held = await heldGames().catch(() => new Set());
    const games = [];
    for (const game of store.list()) {
      // A game without answers holds nothing to lose.
      if (!game.damaged && game.answers === 0) store.remove(game.id);
      else games.push(game);
    }
    publishBuilds(store);
    const handedOver = games.find((game) => game.id === params.get('game') &&
      !game.damaged && game.build === BUILD_ID);
    if (handedOver && session === null) {
      const hold = await holdGame(handedOver.id, 3000);
      if (hold !== null) {
        play(handedOver, hold);
        return;
      }
    }
    const mine = tabGame();
    const entries = [];
    for (const game of games) {
      // This tab's game may still be held by the page that the reload
      // replaced.
      const kind = game.damaged ? 'damaged' : game.build !== BUILD_ID ? 'foreign'
        : held.has(game.id) && game.id !== mine ? 'held' : 'resumable';
      const there = kind === 'foreign' ? await cacheOfBuild(game.build) : null;
      entries.push({ game, kind, mine: game.id === mine, there });
    }
    // This tab's own game first.
    entries.sort((a, b) => Number(b.mine) - Number(a.mine));
    if (entries.length === 0) {
      list.hide();
      play();
      return;
    }
    setStatus(OFFER_TEXT, 'offer');
    list.show(entries);
  }
  // A game link opens instead of the list; another that arrives later (in
  // the address of this page) opens too, the game played here staying kept.
  openLink().then((opened) => {
    if (!opened) offerGames();
  });
  addEventListener('hashchange', () => {
    if (opening === null) openLink();
  });
}

start();
