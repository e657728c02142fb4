// The turn handed over to the next player, on this device or by link: the
// link sent, after which this copy waits for the game to come back; the
// device passed around from now on, or this once; the turn taken by the
// next player here; or a sent turn played here anyway. Each is a choice
// the players make on the page; the game's life (gameLife.mjs) moves as
// its rules (lifeRules.mjs) say.
import { takes, turnKey } from './lifeRules.mjs';

/** @typedef {import('./gameLife.mjs').GameLife} GameLife */
/** @typedef {import('./playedGame.mjs').PlayedGame} PlayedGame */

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
    const player = life.sendTo();
    if (!takes(life.state, 'sent') || typeof player !== 'number') return;
    life.turnOver();
    // The device is the seat of the player who sent the game on.
    const sender = life.game?.lastPlayed ?? life.journal?.facts.seat ?? null;
    if (sender !== null) life.journal?.markSeat(sender);
    life.journal?.markSent();
    this.waitForPlayer();
  }

  // The game waits for the player it was sent to, and this device shows its
  // own player's cities meanwhile.
  waitForPlayer() {
    const { life } = this;
    life.dispatch('sent');
    life.tell([]);
  }

  // The players pass this device around: no more links are offered, and
  // each turn begins with a hand-over.
  passTogether() {
    const { life } = this;
    life.journal?.markTogether();
    life.greet();
    life.render();
  }

  // The players of a game played apart pass the device for this turn.
  passOnce() {
    const { life } = this;
    if (life.state !== 'handing') return;
    const played = /** @type {PlayedGame} */ (life.game);
    played.passedOnce = turnKey(played.turn());
    life.render();
  }

  // The next player takes the turn passed to them on this device.
  takeTurn() {
    this.playTurnHere('taken');
  }

  // The player plays the game here after sending it, as a choice.
  playHere() {
    this.playTurnHere('playHere');
  }

  // The turn on screen is played on this device from now on, as `event`
  // says: taken by its player, or played here anyway after it was sent.
  /** @param {'taken' | 'playHere'} event */
  playTurnHere(event) {
    const { life } = this;
    if (!takes(life.state, event)) return;
    const played = /** @type {PlayedGame} */ (life.game);
    played.taken = turnKey(played.turn());
    life.dispatch(event);
    played.anyway = event === 'playHere';
    if (life.session !== null) life.show(life.session);
    life.focusAnswers();
  }
}
