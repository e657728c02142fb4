// What a kept game's index says of the game, field by field: the one table
// that the store reads with and the journal writes with. Each field has its
// value when absent (`none`), how a stored value is read back (nothing read
// is trusted: a value that fails the check reads as absent, and long texts
// are cut), and whether it is written when it holds `none` (`always`).
// Beside these facts an index holds its frame, which the store alone reads:
// the build, the number of chunks and the generation.

import { readNames } from './playerNames.mjs';

// The one journal of earlier versions of the page, read as this game id.
export const LEGACY_ID = 'legacy';

/** @param {unknown} id @returns {id is string} */
export const isGameId = (id) => id === LEGACY_ID || (typeof id === 'string' && /^[0-9a-f]{16}$/.test(id));
/** @param {unknown} n @returns {n is number} */
export const isPlayer = (n) => typeof n === 'number' && Number.isInteger(n) && n >= 1 && n <= 10;

// The longest turn heading, and the longest account of a turn, kept for the
// list of kept games.
const MAX_HEADING_CHARACTERS = 80;
export const MAX_STORY_CHARACTERS = 300;

/** @param {unknown} value */
const time = (value) => Number(value) || 0;
/** @param {number} most @returns {(value: unknown) => string | undefined} */
const text = (most) => (value) => (typeof value === 'string' ? value.slice(0, most) : undefined);

export const KEPT_FACTS = {
  // When the game began, and when it was last written.
  started: { none: 0, read: time, always: true },
  updated: { none: 0, read: time, always: true },
  // The heading of the turn it stands at.
  heading: { none: '', read: text(MAX_HEADING_CHARACTERS), always: true },
  // The answers it held when its link was last sent.
  sent: { none: null, read: (/** @type {unknown} */ v) => (Number.isInteger(v) ? /** @type {number} */ (v) : undefined) },
  // Whether its players pass one device around (true) or play apart.
  together: { none: null, read: (/** @type {unknown} */ v) => (typeof v === 'boolean' ? v : undefined) },
  // The game, kept here under another id, whose links this one parted from.
  origin: { none: null, read: (/** @type {unknown} */ v) => (isGameId(v) ? v : undefined) },
  // The player whose device this is, in a game played apart.
  seat: { none: null, read: (/** @type {unknown} */ v) => (isPlayer(v) ? v : undefined) },
  // The player whose turn this copy played here after it was sent to them.
  guest: { none: null, read: (/** @type {unknown} */ v) => (isPlayer(v) ? v : undefined) },
  // The number of players, once known.
  players: { none: null, read: (/** @type {unknown} */ v) => (isPlayer(v) ? v : undefined) },
  // What happened in the last turn played, in a line.
  story: { none: '', read: text(MAX_STORY_CHARACTERS) },
  // Whether the game has come to its end.
  finished: { none: false, read: (/** @type {unknown} */ v) => (v === true ? true : undefined) },
  // The players' names, where they gave them: one or null for each.
  names: { none: null, read: readNames },
};

/** @typedef {typeof KEPT_FACTS} FactFields */
/** @typedef {keyof FactFields} FactName */
/**
 * Every fact, at its value or at `none`: what a journal holds.
 * @typedef {{ [K in FactName]: Exclude<ReturnType<FactFields[K]['read']>, undefined> | FactFields[K]['none'] }} KeptFacts
 */
/**
 * The facts read soundly: each absent where it holds `none`, but for those
 * kept always. A kept game holds these (KeptGame in gameTypes.d.mts).
 * @typedef {{ [K in FactName]?: Exclude<ReturnType<FactFields[K]['read']>, undefined> }} SoundFacts
 */

const NAMES = /** @type {FactName[]} */ (Object.keys(KEPT_FACTS));

// Every fact at its value when absent: a game not yet kept.
/** @returns {KeptFacts} */
export function noFacts() {
  return /** @type {KeptFacts} */ (Object.fromEntries(NAMES.map((name) => [name, KEPT_FACTS[name].none])));
}

// The facts of `record` that a kept game holds soundly: those kept always,
// and each other one that is there, passes its check and holds more than
// `none`, cut as it is kept. The store reads an index with it, and the
// journal writes one, so that what is written is what is read back.
/** @param {object} record @returns {SoundFacts} */
export function soundFacts(record) {
  /** @type {Record<string, unknown>} */
  const facts = {};
  for (const name of NAMES) {
    const { none, read } = KEPT_FACTS[name];
    const value = read(/** @type {Record<string, unknown>} */ (record)[name]);
    if (value !== undefined && value !== none) facts[name] = value;
    else if ('always' in KEPT_FACTS[name]) facts[name] = none;
  }
  return facts;
}

// Whether a game's answers exist elsewhere too: its link was sent as it
// stands (`answers` of them), so the player it went to holds them.
/** @param {{ sent?: number | null }} facts @param {number | undefined} answers */
export const sentAsItStands = (facts, answers) => facts.sent !== undefined && facts.sent !== null &&
  facts.sent === answers;

/** @typedef {'ended' | 'unstarted' | 'sent' | 'together' | 'here' | 'away'} Move */

// Whose move a game waits for, as this device sees it, when `player` has
// the turn (null before the first turn): it has ended; it waits for the
// player its link was sent to (`sent`); its players pass one device
// around; the move is this device's own player's (`seat`, in a game played
// apart), or another's.
/**
 * @param {{ player: number | null, finished: boolean, sent: boolean, together: boolean | null,
 *   seat: number | null }} game
 * @returns {Move}
 */
export function moveKind({ player, finished, sent, together, seat }) {
  if (finished) return 'ended';
  if (player === null) return 'unstarted';
  if (sent) return 'sent';
  if (together === true) return 'together';
  return seat === player ? 'here' : 'away';
}
