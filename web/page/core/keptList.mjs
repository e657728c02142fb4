// Which kept games the page offers, in what order, and what each waits
// for, as this device sees it; the list itself is drawn by keptGames.mjs.
import { answersElsewhere } from './gameStore.mjs';
import { turnOf } from './gameWording.mjs';
import { moveKind } from './keptIndex.mjs';
import { playerName } from './playerNames.mjs';

/** @typedef {import('./gameTypes.mjs').KeptGame} KeptGame */
/** @typedef {import('./gameTypes.mjs').ListEntry} ListEntry */

// The answers of a kept game as text, a line each, as they were typed.
/** @param {(string | null)[]} lines */
export function answersText(lines) {
  return lines.filter((line) => line !== null)
    .map((line) => (line.endsWith('\n') ? line : `${line}\n`)).join('');
}

// The groups of the list, in order, with their headings: the games whose
// move is made here, those that wait for other players, those that have
// ended, and those that this version cannot play.
export const GROUPS = /** @type {const} */ ([
  ['turn', 'Your turn'], ['waiting', 'Waiting for others'], ['ended', 'Ended'],
  ['other', 'Kept by another version, or damaged'],
]);

// The group of a kept game of kind `kind`.
/** @param {KeptGame} game @param {ListEntry['kind']} kind @returns {ListEntry['group']} */
export function groupOf(game, kind) {
  if (kind === 'damaged' || kind === 'foreign') return 'other';
  const move = moveOf(game);
  if (move === 'ended') return 'ended';
  // A game never handed over has no seat yet: its move is here.
  return move === 'sent' || (move === 'away' && game.seat !== undefined && game.seat !== null) ? 'waiting' : 'turn';
}

// The entries of the list for the kept `games` (as the store lists them):
// each with its kind ('damaged', 'foreign' to this build, 'held' by another
// tab, or 'resumable'), whether it is this tab's own game (`thisTab`;
// `tabId` names it), its group (groupOf), and for a foreign game the cache
// of its build (`cacheOfBuild(build)`, or null). The entries stand in the
// order of their groups, this tab's own game first in its group: the page
// that a reload replaced may still hold the tab's own game, so it is never
// taken as held elsewhere.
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
    entries.push({ game, kind, thisTab: game.id === tabId, there, group: groupOf(game, kind) });
  }
  /** @param {ListEntry} entry */
  const rank = (entry) => GROUPS.findIndex(([group]) => group === entry.group);
  entries.sort((a, b) => rank(a) - rank(b) || Number(b.thisTab) - Number(a.thisTab));
  return entries;
}

// Whose move kept game `game` waits for (moveKind).
/** @param {KeptGame} game */
function moveOf(game) {
  const [, , z] = turnOf(game.heading ?? '') ?? [];
  return moveKind({
    player: z ?? null, finished: game.finished ?? false, sent: answersElsewhere(game),
    together: game.together ?? null, seat: game.seat ?? null,
  });
}

// Whose move kept game `game` waits for, as this device sees it.
/** @param {KeptGame} game */
export function whoseMove(game) {
  const [, , z] = turnOf(game.heading ?? '') ?? [];
  const move = moveOf(game);
  const who = z === undefined ? '' : playerName(game.names, z);
  return {
    ended: 'ended', unstarted: 'before the first turn', sent: `sent to ${who}, waiting`,
    together: `hot seat, ${who} to play`, here: `your turn (${who})`, away: `${who} to play`,
  }[move];
}

// The game's players (by name, where they gave names) and turn, and whose
// move it is.
/** @param {KeptGame} game */
export function standing(game) {
  const [x, y] = turnOf(game.heading ?? '') ?? [];
  const parts = [];
  const { players, names } = game;
  if (players !== undefined && names) {
    const named = Array.from({ length: players }, (_, i) => playerName(names, i + 1));
    parts.push(`${named.slice(0, -1).join(', ')} and ${named.at(-1)}`);
  } else if (players !== undefined) {
    parts.push(`${players} players`);
  }
  if (x !== undefined && !game.finished) parts.push(`turn ${x} of ${y}`);
  const where = parts.join(', ');
  const whose = whoseMove(game);
  return where === '' ? whose[0].toUpperCase() + whose.slice(1)
    : `${where[0].toUpperCase()}${where.slice(1)}: ${whose}`;
}
