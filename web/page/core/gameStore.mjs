// The kept games in the browser's storage. Each game has an id of its own,
// so that two tabs never write into one. PREFIX + id holds the game's index:
// its build, how many chunks its lines take, its generation, and the facts
// that keptIndex.mjs lists (when it began and was last written, its turn,
// whether its link was sent, how its players play, this device's seat, ...);
// PREFIX + id + "-0", "-1", ... hold its lines, a few thousand characters
// each, so that keeping a line rewrites only the last chunk, however long
// the run. The one journal of earlier versions of the page (LEGACY, with its
// chunks) is read as the game "legacy".
//
// Nothing read from the storage is trusted: every read is bounded and
// checked, and a game that fails the checks is reported as damaged, never
// played and never removed but by the player.
//
// One tab writes a game at a time. A lock (holdGame) keeps a second tab from
// taking a game that one plays; behind it, the generation in the index is a
// fencing token: a tab that takes a game raises it, and each write checks
// first that it is still the one the writer took (see journal.mjs). The
// storage has no transaction across tabs, so the check and the write can
// still race, but only within one task of each.
import { LEGACY_ID, isGameId, sentAsItStands, soundFacts } from './keptIndex.mjs';

export const PREFIX = 'three-cities-game-';
export const LEGACY = 'three-cities-journal';
export const CHUNK_CHARACTERS = 4096;

// The most a journal holds, in characters of answers; a run that types more
// is kept as far as it came within them, and a reload brings it back there.
export const MAX_JOURNAL_CHARACTERS = 200000;

// The most chunks a journal can need (each line is at most 4,096 characters),
// and the most characters one chunk's text can take.
const MAX_CHUNKS = 2 + Math.ceil(MAX_JOURNAL_CHARACTERS / CHUNK_CHARACTERS);
const MAX_CHUNK_TEXT = 16 * 2 * CHUNK_CHARACTERS;
const MAX_LINE_CHARACTERS = CHUNK_CHARACTERS;

// How many kept games, and how many characters of answers in all, the page
// keeps; past either, the game played least recently goes.
export const MAX_GAMES = 20;
export const MAX_KEPT_CHARACTERS = 1000000;

// The most keys of the storage looked at when listing the games.
const MAX_KEYS_SCANNED = 10000;

// The game id made of 8 random `bytes`: 16 hex digits.
/** @param {Uint8Array} bytes */
export function gameIdOf(bytes) {
  return Array.from(bytes, (b) => b.toString(16).padStart(2, '0')).join('');
}

/** @param {string} id */
export const indexKey = (id) => (id === LEGACY_ID ? LEGACY : PREFIX + id);
/** @param {string} id @param {number} n */
export const chunkKey = (id, n) => `${indexKey(id)}-${n}`;
/** @param {string | null} line */
export const charactersOf = (line) => (line?.length ?? 0) + 1;

// The characters that `lines` take in a journal, each with its line end.
/** @param {(string | null)[]} lines */
export const charactersIn = (lines) => lines.reduce((n, line) => n + charactersOf(line), 0);
// Whether a write failed because the storage is full (as each browser says
// it).
/** @param {any} error */
export const isStorageFull = (error) => error?.name === 'QuotaExceededError' ||
  error?.name === 'NS_ERROR_DOM_QUOTA_REACHED' || error?.code === 22;

// The value that `text` holds as JSON, or undefined when it holds none.
/** @param {string} text @returns {any} */
function parsed(text) {
  try {
    return JSON.parse(text);
  } catch {
    return undefined;
  }
}

// Whether `value` is an object that names a build as the page writes one.
/** @param {any} value */
const namesBuild = (value) => value !== null && typeof value === 'object' &&
  typeof value.build === 'string' && value.build.length <= 64;

// The index of a game as stored, or null when it is not a sound one.
/** @param {string} text */
function parseIndex(text) {
  const index = parsed(text);
  const sound = namesBuild(index) &&
    Number.isInteger(index.chunks) && index.chunks >= 0 && index.chunks <= MAX_CHUNKS;
  return sound ? index : null;
}

// The generation an index holds: 0 for none.
/** @param {{ generation?: any }} index @returns {number} */
const generationOf = (index) =>
  (Number.isSafeInteger(index.generation) && index.generation > 0 ? index.generation : 0);

// The lines of one chunk, or null when it is not a sound one: an array of
// lines (strings), with the end of input (null) only as the journal's last.
/** @param {string | null} text @param {boolean} last @returns {(string | null)[] | null} */
function parseChunk(text, last) {
  if (text === null || text.length > MAX_CHUNK_TEXT) return null;
  const lines = parsed(text);
  return soundLines(lines, last) ? lines : null;
}

// Whether `lines` is an array of lines (strings) as the page writes them,
// with the end of input (null) only as the journal's last (`last`). An
// empty line is none the page writes: to the program it would be the end
// of its input.
/** @param {unknown} lines @param {boolean} last @returns {lines is (string | null)[]} */
function soundLines(lines, last) {
  return Array.isArray(lines) && lines.every((line, i) => (typeof line === 'string'
    ? line !== '' && line.length <= MAX_LINE_CHARACTERS
    : line === null && last && i === lines.length - 1));
}

// A journal of the page's first format, { build, lines }, every line in the
// one item; null for any other text.
/** @param {string} text */
function parseFirstFormat(text) {
  if (text.length > MAX_CHUNK_TEXT * MAX_CHUNKS) return null;
  const journal = parsed(text);
  const sound = namesBuild(journal) && soundLines(journal.lines, true) &&
    charactersIn(journal.lines) <= MAX_JOURNAL_CHARACTERS;
  return sound ? journal : null;
}

/** @typedef {import('./gameTypes.mjs').KeptGame} KeptGame */
/** @typedef {import('./gameTypes.mjs').KeyStore} KeyStore */

export class GameStore {
  // `storage` is the page's storage (or null: then nothing is kept), and
  // `now()` the time in milliseconds, which dates what is kept.
  // `taken(id, generation)` hears that a writer took game `id`, for the
  // other tabs; `changed()` that a game came into the storage or left it.
  /**
   * @param {KeyStore | null} storage
   * @param {{ now: () => number, taken?: (id: string, generation: number) => void,
   *   changed?: () => void }} events
   */
  constructor(storage, { now, taken = () => {}, changed = () => {} }) {
    this.storage = storage;
    this.now = now;
    this.taken = taken;
    this.changed = changed;
  }

  // The ids of the games in the storage, legacy included.
  ids() {
    /** @type {string[]} */
    const ids = [];
    const storage = this.storage;
    if (storage === null) return ids;
    try {
      const keys = Math.min(storage.length, MAX_KEYS_SCANNED);
      for (let i = 0; i < keys; i++) {
        const key = storage.key(i);
        if (key === LEGACY) ids.push(LEGACY_ID);
        else if (key?.startsWith(PREFIX) && isGameId(key.slice(PREFIX.length))) {
          ids.push(key.slice(PREFIX.length));
        }
      }
    } catch {
      // A storage that cannot be listed holds nothing for the page.
    }
    return ids;
  }

  // A kept game: { id, build, answers, lines, chunks } and the facts of its
  // index (keptIndex.mjs), with `damaged` (what is wrong) for one that fails
  // the checks, whose `lines` are those that could be read; null for none.
  /** @param {string} id @returns {KeptGame | null} */
  read(id) {
    let text;
    try {
      text = this.storage?.getItem(indexKey(id)) ?? null;
    } catch {
      return null;
    }
    if (text === null) return null;
    const index = parseIndex(text);
    if (index === null) return this.readFirstFormat(id, text);
    /** @type {KeptGame & { chunks: (string | null)[][] }} */
    const game = { id, build: index.build, ...soundFacts(index), lines: [], chunks: [] };
    for (let n = 0; n < index.chunks; n++) {
      let chunk;
      try {
        chunk = parseChunk(/** @type {KeyStore} */ (this.storage).getItem(chunkKey(id, n)), n === index.chunks - 1);
      } catch {
        chunk = null;
      }
      if (chunk === null) {
        game.damaged = `part ${n + 1} of ${index.chunks} of its answers is missing or cannot be read`;
        break;
      }
      game.chunks.push(chunk);
      for (const line of chunk) game.lines.push(line);
    }
    game.answers = game.lines.filter((line) => line !== null).length;
    return game;
  }

  // A game kept in the first format, or a damaged one.
  /** @param {string} id @param {string} text @returns {KeptGame} */
  readFirstFormat(id, text) {
    const first = parseFirstFormat(text);
    if (first === null) {
      return { id, build: null, answers: 0, lines: [], damaged: 'its index cannot be read' };
    }
    const answers = first.lines.filter((/** @type {string | null} */ line) => line !== null).length;
    return { id, build: first.build, ...soundFacts({}), lines: first.lines, chunks: [first.lines], answers };
  }

  // The index of game `id`, or null when there is none that can be read.
  /** @param {string} id */
  index(id) {
    try {
      return parseIndex(this.storage?.getItem(indexKey(id)) ?? 'null');
    } catch {
      return null;
    }
  }

  // The generation of game `id`, which each tab that takes the game raises:
  // 0 for an index that holds none, null when there is no index (or none
  // that can be read).
  /** @param {string} id @returns {number | null} */
  generation(id) {
    const index = this.index(id);
    return index === null ? null : generationOf(index);
  }

  // Takes game `id` for a new writer: raises the generation in its index,
  // which fences off every writer before, and says so to the other tabs at
  // once. Returns the writer's generation; a game with no index yet is
  // written first by its new writer, at generation 1.
  /** @param {string} id @returns {number} */
  take(id) {
    const index = this.index(id);
    if (index === null) return 1;
    const current = generationOf(index);
    const generation = current + 1;
    try {
      this.storage?.setItem(indexKey(id), JSON.stringify({ ...index, generation }));
    } catch {
      // A storage that refuses the write keeps the game as it was; the
      // writer's own first write then finds the generation it expects.
      return current;
    }
    this.taken(id, generation);
    return generation;
  }

  // The builds that the kept games name, read from their indexes alone.
  builds() {
    const builds = new Set();
    for (const id of this.ids()) {
      try {
        const text = /** @type {KeyStore} */ (this.storage).getItem(indexKey(id));
        const index = parseIndex(text ?? 'null') ?? parseFirstFormat(text ?? '');
        if (index !== null) builds.add(index.build);
      } catch {
        // An index that cannot be read names no build.
      }
    }
    return builds;
  }

  // Every kept game, the one played most recently first; a game whose
  // index cannot be read, and so has no date, comes before them all.
  list() {
    const when = (/** @type {KeptGame} */ game) => game.updated ?? Number.MAX_SAFE_INTEGER;
    return this.ids().map((id) => this.read(id)).filter((game) => game !== null)
      .sort((a, b) => when(b) - when(a));
  }

  // The game's index and chunks, as far as they can be found.
  /** @param {string} id */
  remove(id) {
    try {
      const index = parseIndex(this.storage?.getItem(indexKey(id)) ?? 'null');
      const chunks = index === null ? MAX_CHUNKS : index.chunks;
      for (let n = 0; n < chunks; n++) /** @type {KeyStore} */ (this.storage).removeItem(chunkKey(id, n));
      this.storage?.removeItem(indexKey(id));
    } catch {
      // Nothing more can be done.
    }
    this.changed();
  }

  // Whether the page's own kept games hold at least half of what the
  // storage holds: only then is a full storage theirs to make room in.
  filledByGames() {
    let games = 0;
    let others = 0;
    try {
      const storage = /** @type {KeyStore} */ (this.storage);
      const keys = Math.min(storage.length, MAX_KEYS_SCANNED);
      for (let i = 0; i < keys; i++) {
        const key = storage.key(i) ?? '';
        const size = key.length + (storage.getItem(key)?.length ?? 0);
        if (key.startsWith(PREFIX) || key.startsWith(LEGACY)) games += size;
        else others += size;
      }
    } catch {
      return false;
    }
    return games >= others;
  }

  // The game played least recently but those in `keep`, which goes first
  // when room must be made; null when there is none. A damaged game never
  // goes so: only the player removes it.
  /** @param {Set<string>} keep */
  oldest(keep) {
    const games = this.list().filter((game) => !keep.has(game.id) && game.damaged === undefined);
    return games.length === 0 ? null : games[games.length - 1];
  }

  // Whether room must be made for one more game of `room` characters within
  // MAX_GAMES and MAX_KEPT_CHARACTERS: the game `forId`, which is not
  // counted if it is kept already.
  /** @param {number} room @param {string | null} [forId] */
  needsRoom(room, forId = null) {
    const games = this.list().filter((game) => game.id !== forId);
    const characters = games.reduce((sum, game) => sum + charactersIn(game.lines), 0);
    return games.length >= MAX_GAMES || characters + room > MAX_KEPT_CHARACTERS;
  }
}

// The moves of a kept game (the answers it holds), as players count them.
/** @param {KeptGame} game */
export const movesOf = (game) => `${game.answers ?? 0} move${game.answers === 1 ? '' : 's'}`;

// A kept game in a few words, for what the page says of it: its last turn
// heading, or that it has ended, and its moves.
/** @param {KeptGame} game */
export const describeKept = (game) =>
  `${game.finished ? 'ended' : (game.heading || 'before the first turn').replace(/\.$/, '')}, ${movesOf(game)}`;

// Whether the answers of kept game `game` exist elsewhere too: its link was
// sent as it stands, so the player it went to holds them. Of a damaged game
// only part can be read, which says nothing of what was sent.
/** @param {KeptGame} game */
export const answersElsewhere = (game) => game.damaged === undefined && sentAsItStands(game, game.answers);

