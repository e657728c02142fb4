// What the page shows of a game's life, as one picture: from the facts of
// the life as it stands (its state, the run, the question, whose turn and
// whose device, the board, the offer, the kept games) it makes the one
// snapshot that the views draw, in the page's own words (lifeWording.mjs).
// Nothing here keeps anything: the same facts give the same snapshot.
import { RUN_TEXTS, STATUS_TEXTS, titleText } from './lifeWording.mjs';
import { cityCards, cityLine } from './cityCards.mjs';
import { endCharts } from './endCharts.mjs';
import { playerName } from './playerNames.mjs';

/** @typedef {import('./gameTypes.mjs').Snapshot} Snapshot */
/** @typedef {import('./gameTypes.mjs').LifePicture} LifePicture */

// The states in which a game is on the page, played or about to be; and
// those in which its answers are given elsewhere, or later.
const GAME_ON = ['new', 'resuming', 'playing', 'arrived', 'away', 'handing', 'sent'];
const ANSWERED_ELSEWHERE = ['handing', 'sent', 'away'];

// What the status line says, and how it is marked; null leaves it as it
// stands, between one run and the next.
/** @param {LifePicture} picture @returns {Snapshot['status']} */
function statusOf({ state, touch, run, question, next, offer, replaying, seat, withdrawn, names }) {
  /** @param {number | 'all' | null} player */
  const who = (player) => (typeof player === 'number' ? playerName(names, player) : player);
  if (state === 'offering') return { text: STATUS_TEXTS.choosing, kind: 'choosing' };
  if (run === null) return null;
  if (state === 'opening') return { text: STATUS_TEXTS.opening(replaying), kind: 'running' };
  if (state === 'handing') return { text: STATUS_TEXTS.handing(who(next)), kind: 'handing' };
  if (state === 'sent') return { text: STATUS_TEXTS.sent(who(offer.to)), kind: 'sent' };
  if (state === 'away') return { text: STATUS_TEXTS.away(who(offer.to), who(seat)), kind: 'sent' };
  if (run.error !== null) return { text: run.error, kind: 'error' };
  const shown = question?.kind === 'pause' ? 'pause' : run.state;
  const texts = touch ? RUN_TEXTS.touch : RUN_TEXTS.keys;
  const text = texts[/** @type {keyof texts} */ (shown)] ?? '';
  return { text: withdrawn && run.state === 'waiting' ? `${STATUS_TEXTS.withdrawn} ${text}` : text, kind: run.state };
}

// The question that the answers answer: the one on screen while the run
// waits, the end once it has ended, none while a link is replayed.
/** @param {LifePicture} picture @returns {Snapshot['question']} */
function questionOf({ state, run, question }) {
  if (run === null || state === 'opening') return null;
  if (run.state === 'ended') return { kind: 'ended' };
  return run.state === 'waiting' ? question : null;
}

// How many games wait for a move on this device: the game on the page while
// a turn of it is played or handed over here, or, while the kept games are
// offered, those whose move is made here.
/** @param {LifePicture} picture */
function waitingHere({ state, run, list, turn }) {
  if (state === 'offering') return (list ?? []).filter(({ group, kind }) => group === 'turn' && kind === 'resumable').length;
  const playedHere = ['playing', 'arrived', 'handing'].includes(state) && run?.state === 'waiting' && turn !== null;
  return playedHere ? 1 : 0;
}

// The board as drawn: the cards of the cities shown, or the end's charts.
/** @param {LifePicture['board']} board @param {LifePicture['names']} names @returns {Snapshot['board']} */
function boardOf(board, names) {
  if ('finals' in board) return { end: endCharts(board.finals, board.money, names) };
  const { player, report, before, visited, account } = board;
  return {
    player, name: player === null ? '' : playerName(names, player),
    cards: report === null ? [] : cityCards(report, before, visited), account,
  };
}

/** @param {LifePicture} picture @returns {Snapshot} */
export function present(picture) {
  const { state, run, turn, finished, seat, board, offer, story, list } = picture;
  const shown = run !== null && state !== 'opening';
  const { names } = picture;
  const drawn = shown ? boardOf(board, names) : { player: null, name: '', cards: [], account: false };
  const waiting = waitingHere(picture);
  return {
    life: state,
    names,
    naming: picture.naming === null ? null : { players: picture.naming, names },
    account: shown ? picture.account : null,
    waiting: { count: waiting, title: titleText(waiting) },
    marks: {
      game: GAME_ON.includes(state) ? 'on' : state === 'ended' ? 'ended' : 'none',
      answers: ANSWERED_ELSEWHERE.includes(state) ? 'elsewhere' : 'here',
      turnHidden: state === 'handing',
      choosing: state === 'offering',
    },
    status: statusOf(picture),
    turn: shown && run.state !== 'ended' ? { turn, over: finished } : { turn: null, over: false },
    seat: shown ? seat : null,
    guest: shown && state === 'playing' && seat !== null && turn !== null && turn[2] !== seat ? turn[2] : null,
    // What the others did is told to the player the turn is for, once here.
    story: shown && state !== 'away' ? story : [],
    storyOpen: picture.storyOpen,
    question: questionOf(picture),
    asked: picture.asked,
    board: drawn,
    cityLine: 'cards' in drawn && 'subject' in board ? cityLine(drawn.cards, board.subject) : null,
    offer: shown ? offer : { to: null, mode: offer.mode, waiting: false, guest: null },
    list,
  };
}
