// The kept games. The journal of a run is every line handed to the program
// since the run started, and its end of input, kept in the browser's storage
// as each line is handed over. The program reads only its input and nothing
// in it is random, so the same lines played into a fresh program of the same
// build bring the game back exactly: that is how a reload resumes.
//
// Each run has a game id of its own, so that two tabs never write into one
// journal. In the storage, PREFIX + id holds the game's index { build,
// chunks, started, updated, heading, generation, once its link is sent,
// sent, once its players say they pass one device, together, for a game
// played apart, seat (this device's player), once known, players, the last
// turn's account (story) and whether the game has finished (finished), and
// for a game kept apart from the one a link named, origin (that game's id) }
// and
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
// first that it is still the one the writer took. A writer that finds
// another generation, or no index at all, writes nothing more. That holds
// when a lock is lost, refused or missing: the storage has no transaction
// across tabs, so the check and the write can still race, but only within
// one task of each.

export const PREFIX = 'three-cities-game-';
export const LEGACY = 'three-cities-journal';
const LEGACY_ID = 'legacy';
const CHUNK_CHARACTERS = 4096;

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
const indexKey = (id) => (id === LEGACY_ID ? LEGACY : PREFIX + id);
/** @param {string} id @param {number} n */
const chunkKey = (id, n) => `${indexKey(id)}-${n}`;
/** @param {string | null} line */
const charactersOf = (line) => (line?.length ?? 0) + 1;

// The characters that `lines` take in a journal, each with its line end.
/** @param {(string | null)[]} lines */
export const charactersIn = (lines) => lines.reduce((n, line) => n + charactersOf(line), 0);
// Whether a write failed because the storage is full (as each browser says
// it).
/** @param {any} error */
const isStorageFull = (error) => error?.name === 'QuotaExceededError' ||
  error?.name === 'NS_ERROR_DOM_QUOTA_REACHED' || error?.code === 22;
/** @param {any} n */
const isPlayer = (n) => Number.isInteger(n) && n >= 1 && n <= 10;
// The longest account of a turn kept for the list of kept games.
const MAX_STORY_CHARACTERS = 300;
/** @param {any} id */
export const isGameId = (id) => id === LEGACY_ID || /^[0-9a-f]{16}$/.test(id);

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

  // A kept game: { id, build, started, updated, answers, heading, lines },
  // with `damaged` (what is wrong) for one that fails the checks, whose
  // `lines` are those that could be read; null for none.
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
    const game = {
      id,
      build: index.build,
      started: Number(index.started) || 0,
      updated: Number(index.updated) || 0,
      heading: typeof index.heading === 'string' ? index.heading.slice(0, 80) : '',
      lines: [],
      chunks: [],
    };
    if (Number.isInteger(index.sent)) game.sent = index.sent;
    if (typeof index.together === 'boolean') game.together = index.together;
    if (isGameId(index.origin)) game.origin = index.origin;
    if (isPlayer(index.seat)) game.seat = index.seat;
    if (isPlayer(index.players)) game.players = index.players;
    if (typeof index.story === 'string') game.story = index.story.slice(0, MAX_STORY_CHARACTERS);
    if (index.finished === true) game.finished = true;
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
    return { id, build: first.build, started: 0, updated: 0, heading: '', lines: first.lines,
             chunks: [first.lines], answers };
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
// heading and its moves.
/** @param {KeptGame} game */
export const describeKept = (game) =>
  `${(game.heading || 'before the first turn').replace(/\.$/, '')}, ${movesOf(game)}`;

// Whether the answers of kept game `game` exist elsewhere too: its link was
// sent as it stands, so the player it went to holds them. Of a damaged game
// only part can be read, which says nothing of what was sent.
/** @param {KeptGame} game */
export const answersElsewhere = (game) => game.damaged === undefined &&
  game.sent !== undefined && game.sent === game.answers;

// The journal of one run, kept as the game `id`.
export class Journal {
  // `build` names the program. `dropped(reason)` is called once when the run
  // is no longer kept beyond what it has written: 'long' when it has grown
  // past what is kept, 'full' when the storage refused it, 'taken' when
  // another tab has taken the game and 'deleted' when another tab deleted
  // it (the run then writes nothing more); `letGo(game)` when another kept game had to
  // go to make room for it. Games in `keep` (this one, and any the caller
  // adds) never go, nor do those that `held()` says other pages play, which
  // is asked each time room is made, never remembered. A game whose answers
  // exist nowhere else goes only once `ask(game)` resolves to true.
  /**
   * @param {GameStore} store
   * @param {string} build
   * @param {string} id
   * @param {{ dropped?: (reason: string) => void, letGo?: (game: KeptGame) => void,
   *   held?: () => Promise<Set<string>>, ask?: (game: KeptGame) => Promise<boolean> }} [events]
   */
  constructor(store, build, id, {
    dropped = () => {}, letGo = () => {}, held = async () => new Set(), ask = async () => false,
  } = {}) {
    // The generation this journal writes under, and whether its index has
    // been written (or taken) by it: from then on the index must be there.
    this.generation = 1;
    this.written = false;
    // The game, kept here under another id, whose links this one parted
    // from; null for none.
    /** @type {string | null} */
    this.origin = null;
    this.store = store;
    this.held = held;
    this.makingRoom = false;
    this.storage = store.storage;
    this.build = build;
    this.id = id;
    this.dropped = dropped;
    this.letGo = letGo;
    this.ask = ask;
    this.keep = new Set([id]);
    // Whether the run is still written to the storage, and whether a write
    // of what this task handed over is due.
    this.keeping = this.storage !== null;
    this.savePending = false;
    this.started = store.now();
    this.heading = '';
    // The answers the game held when its link was last sent, or null.
    /** @type {number | null} */
    this.sentAt = null;
    // Whether the players pass one device around, once they have said.
    /** @type {boolean | null} */
    this.together = null;
    // The player whose device this is, in a game played apart: the one who
    // sent a turn from it, or to whom a link brought it; null for none.
    /** @type {number | null} */
    this.seat = null;
    // What the list of kept games says of the game besides its heading:
    // the number of players once known, the last turn played in a line, and
    // whether the game has come to its end.
    /** @type {{ players: number | null, story: string, finished: boolean }} */
    this.facts = { players: null, story: '', finished: false };
    /** @type {(string | null)[][]} */
    this.chunks = [[]];
    this.chunkCharacters = 0;
    this.characters = 0;
    // The lines handed over, without the end of input.
    this.answers = 0;
    this.unsaved = 0;
  }

  // This journal takes its game from any writer before it: see take().
  takeGame() {
    this.generation = this.store.take(this.id);
    this.written = this.store.generation(this.id) !== null;
  }

  // The run replaces what is kept under its id, taking the game from any
  // writer first: a link that takes the game further writes it anew.
  replaceKept() {
    this.takeGame();
    this.store.remove(this.id);
    this.written = false;
  }

  // Stops the run when another writer has the game, or it was deleted;
  // returns whether it did.
  stoppedByFence() {
    const fence = this.fenced();
    if (fence !== null) this.stop(fence);
    return fence !== null;
  }

  // Whether another writer has taken the game since this one took it, or
  // the game was deleted: 'taken', 'deleted', or null while it is this
  // journal's to write.
  /** @returns {'taken' | 'deleted' | null} */
  fenced() {
    const current = this.store.generation(this.id);
    if (current === null) return this.written ? 'deleted' : null;
    return current === this.generation && this.written ? null : 'taken';
  }

  // The run begins with the lines of `game` when it resumes that kept game,
  // whose `started` it keeps. The same game is taken from any writer before
  // and goes on in the chunks it is stored in; another (the legacy one) is
  // written anew.
  /** @param {KeptGame | null} [game] */
  begin(game = null) {
    if (game === null) return;
    this.started = game.started || this.started;
    if (game.id === this.id) {
      this.takeGame();
      this.sentAt = game.sent ?? null;
      this.together = game.together ?? null;
      this.origin = game.origin ?? null;
      this.seat = game.seat ?? null;
      // Whose link was sent, or whose device has a seat, is played apart.
      if (this.together === null && (this.sentAt !== null || this.seat !== null)) this.together = false;
      this.facts = {
        players: game.players ?? null, story: game.story ?? '', finished: game.finished ?? false,
      };
      const chunks = game.chunks ?? [];
      this.chunks = chunks.length > 0 ? chunks.map((chunk) => [...chunk]) : [[]];
      this.unsaved = this.chunks.length - 1;
      for (const chunk of this.chunks) {
        this.chunkCharacters = charactersIn(chunk);
        this.characters += this.chunkCharacters;
        this.answers += chunk.filter((line) => line !== null).length;
      }
      return;
    }
    this.beginWith(game.lines);
  }

  // The run begins with `lines` from elsewhere (another game's, or a
  // link's), written anew.
  /** @param {(string | null)[]} lines */
  beginWith(lines) {
    for (const line of lines) this.append(line);
    this.save();
  }

  // A line handed to the program, or null for the end of its input.
  /** @param {string | null} line */
  add(line) {
    if (this.keeping && this.characters + charactersOf(line) > MAX_JOURNAL_CHARACTERS) {
      this.save();
      this.stop('long');
    }
    // Recorded also when no longer kept: the run's lines are what a link
    // to the game carries.
    this.append(line);
    if (!this.keeping) return;
    // Written once for all the lines that one task hands over: a reload
    // comes between tasks, never within one.
    if (!this.savePending) {
      this.savePending = true;
      queueMicrotask(() => {
        this.savePending = false;
        this.save();
      });
    }
  }

  // The game's link has been sent as it stands: a reload finds it waiting
  // for the player it went to, until it goes on, and played apart.
  markSent() {
    this.together = false;
    this.sentAt = this.answers;
    this.save();
  }

  // The players have said that they pass one device around (`together`),
  // or play apart: a reload does not ask them again.
  markTogether(together = true) {
    this.together = together;
    this.save();
  }

  // The lines handed to the program, without the end of its input.
  /** @returns {string[]} */
  lines() {
    return this.chunks.flat().filter((line) => line !== null);
  }

  // This device is the seat of `player` in a game played apart.
  /** @param {number} player */
  markSeat(player) {
    this.seat = player;
  }

  // What the list of kept games says of it: the last turn heading, and any
  // of the `facts` given (see the constructor), written with the next line.
  /** @param {string} heading
   *  @param {Partial<{ players: number | null, story: string, finished: boolean }>} [facts] */
  describe(heading, facts = {}) {
    this.heading = heading ?? '';
    this.facts = { ...this.facts, ...facts };
  }

  // The run has ended: nothing is left to resume.
  end() {
    this.keeping = false;
    this.store.remove(this.id);
  }

  /** @param {string | null} line */
  append(line) {
    if (this.chunkCharacters >= CHUNK_CHARACTERS) {
      this.chunks.push([]);
      this.chunkCharacters = 0;
    }
    this.chunks[this.chunks.length - 1].push(line);
    if (line !== null) this.answers++;
    this.chunkCharacters += charactersOf(line);
    this.characters += charactersOf(line);
  }

  // Lets go of the games played least recently, one at a time, until there
  // is room for this one within what kept games may take; never one that
  // this page or another plays, and one whose answers exist nowhere else
  // only when the player says so. When the player keeps it, all stay, this
  // game too: the storage's own bound is the one that holds. Resolves to
  // the games let go.
  /** @param {number} room */
  async makeRoom(room) {
    const gone = [];
    while (this.keeping && this.store.needsRoom(room, this.id)) {
      const oldest = await this.letOldestGo();
      if (oldest === null) break;
      gone.push(oldest);
    }
    return gone;
  }

  // Lets the kept game played least recently go, if it may: none of the
  // games that may not go, and only once the player agrees when its answers
  // exist nowhere else. Resolves to the game let go, or null for none. The
  // one way a kept game goes to make room.
  async letOldestGo() {
    const oldest = this.store.oldest(await this.protectedGames());
    if (oldest === null || !this.keeping || !(await this.mayLetGo(oldest)) || !this.keeping) {
      return null;
    }
    this.store.remove(oldest.id);
    this.letGo(oldest);
    return oldest;
  }

  // Whether kept game `game` may go to make room: at once when its answers
  // exist elsewhere, else when the player says so.
  /** @param {KeptGame} game */
  async mayLetGo(game) {
    return answersElsewhere(game) || this.ask(game).catch(() => false);
  }

  // The games that may not go: this page's, and those other pages play now.
  async protectedGames() {
    const held = await this.held().catch(() => new Set());
    return new Set([...this.keep, ...held]);
  }

  // Writes the chunks changed since the last save, then the index. When the
  // storage is full of kept games, the game played least recently makes
  // room (once this page has asked which games other pages play, and the
  // player, if its answers exist nowhere else), one game at a time; failing
  // that, or when the storage is full of what others keep, the run is no
  // longer kept, which is said once, and every other game stays.
  save() {
    if (!this.keeping || this.makingRoom || this.stoppedByFence()) return;
    try {
      this.write();
    } catch (error) {
      if (!isStorageFull(error)) {
        this.stop('full');
        return;
      }
      this.makingRoom = true;
      void this.saveMakingRoom().finally(() => {
        this.makingRoom = false;
      });
    }
  }

  // Makes room in a full storage for what this run has not written: the
  // game played least recently goes, as makeRoom() lets it, if the page's
  // kept games fill the storage; else the run is no longer kept.
  async saveMakingRoom() {
    const gone = this.store.filledByGames() ? await this.letOldestGo() : null;
    if (!this.keeping) return;
    if (gone === null) {
      this.stop('full');
      return;
    }
    if (this.stoppedByFence()) return;
    try {
      this.write();
    } catch {
      this.stop('full');
    }
  }

  write() {
    for (let i = this.unsaved; i < this.chunks.length; i++) {
      /** @type {KeyStore} */ (this.storage).setItem(chunkKey(this.id, i), JSON.stringify(this.chunks[i]));
    }
    /** @type {KeyStore} */ (this.storage).setItem(indexKey(this.id), JSON.stringify({
      build: this.build,
      chunks: this.chunks.length,
      started: this.started,
      updated: this.store.now(),
      heading: this.heading,
      generation: this.generation,
      ...(this.sentAt === null ? {} : { sent: this.sentAt }),
      ...(this.together === null ? {} : { together: this.together }),
      ...(this.origin === null ? {} : { origin: this.origin }),
      ...(this.seat === null ? {} : { seat: this.seat }),
      ...(this.facts.players === null ? {} : { players: this.facts.players }),
      ...(this.facts.story === '' ? {} : { story: this.facts.story.slice(0, MAX_STORY_CHARACTERS) }),
      ...(this.facts.finished ? { finished: true } : {}),
    }));
    // A game first written is new to the storage.
    if (!this.written) this.store.changed();
    this.written = true;
    this.unsaved = this.chunks.length - 1;
  }

  // The run is no longer kept. What was written stays, whatever the reason:
  // a reload brings the game back as far as it was kept.
  /** @param {string} reason */
  stop(reason) {
    this.keeping = false;
    this.dropped(reason);
  }
}
