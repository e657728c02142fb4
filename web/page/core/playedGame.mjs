// What the page reads of one run of the program, from its start (a new
// game, a kept one resumed, a link's game replayed) until another run
// replaces it: the question and turn on screen, the dialogue, and how the
// game is played on this device. The game's life (gameLife.mjs) makes one
// for each run, so that nothing of a run before carries over.
import { Dialogue } from './dialogue.mjs';
import { END_TURN } from './gameLink.mjs';
import { turnOf } from './gameWording.mjs';
import { QuestionReader } from './question.mjs';

/** @typedef {import('./gameTypes.mjs').Run} Run */
/** @typedef {import('./gameTypes.mjs').BoardReport} BoardReport */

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
   * @param {(player: number | null) => number | null} whose
   * @returns {import('./gameTypes.mjs').BoardShown}
   */
  boardShown(run, whose) {
    if (run === null) return { player: null, report: null };
    const player = this.reader.currentPlayer();
    const players = this.reader.finishedPlayers;
    if (player === null && players !== null) {
      const finals = Array.from({ length: players }, (_, i) => ({ player: i + 1, report: this.boardOf(run, i + 1) }));
      const reported = finals.flatMap(({ player: who, report }) => (report === null ? [] : [{ player: who, report }]));
      if (reported.length === finals.length) return { finals: reported };
    }
    const shown = whose(player);
    return { player: shown, report: shown === null ? null : this.boardOf(run, shown) };
  }
}
