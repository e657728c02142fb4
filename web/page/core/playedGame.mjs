// What the page reads of one run of the program, from its start (a new
// game, a kept one resumed, a link's game replayed) until another run
// replaces it: the question and turn on screen, the dialogue, and how the
// game is played on this device. The game's life (gameLife.mjs) makes one
// for each run, so that nothing of a run before carries over.
import { Chronicle } from './gameChronicle.mjs';
import { Dialogue } from './dialogue.mjs';
import { END_TURN } from './gameLink.mjs';
import {
  BUILDING_PROMPT, CITY_PROMPT, PLAYERS_PROMPT, SOLDIER_PROMPT, TURN_PROMPT, turnOf,
} from './gameWording.mjs';
import { QuestionReader } from './question.mjs';

/** @typedef {import('./gameTypes.mjs').Run} Run */
/** @typedef {import('./gameTypes.mjs').BoardReport} BoardReport */

// The number from `first` to `last` that `line` answers, or null: the game
// reads a line's first word, where "+02" is 2 too.
/** @param {string | null} line @param {number} first @param {number} last */
function chosen(line, first, last) {
  const word = /^\s*\+?0*(\d+)(?:\s|$)/.exec(line ?? '');
  const number = word === null ? NaN : Number(word[1]);
  return number >= first && number <= last ? number : null;
}

// The board when no run reports one: no player's cities.
/** @type {import('./gameTypes.mjs').BoardShown} */
export const NO_BOARD = { player: null, report: null, before: null, visited: null, subject: null, account: false };

export class PlayedGame {
  constructor() {
    this.reader = new QuestionReader();
    this.dialogue = new Dialogue();
    // The dialogue's first line since the last answer.
    this.latestFrom = 0;
    // The turns read so far for what the kept game says of itself: the
    // turn last read (turnKey), and the dialogue's line where it began.
    this.followed = { turn: '', finished: false, from: 0 };
    // The player whose turn the last answer typed here was in, and whether
    // that answer withdrew a purchase.
    /** @type {number | null} */
    this.lastPlayed = null;
    this.withdrawn = false;
    // The turn taken here after a hand-over, one whose device the players
    // pass this once, though they play apart, and one that a link brought
    // (keys of turnKey).
    /** @type {string | null} */
    this.taken = null;
    /** @type {string | null} */
    this.passedOnce = null;
    /** @type {string | null} */
    this.arrivedTurn = null;
    // What the other players did since the last turn of the player whose
    // turn it is (the turn `storyTurn`, a key of turnKey): told at the
    // turn's start, and at hand until the turn is over; open until the
    // player's first answer.
    /** @type {string[]} */
    this.story = [];
    this.storyTurn = '';
    this.storyOpen = false;
    // The board reports of the run as it last waited, by player.
    /** @type {Map<number, BoardReport | null>} */
    this.boards = new Map();
    // Each player's cities as their turns began and ended.
    this.chronicle = new Chronicle();
    // The city (1 to 3) last chosen at a turn's menu, and the building or
    // soldier type chosen there for a purchase.
    /** @type {number | null} */
    this.city = null;
    /** @type {import('./gameTypes.mjs').Subject | null} */
    this.subject = null;
    // How many play the game, as its set-up was answered.
    /** @type {number | null} */
    this.players = null;
  }

  // Notes an answer handed to the program at the question on screen, of
  // which the program is asked, while it reads it, for whose cities
  // `boardOf` names.
  /** @param {string | null} line @param {(player: number) => BoardReport | null} boardOf */
  answered(line, boardOf) {
    const { reader } = this;
    reader.read();
    this.chronicle.answered(this.turn(), boardOf);
    const prompt = reader.current;
    if (prompt === PLAYERS_PROMPT) this.players = chosen(line, 2, 10);
    if (prompt === TURN_PROMPT) this.city = chosen(line, 1, 3);
    if (prompt === TURN_PROMPT || prompt === CITY_PROMPT) this.subject = null;
    const type = chosen(line, 0, 5);
    if (prompt === BUILDING_PROMPT) this.subject = type === null ? null : { kind: 'building', type };
    if (prompt === SOLDIER_PROMPT) this.subject = type === null ? null : { kind: 'soldier', type };
  }

  // The city being visited: one is while a turn's question is not its menu.
  visited() {
    const { reader } = this;
    return reader.player !== null && reader.current !== TURN_PROMPT ? this.city : null;
  }

  // The turn on screen, [turn, of turns, player], or null.
  turn() {
    return turnOf(this.reader.heading);
  }

  // The turn that a link made now names: the turn begun, the end, or
  // null before the first turn.
  linkTurn() {
    const { reader } = this;
    if (reader.currentPlayer() === null) return reader.finishedPlayers === null ? null : END_TURN;
    return this.turn();
  }

  // Where the game stands on screen, for the rules, while `run` is in the
  // state it is in.
  /** @param {Run | null} run @returns {import('./lifeRules.mjs').Position} */
  position(run) {
    const reader = this.reader;
    // The heading is read from the output only when asked.
    reader.read();
    return {
      waiting: run?.state === 'waiting', turn: this.turn(), begins: reader.turnBegins(),
      finishedPlayers: reader.finishedPlayers, atMainMenu: reader.atMainMenu(),
    };
  }

  // What `run` reports of `player`'s cities as it last waited.
  /** @param {Run | null} run @param {number} player */
  boardOf(run, player) {
    if (!this.boards.has(player) && run?.state === 'waiting') this.boards.set(player, run.board(player - 1));
    return this.boards.get(player) ?? null;
  }

  // The board: every player's cities at the end of a game, once `run`
  // reports them all; else those of `whose(player)`, given the player
  // whose turn it is.
  /**
   * @param {Run | null} run
   * @param {(player: number | null, last: number | null) => number | null} whose
   * @returns {import('./gameTypes.mjs').BoardShown}
   */
  boardShown(run, whose) {
    if (run === null) return NO_BOARD;
    const player = this.reader.currentPlayer();
    const players = this.reader.finishedPlayers;
    const { chronicle } = this;
    if (player === null && players !== null) {
      const finals = Array.from({ length: players }, (_, i) => ({ player: i + 1, report: this.boardOf(run, i + 1) }));
      const reported = finals.flatMap(({ player: who, report }) => (report === null ? [] : [{ player: who, report }]));
      if (reported.length === finals.length) {
        return { finals: reported, money: reported.map(({ player: who }) => chronicle.moneyOver(who)) };
      }
    }
    // The player of the turn before the one on screen, until its first
    // answer: who has just played.
    const last = chronicle.player === player ? null : chronicle.player;
    const shown = whose(player, last);
    return {
      player: shown,
      report: shown === null ? null : this.boardOf(run, shown),
      // The turn just played is told as it changed the cities.
      before: shown === null ? null : shown === last ? chronicle.starts.get(shown) ?? null : chronicle.since(shown),
      // Only the player whose turn it is visits a city.
      visited: shown === player ? this.visited() : null,
      subject: shown === player && this.visited() !== null ? this.subject : null,
      account: shown !== null && shown === last,
    };
  }
}
