// The journal of a run: every line handed to the program since the run
// started, and its end of input, kept in the browser's storage (see
// gameStore.mjs) as each line is handed over. The program reads only its
// input and nothing in it is random, so the same lines played into a fresh
// program of the same build bring the game back exactly: that is how a
// reload resumes.
//
// A writer that finds another generation in the game's index than the one
// it took, or no index at all, writes nothing more: that holds when a lock
// is lost, refused or missing.
import {
  CHUNK_CHARACTERS, MAX_JOURNAL_CHARACTERS, answersElsewhere, charactersIn, charactersOf, chunkKey,
  indexKey, isStorageFull,
} from './gameStore.mjs';
import { noFacts, soundFacts } from './keptIndex.mjs';

/** @typedef {import('./gameTypes.mjs').KeptGame} KeptGame */
/** @typedef {import('./gameTypes.mjs').KeyStore} KeyStore */
/** @typedef {import('./gameStore.mjs').GameStore} GameStore */

// The journal of one run, kept as the game `id`.
/**
 * What the list of kept games says of a game besides its heading.
 * @typedef {Partial<{ players: number | null, story: string, finished: boolean,
 *   names: (string | null)[] | null }>} Described
 */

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
    // What the index says of the game (keptIndex.mjs): the seat is the
    // player who sent a turn from this device, or to whom a link brought it.
    this.facts = { ...noFacts(), started: store.now() };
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
    if (game.started) this.facts.started = game.started;
    if (game.id === this.id) {
      this.takeGame();
      const facts = { ...this.facts, ...soundFacts(game), started: this.facts.started };
      // Whose link was sent, or whose device has a seat, is played apart.
      if (facts.together === null && (facts.sent !== null || facts.seat !== null)) facts.together = false;
      this.facts = facts;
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
    this.facts.together = false;
    this.facts.sent = this.answers;
    this.save();
  }

  // The players have said that they pass one device around (`together`),
  // or play apart: a reload does not ask them again.
  markTogether(together = true) {
    this.facts.together = together;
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
    this.facts.seat = player;
  }

  // This copy plays `player`'s turn here, though it was sent to them.
  /** @param {number} player */
  markGuest(player) {
    this.facts.guest = player;
    this.save();
  }

  // What the list of kept games says of it: the last turn heading, and any
  // of the `facts` given, written with the next line.
  /** @param {string} heading @param {Described} [facts] */
  describe(heading, facts = {}) {
    this.facts = { ...this.facts, ...facts, heading: heading ?? '' };
  }

  // A new game has begun in the same run, after one that finished: how its
  // players play it, and who this device is, are not known yet.
  beginAnew() {
    this.facts = { ...this.facts, together: null, seat: null, sent: null };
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
    const oldest = this.store.oldest(await protectedGames(this));
    if (oldest === null || !this.keeping || !(await mayLetGo(this, oldest)) || !this.keeping) {
      return null;
    }
    this.store.remove(oldest.id);
    this.letGo(oldest);
    return oldest;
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
      generation: this.generation,
      ...soundFacts({ ...this.facts, updated: this.store.now() }),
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

// Whether kept game `game` may go to make room: at once when its answers
// exist elsewhere, else when the player says so.
/** @param {Journal} journal @param {KeptGame} game */
function mayLetGo(journal, game) {
  return answersElsewhere(game) || journal.ask(game).catch(() => false);
}

// The games that may not go: the journal's page's, and those other pages
// play now.
/** @param {Journal} journal */
async function protectedGames(journal) {
  const held = await journal.held().catch(() => new Set());
  return new Set([...journal.keep, ...held]);
}
