// The ways the game's life (gameLife.mjs) leaves the game played here
// before it ends: a link refused, or the game taken by another tab. Each
// stops the run, says why, and offers the kept games or a new one.
import { NOTICES } from './lifeWording.mjs';
import { takes } from './lifeRules.mjs';

/** @typedef {import('./gameLife.mjs').GameLife} GameLife */

// Lets go of the link being opened, with `message`.
/** @param {GameLife} life @param {string} message */
export function refuseLink(life, message) {
  if (!takes(life.state, 'refused')) return;
  life.opening?.cancelPatience();
  life.opening = null;
  life.dispatch('refused');
  life.around.address.dropLink();
  leaveRun(life, message);
}

// Another tab has taken game `id` from this one, which this tab learns from
// the game's kept generation: it stops playing the game, and writes to it
// no more.
/** @param {GameLife} life @param {string} id */
export function takenElsewhere(life, id) {
  if (life.journal?.id !== id || !takes(life.state, 'elsewhere')) return;
  life.journal = null;
  life.dispatch('elsewhere');
  leaveRun(life, NOTICES.takenElsewhere);
}

// Another tab has taken game `id` from this one, to take it further with a
// link: this tab stops playing it, without writing to it again.
/** @param {GameLife} life @param {string} id */
export function lostHold(life, id) {
  if (life.journal?.id !== id) return;
  if (life.state === 'opening') {
    refuseLink(life, NOTICES.linkElsewhere);
    return;
  }
  if (!takes(life.state, 'elsewhere')) return;
  life.holder = null;
  life.journal = null;
  life.dispatch('elsewhere');
  leaveRun(life, NOTICES.furtherElsewhere);
}

/** @param {GameLife} life @param {string} message */
function leaveRun(life, message) {
  life.around.notices.note(message);
  life.stopRun();
  life.around.tabGame.forget();
  void life.offerGames();
}
