// The page: the game in a terminal, as it runs in a console, with what a
// phone or a tablet needs besides. This entry makes the parts and joins
// them; each concern has its module. What needs no browser is in core/,
// which node's tests reach without one:
//   core/gameLife.mjs       a game's life on the page, given its
//                           surroundings: it gathers the facts, follows
//                           the rules and carries out what they decide;
//   core/lifeRules.mjs      the rules of that life: its states, the events
//                           that move it, whose move and offer it is;
//   core/lifePresenter.mjs  the one picture of the page that the life's
//                           facts make;
//   core/keptOffer.mjs      the kept games offered, resumed or deleted;
//   core/playedGame.mjs     what the page reads of one run of the program;
//   core/handOver.mjs       the turn handed over, by the device or a link;
//   core/gameKeeping.mjs    the lock and the journal of the game played;
//   core/gameLeaving.mjs    a game left before its end: a link refused, or
//                           the game taken by another tab;
//   core/linkArrival.mjs    a game link opened: replayed to its turn, then
//                           taken as this device's game or refused;
//   core/gameTypes.d.mts    the shapes the game's life is handed;
//   core/lineDiscipline.mjs what a console does with the keys;
//   core/terminalWriter.mjs output to the terminal, with its flow control;
//   core/byteBuffer.mjs     bytes gathered without copying them again;
//   core/question.mjs       the question on screen, read from the output;
//   core/gameWording.mjs    the game's own lines that the page reads;
//   core/lifeWording.mjs    the page's own words about a game's life: its
//                           status, notices and hand-over;
//   core/story.mjs          what the others did, read from the dialogue;
//   core/keptIndex.mjs      what a kept game's index says of it, field by
//                           field, and whose move it waits for;
//   core/gameStore.mjs      the kept games in the browser's storage;
//   core/journal.mjs        the lines of each run, kept as they are
//                           played, so that a reload resumes it;
//   core/keptList.mjs       which kept games are offered, in what order;
//   core/dialogue.mjs       the dialogue as text, to save;
//   core/gameLink.mjs       a game passed on by link, made and read;
//   core/linkOpener.mjs     the game link in the page's address, read.
// What draws the page or touches the browser is here:
//   surroundings.mjs    what the game's life is given of the browser;
//   pageView.mjs        draws the page from the life's pictures;
//   session.mjs         one run of the program behind the line discipline;
//   program.mjs         the program, loaded once for the page;
//   lazyTerminal.mjs    the terminal, built only once it is shown;
//   terminalFit.mjs     the terminal's columns and font for the screen;
//   answers.mjs         the answer field and the answer buttons;
//   board.mjs           the board: a card for each of the current
//                       player's cities (cityPicture.mjs, their pictures),
//                       and at the end the end's charts (endView.mjs);
//   drawing.mjs         the page's elements and SVG shapes made;
//   namesForm.mjs       the players' names, given at a game's set-up;
//   statusLine.mjs      the status line, whose turn it is, what the
//                       others did, and notices;
//   keptGames.mjs       the list of kept games that the page offers;
//   gameLocks.mjs       the page's storage, and the locks and word between
//                       tabs that keep a game to one;
//   reading.mjs         the dialogue as text that reflows, for phones;
//   pageAddress.mjs     the page's address: its query, its fragment, the
//                       page of another build;
//   sendGame.mjs        the offer to send the game on, with a QR code
//                       (lean-qr.mjs, an npm package);
//   saving.mjs          a file downloaded from the page;
//   updates.mjs         the service worker's client (sw.js): newer builds
//                       between games, and the builds kept games need.
// The program first: its fetching and compiling start as its module is
// evaluated, before the others are.
import { loadProgram } from './program.mjs';
import { BUILD_ID } from './build.mjs';
import { AnswerPanel } from './answers.mjs';
import { Board } from './board.mjs';
import { NamesForm } from './namesForm.mjs';
import { keepNames } from './core/playerNaming.mjs';
import { GameStore, PREFIX } from './core/gameStore.mjs';
import { answersText } from './core/keptList.mjs';
import { announceTaken, pageStorage } from './gameLocks.mjs';
import { KeptGames } from './keptGames.mjs';
import { ReadingView } from './reading.mjs';
import { fitToContainer } from './terminalFit.mjs';
import { LazyTerminal } from './lazyTerminal.mjs';
import { terminalWidths } from './core/lineDiscipline.mjs';
import { makeLink } from './core/gameLink.mjs';
import { GameSender } from './sendGame.mjs';
import { StatusLine, watchNotices } from './statusLine.mjs';
import { moveToBuildPage, pageAddress, pageQuery } from './pageAddress.mjs';
import { watchForUpdates } from './updates.mjs';
import { GameLife } from './core/gameLife.mjs';
import { PageView } from './pageView.mjs';
import { browserClock, browserSurroundings } from './surroundings.mjs';
import { download, datedFileName } from './saving.mjs';

const touch = matchMedia('(pointer: coarse)').matches;
// The tests ask for the program's output to be kept (?record).
const { record } = pageQuery();
const byId = (/** @type {string} */ id) => /** @type {HTMLElement} */ (document.getElementById(id));

// Under way since its module ran; asked for here too, as the page's need.
loadProgram();
watchNotices();
const container = byId('terminal');
const form = /** @type {HTMLFormElement} */ (byId('answer-form'));
const input = /** @type {HTMLInputElement} */ (byId('answer'));
// The terminal's rows: on a desktop as many as leave the status line and
// the answer in sight below it, between 16 and 30.
const rows = () => (innerWidth < 640 ? 24 : Math.max(16, Math.min(30, Math.floor((innerHeight - 300) / 18))));
// For the tests: the program's build.
globalThis.threeCitiesBuild = BUILD_ID;

// The terminal, made when it is first shown: at once on a desktop, and on a
// phone only when the player asks for it. xterm.js is loaded only then.
async function buildTerminal() {
  const xterm = await import('./xterm.mjs');
  const built = new xterm.Terminal({
    convertEol: true,
    cursorBlink: true,
    rows: 30,
    fontSize: 15,
    theme: { background: '#1d1f21', foreground: '#e0e0e0' },
    // For the Unicode widths below.
    allowProposedApi: true,
  });
  // The terminal counts columns as the line discipline does.
  built.unicode.register(terminalWidths);
  built.unicode.activeVersion = terminalWidths.version;
  built.open(container);
  // For the tests: the terminal, for its size and text.
  globalThis.threeCitiesTerminal = built;
  fitToContainer(built, container, rows);
  built.onData((data) => life.send(data));
  // A paste goes to the game directly: the terminal's own handling rewrites
  // the whole text at once, which holds the main thread for long on a large
  // paste.
  built.element?.addEventListener('paste', (event) => {
    const text = event.clipboardData?.getData('text/plain');
    if (!text || !life.paste(text)) return;
    event.preventDefault();
    event.stopImmediatePropagation();
  }, true);
  return built;
}
const term = new LazyTerminal(buildTerminal, { scrollback: 1000, rows: rows() });

// The text view on a phone or a narrow window; the terminal elsewhere.
const reading = new ReadingView(byId('reading'), byId('view-button'),
                                /** @type {HTMLElement} */ (document.querySelector('.console')),
                                () => { void term.show(); });
reading.use(touch || matchMedia('(max-width: 40rem)').matches);
const sender = new GameSender({
  container: byId('send'), ask: byId('send-ask'), pass: byId('send-pass'), take: byId('send-take'),
  choices: byId('send-choices'), together: byId('send-together'), close: byId('send-close'),
  account: byId('send-account'),
  button: byId('send-button'),
  details: byId('send-details'), status: byId('send-status'), again: byId('send-again'),
  copy: byId('send-copy'), done: byId('send-done'),
  field: /** @type {HTMLInputElement} */ (byId('send-link')),
  code: byId('send-code'), caption: byId('send-caption'), waiting: byId('send-waiting'),
  waitingText: byId('send-waiting-text'), anyway: byId('play-anyway'),
}, {
  /** @returns {Promise<string | null>} */
  makeLink: async () => {
    const game = life.linkGame();
    return game === null ? null : makeLink(pageAddress(), game);
  },
  linkSent: () => life.handOver.linkSent(),
  together: () => life.handOver.passTogether(),
  passOnce: () => life.handOver.passOnce(),
  take: () => life.handOver.takeTurn(),
  playHere: () => life.handOver.playHere(),
  claim: () => life.handOver.claimSeat(),
  closed: () => life.focusAnswers(),
  device: touch ? 'phone' : 'keyboard',
  local: location.protocol === 'file:',
});
const list = new KeptGames(byId('resume'), byId('kept-games'), byId('anew-button'), {
  resume: (entry) => { void life.resume(entry); },
  // Offered only where the browser keeps the game's build.
  resumeThere: ({ game, there }) => moveToBuildPage(/** @type {string} */ (there), { game: game.id }),
  save: ({ game }) => download(datedFileName('three-cities-answers'), answersText(game.lines)),
  remove: ({ game }) => { void life.remove(game.id); },
  anew: () => life.startAnew(),
});
// The kept games; the service worker hears which builds they need after
// each change.
const store = new GameStore(pageStorage(), {
  now: browserClock.now,
  taken: announceTaken,
  changed: () => updates.publish(),
});
// The service worker comes in once the player has something to do: the
// first question, or the kept games to choose from.
const updates = watchForUpdates(() => life.betweenGames(), () => store.builds());
const panel = new AnswerPanel(form, input, byId('answer-buttons'), (keys) => life.send(keys),
  (text) => life.paste(text));
// The page's style hides what does nothing in a state, such as the answer
// field while the kept games are offered: it reads the marks that the view
// sets on the body.
const view = new PageView({
  status: new StatusLine(byId('status'), byId('turn'), byId('story'), byId('seat')),
  panel,
  board: new Board(byId('board'), byId('final'), byId('city-line')),
  list,
  sender,
  // The life is made below, before any name can be written.
  names: new NamesForm(/** @type {HTMLFormElement} */ (byId('names')), byId('names-fields'), byId('names-word'),
                       (texts) => keepNames(life, texts)),
  body: document.body,
});
/** @type {GameLife} */
const life = new GameLife(term, store, {
  show: (snapshot) => view.show(snapshot),
  latest: showLatest,
  focusAnswers: () => panel.focus(),
  moved: (state) => {
    document.body.dataset.life = state;
    if (state === 'offering') updates.start();
  },
  reported: (waiting) => {
    if (waiting) updates.start();
    updates.refresh();
  },
}, browserSurroundings(), { record, touch });

// New output is said once, by a polite live region: what came since the
// last answer, the question with it.
/** @type {import('./core/gameTypes.mjs').Views['latest']} */
function showLatest(dialogue, from, ended) {
  reading.show(dialogue, from);
  byId('spoken').textContent = dialogue.between(from).trim().slice(-2000);
  // On a touch screen each question brings the answers into view, with
  // the latest text above them, so that no tap needs a scroll first.
  if (touch && !ended) form.scrollIntoView({ block: 'end' });
}

// On a touch screen a tap on the terminal opens the field's keyboard, and
// the field stays in sight above that keyboard.
if (touch) container.addEventListener('click', () => input.focus());
globalThis.visualViewport?.addEventListener('resize', () => {
  if (document.activeElement === input) form.scrollIntoView({ block: 'end' });
});
byId('save-button').addEventListener('click', () => {
  const text = life.dialogueText();
  if (text !== null) download(datedFileName('three-cities'), text);
});
byId('games-button').addEventListener('click', () => life.otherGames());
// For the tests: the dialogue as it would be saved.
globalThis.threeCitiesDialogue = () => life.dialogueText() ?? '';

// On a desktop the terminal is there before the game begins, so that the
// first keys reach it. A link that comes into the address before then is
// the one the game's life begins with.
void (reading.reading ? Promise.resolve() : term.show()).then(() => {
  life.begin();
  addEventListener('hashchange', () => life.linkArrived());
  // Another tab changed the kept games (or the storage was cleared).
  addEventListener('storage', ({ key }) => {
    if (key === null || key.startsWith(PREFIX)) life.keptChanged();
  });
});
