// What each player's cities held as their turns began and ended, taken from
// the program at the first answer of each turn (while it reads that answer,
// with its cities as they stand): what the board's cards count their
// changes from, and each player's money over the turns for the end's
// charts. A run replayed from a game's first answer takes it all again, so
// nothing of it is kept. Nothing here needs a browser.
import { turnKey } from './lifeRules.mjs';

/** @typedef {import('./gameTypes.mjs').BoardReport} BoardReport */

// A player's money over their three cities, as text: a treasury may exceed
// what a number holds exactly.
/** @param {BoardReport} report */
export const moneyOf = (report) => String(report.cities.reduce((total, city) => total + BigInt(city.money), 0n));

export class Chronicle {
  constructor() {
    // The turn last begun (a key of turnKey) and its player.
    this.turn = '';
    /** @type {number | null} */
    this.player = null;
    // Each player's cities as their latest turn began, and as the turn
    // before it ended.
    /** @type {Map<number, BoardReport>} */
    this.starts = new Map();
    /** @type {Map<number, BoardReport>} */
    this.ends = new Map();
    // Each player's money as each of their turns began: [turn, money].
    /** @type {Map<number, [number, string][]>} */
    this.money = new Map();
  }

  // An answer is handed to the program in turn `turn` ([X, Y, Z], or null
  // outside a game); `boardOf(player)` asks the program for a player's
  // cities as they stand. The first answer of a turn ends the turn before.
  /** @param {number[] | null} turn @param {(player: number) => BoardReport | null} boardOf */
  answered(turn, boardOf) {
    if (turn === null || turnKey(turn) === this.turn) return;
    const [number, , player] = turn;
    // A game begins with the first player's first turn.
    if (number === 1 && player === 1) Object.assign(this, new Chronicle());
    const ended = this.player === null ? null : boardOf(this.player);
    if (this.player !== null && ended !== null) this.ends.set(this.player, ended);
    this.turn = turnKey(turn);
    this.player = player;
    const begun = boardOf(player);
    if (begun === null) return;
    this.starts.set(player, begun);
    const series = this.money.get(player) ?? [];
    series.push([number, moneyOf(begun)]);
    this.money.set(player, series);
  }

  // What `player`'s cities are compared with for what changed since their
  // last turn: as that turn ended, or as their first turn began.
  /** @param {number} player */
  since(player) {
    return this.ends.get(player) ?? this.starts.get(player) ?? null;
  }

  // `player`'s money as each of their turns began, [turn, money].
  /** @param {number} player */
  moneyOver(player) {
    return this.money.get(player) ?? [];
  }
}
