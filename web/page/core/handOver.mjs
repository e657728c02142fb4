// The turn handed over to the next player, on this device or by link: the
// link sent, after which this copy waits for the game to come back; the
// device passed around from now on, or this once; the turn taken by the
// next player here; or a sent turn played here anyway. Each is a choice
// the players make on the page; the game's life (gameLife.mjs) moves as
// its rules (lifeRules.mjs) say.
import { greet } from './turnNews.mjs';

/** @typedef {import('./gameLife.mjs').GameLife} GameLife */

export class HandOver {
  /** @param {GameLife} life */
  constructor(life) {
    this.life = life;
  }

  // The link for the next player has gone out: the players play apart,
  // and this copy waits for the game to come back.
  linkSent() {
    const { life } = this;
    life.journal?.markTogether(false);
    life.dispatch('sent');
  }

  // The players pass this device around: no more links are offered, and
  // each turn begins with a hand-over.
  passTogether() {
    const { life } = this;
    life.journal?.markTogether();
    greet(life);
    life.render();
  }

  // The players of a game played apart pass the device for this turn.
  passOnce() {
    this.life.dispatch('passed');
  }

  // The next player takes the turn passed to them on this device.
  takeTurn() {
    this.life.dispatch('taken');
  }

  // The player whose turn a link brought says this device is theirs now.
  claimSeat() {
    this.life.dispatch('claim');
  }

  // The player plays the game here after sending it, as a choice.
  playHere() {
    this.life.dispatch('playHere');
  }
}
