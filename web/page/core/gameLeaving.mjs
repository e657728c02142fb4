// The ways the game's life (gameLife.mjs) leaves the game played here
// before it ends: a link refused, or the game taken by another tab. Each
// stops the run, says why, and offers the kept games or a new one.
import { NOTICES } from './lifeWording.mjs';

/** @typedef {import('./gameLife.mjs').GameLife} GameLife */

// Lets go of the link being opened, with `notice`.
/** @param {GameLife} life @param {string} notice */
export function refuseLink(life, notice) {
  life.dispatch('refused', { notice });
}

// Another tab has taken game `id` from this one, which this tab learns from
// the game's kept generation: it stops playing the game, and writes to it
// no more.
/** @param {GameLife} life @param {string} id */
export function takenElsewhere(life, id) {
  if (life.journal?.id === id) life.dispatch('elsewhere', { notice: NOTICES.takenElsewhere });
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
  // The lock is gone: there is nothing to let go of.
  life.holder = null;
  life.dispatch('elsewhere', { notice: NOTICES.furtherElsewhere });
}
