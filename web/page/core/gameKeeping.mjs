// How the game's life (gameLife.mjs) keeps the game it plays: the lock that
// keeps other tabs from playing it, and the journal that writes it to the
// storage, which says when it is no longer kept.
import { lostHold, takenElsewhere } from './gameLeaving.mjs';
import { Journal } from './journal.mjs';
import { describeKept } from './gameStore.mjs';
import { NOTICES } from './lifeWording.mjs';

/** @typedef {import('./gameLife.mjs').GameLife} GameLife */
/** @typedef {import('./gameTypes.mjs').Hold} Hold */
/** @typedef {import('./gameLife.mjs').GameToPlay} GameToPlay */

// Holds game `id` with `hold`, or, for a new game (`asks`), with a lock
// asked for here. The lock of the game played so far is let go first, but
// for a link that brings more of the same game: released, it could not be
// had again at once, and another tab could take the game meanwhile.
/** @param {GameLife} life @param {string} id @param {Hold | null} hold @param {boolean} asks */
export function takeHold(life, id, hold, asks) {
  if (hold === null && life.holder !== null && life.journal?.id === id) return;
  life.holder?.release();
  life.holder = hold;
  if (hold === null && asks) askForHold(life, id);
}

// Asks for the lock on game `id`, kept while this page plays it.
/** @param {GameLife} life @param {string} id */
function askForHold(life, id) {
  life.around.locks.hold(id, 0, { lost: () => lostHold(life, id) }).then((taken) => {
    if (life.journal?.id === id) life.holder = taken;
    else taken?.release();
  }, () => {});
}

// The journal of game `id`: a link's game is kept once it has come to the
// turn the link names; a new game makes room for itself first.
/** @param {GameLife} life @param {GameToPlay | null} game @param {string} id */
export function newJournal(life, game, id) {
  const { around } = life;
  const { note, askToLetGo } = around.notices;
  const journal = new Journal(life.store, around.build, id, {
    dropped: (reason) => journalStopped(life, id, reason),
    letGo: (gone) => note(NOTICES.letGo(describeKept(gone))),
    ask: (asked) => askToLetGo(NOTICES.askRoom(describeKept(asked))),
    held: () => around.locks.held(),
  });
  if (game === null) void journal.makeRoom(0);
  if (game?.origin) journal.facts.origin = game.origin;
  // A game that came by link is played apart.
  if (game?.link) journal.facts.together = false;
  else journal.begin(game);
  return journal;
}

// The journal of game `id` has stopped: when another tab took the game,
// this tab stops playing it; otherwise it says why, and the game plays on
// here without being kept further.
/** @param {GameLife} life @param {string} id @param {string} reason */
function journalStopped(life, id, reason) {
  if (reason === 'taken') takenElsewhere(life, id);
  else life.around.notices.note(NOTICES[reason === 'deleted' || reason === 'long' ? reason : 'full']);
}
