// Which kept games the page offers, in what order, and what each waits
// for, as this device sees it; the list itself is drawn by keptGames.mjs.
import { answersElsewhere } from './gameStore.mjs';
import { turnOf } from './gameWording.mjs';
import { moveKind } from './keptIndex.mjs';

/** @typedef {import('./gameTypes.mjs').KeptGame} KeptGame */
/** @typedef {import('./gameTypes.mjs').ListEntry} ListEntry */

// The answers of a kept game as text, a line each, as they were typed.
/** @param {(string | null)[]} lines */
export function answersText(lines) {
  return lines.filter((line) => line !== null)
    .map((line) => (line.endsWith('\n') ? line : `${line}\n`)).join('');
}

// The entries of the list for the kept `games` (as the store lists them):
// each with its kind ('damaged', 'foreign' to this build, 'held' by another
// tab, or 'resumable'), whether it is this tab's own game (`thisTab`;
// `tabId` names it), and for a foreign game the cache of its build
// (`cacheOfBuild(build)`, or null). This tab's own game comes first, then the games whose move is on
// this device: the page that a reload replaced may still hold the tab's
// own game, so it is never taken as held elsewhere.
/**
 * @param {KeptGame[]} games
 * @param {string} build
 * @param {Set<string>} held
 * @param {string | null} tabId
 * @param {(build: string) => Promise<string | null>} cacheOfBuild
 * @returns {Promise<ListEntry[]>}
 */
export async function listEntries(games, build, held, tabId, cacheOfBuild) {
  /** @type {ListEntry[]} */
  const entries = [];
  for (const game of games) {
    /** @type {ListEntry['kind']} */
    const kind = game.damaged ? 'damaged' : game.build !== build ? 'foreign'
      : held.has(game.id) && game.id !== tabId ? 'held' : 'resumable';
    const there = kind === 'foreign' ? await cacheOfBuild(/** @type {string} */ (game.build)) : null;
    entries.push({ game, kind, thisTab: game.id === tabId, there });
  }
  entries.sort((a, b) => Number(b.thisTab) - Number(a.thisTab) ||
                        Number(moveHere(b.game, build)) - Number(moveHere(a.game, build)));
  return entries;
}

// Whether the next move of kept game `game` is made on this page: it is
// of this build, has not ended, nor waits for the player its link went to.
/** @param {KeptGame} game @param {string} build */
const moveHere = (game, build) => game.build === build && !game.damaged && !game.finished &&
  !answersElsewhere(game);

// Whose move kept game `game` waits for, as this device sees it.
/** @param {KeptGame} game */
export function whoseMove(game) {
  const [, , z] = turnOf(game.heading ?? '') ?? [];
  const move = moveKind({
    player: z ?? null, finished: game.finished ?? false, sent: answersElsewhere(game),
    together: game.together ?? null, seat: game.seat ?? null,
  });
  return {
    ended: 'ended', unstarted: 'before the first turn', sent: `sent to Player ${z}, waiting`,
    together: `hot seat, Player ${z} to play`, here: `your turn (Player ${z})`, away: `Player ${z} to play`,
  }[move];
}

// The game's players and turn, and whose move it is.
/** @param {KeptGame} game */
export function standing(game) {
  const [x, y] = turnOf(game.heading ?? '') ?? [];
  const parts = [];
  if (game.players !== undefined) parts.push(`${game.players} players`);
  if (x !== undefined && !game.finished) parts.push(`turn ${x} of ${y}`);
  const where = parts.join(', ');
  const whose = whoseMove(game);
  return where === '' ? whose[0].toUpperCase() + whose.slice(1)
    : `${where[0].toUpperCase()}${where.slice(1)}: ${whose}`;
}
