// The kept games offered by the game's life (gameLife.mjs): to resume one,
// delete one, or start anew. Each step that waits for the browser goes on
// only if the life is still at the moment it began in.
import { lostHold } from './gameLeaving.mjs';
import { listEntries } from './keptList.mjs';
import { NOTICES } from './lifeWording.mjs';

/** @typedef {import('./gameLife.mjs').GameLife} GameLife */
/** @typedef {import('./gameTypes.mjs').KeptGame} KeptGame */
/** @typedef {import('./gameTypes.mjs').ListEntry} ListEntry */

// The kept games worth offering: a game without answers, holding nothing
// to lose, is let go.
/** @param {import('./gameStore.mjs').GameStore} store */
export function gamesToOffer(store) {
  const games = [];
  for (const game of store.list()) {
    if (!game.damaged && game.answers === 0) store.remove(game.id);
    else games.push(game);
  }
  return games;
}

// The kept games, offered to resume; none, and a new game starts. The game
// this tab played when it was reloaded goes on at once (`goOn`), as does a
// game handed over by the page of another version (?game=). The offer is
// dropped if the life has moved on meanwhile (a link opened, say).
/** @param {GameLife} life @param {boolean} goOn */
export async function offerGames(life, goOn) {
  const { around } = life;
  const moment = life.moment;
  // Without a kept game a new one starts at once, with nothing to ask the
  // browser first.
  if (gamesToOffer(life.store).length === 0) {
    life.playInstead();
    return;
  }
  const held = await around.locks.held().catch(() => new Set());
  const games = gamesToOffer(life.store);
  const tabId = around.tabGame.read();
  const handedOver = around.address.handedOver();
  const next = goOn && life.session === null ? games.find((game) =>
    (game.id === handedOver || game.id === tabId) && !game.damaged && game.build === around.build)
    : undefined;
  if (next !== undefined) {
    const hold = await around.locks.hold(next.id, 3000, { lost: () => lostHold(life, next.id) });
    if (hold !== null) {
      if (life.moment === moment) life.play(next, hold);
      else hold.release();
      return;
    }
  }
  const entries = await listEntries(games, around.build, held, tabId, around.cacheOfBuild);
  if (life.moment !== moment) return;
  if (entries.length === 0) life.playInstead();
  else if (!sameEntries(life.entries, entries)) life.showKept(entries);
}

// Whether two lists of kept games say the same, so that the one on screen
// stays as it is drawn.
/** @param {ListEntry[] | null} shown @param {ListEntry[]} entries */
function sameEntries(shown, entries) {
  // What the list says of each game, without its answers.
  const said = (/** @type {ListEntry[]} */ list) => JSON.stringify(list,
    (key, value) => (key === 'lines' || key === 'chunks' ? undefined : value));
  return shown !== null && said(shown) === said(entries);
}

// Resumes the kept `game`, once this page holds it; `thisTab` when it is
// this tab's own, which the page that the reload replaced may still hold
// for a moment. A game that another choice of the list, or a link, started
// meanwhile stands.
/** @param {GameLife} life @param {{ game: KeptGame, thisTab: boolean }} entry */
export async function resumeKept(life, { game, thisTab }) {
  if (life.state !== 'offering') return;
  const moment = life.moment;
  const hold = await life.around.locks.hold(game.id, thisTab ? 3000 : 0, { lost: () => lostHold(life, game.id) });
  if (life.moment !== moment) {
    hold?.release();
    return;
  }
  if (hold === null) {
    life.around.notices.note(NOTICES.openElsewhere);
    await offerGames(life, true);
    return;
  }
  life.entries = null;
  life.play(game, hold);
}

// Deletes kept game `id`, unless another tab plays it now: the list may be
// older than that.
/** @param {GameLife} life @param {string} id */
export async function removeKept(life, id) {
  const held = await life.around.locks.held().catch(() => new Set());
  if (held.has(id)) life.around.notices.note(NOTICES.notDeleted);
  else life.store.remove(id);
  await offerGames(life, true);
}
