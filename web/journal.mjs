// The journal of a run: every line handed to the program since the run
// started, and its end of input, kept in the browser's storage as each line
// is handed over. The program reads only its input and nothing in it is
// random, so the same lines played into a fresh program bring the game back
// exactly: that is how a reload resumes. The journal names the build of the
// program it belongs to, and is never played into another.
//
// In the storage, KEY holds { build, chunks } and KEY-0, KEY-1, ... hold the
// lines, a few thousand characters each, so that keeping a line rewrites
// only the last chunk, however long the run.

const KEY = 'three-cities-journal';
const CHUNK_CHARACTERS = 4096;

// The most a journal holds, in characters of answers; a run that types more
// is no longer kept, and a reload then starts anew.
export const MAX_JOURNAL_CHARACTERS = 200000;

// The browser's storage, or null where the page is given none (some
// browsers refuse it to a page opened from disk).
export function pageStorage() {
  try {
    const storage = globalThis.localStorage;
    storage.getItem(KEY);
    return storage;
  } catch {
    return null;
  }
}

const charactersOf = (line) => (line?.length ?? 0) + 1;

export class Journal {
  // `build` names the program; `dropped()` is called when the run has grown
  // past what is kept, or the storage refused it.
  constructor(storage, build, dropped = () => {}) {
    this.storage = storage;
    this.build = build;
    this.dropped = dropped;
    this.kept = storage !== null;
    this.saving = false;
    this.start();
  }

  // What an earlier visit left: { lines } from this build, { foreign: true }
  // from another, or null when there is nothing to resume.
  found() {
    try {
      const kept = JSON.parse(this.storage?.getItem(KEY) ?? 'null');
      if (kept === null) return null;
      if (kept.build !== this.build) return { foreign: true };
      const lines = [];
      for (let i = 0; i < kept.chunks; i++) {
        lines.push(...JSON.parse(this.storage.getItem(`${KEY}-${i}`)));
      }
      return lines.length > 0 ? { lines } : null;
    } catch {
      return null;
    }
  }

  // Starts the journal of a new run, which begins with `lines` when it
  // resumes an earlier one.
  begin(lines = []) {
    this.clear();
    this.kept = this.storage !== null;
    for (const line of lines) this.append(line);
    this.save();
  }

  // A line handed to the program, or null for the end of its input.
  add(line) {
    if (!this.kept) return;
    this.append(line);
    if (this.characters > MAX_JOURNAL_CHARACTERS) {
      this.stop();
      return;
    }
    // Written once for all the lines that one task hands over: a reload
    // comes between tasks, never within one.
    if (!this.saving) {
      this.saving = true;
      queueMicrotask(() => {
        this.saving = false;
        this.save();
      });
    }
  }

  // The run has ended: nothing is left to resume.
  clear() {
    try {
      const kept = JSON.parse(this.storage?.getItem(KEY) ?? 'null');
      for (let i = 0; i < (kept?.chunks ?? 0); i++) this.storage.removeItem(`${KEY}-${i}`);
      this.storage?.removeItem(KEY);
    } catch {
      // Nothing was kept.
    }
    this.start();
  }

  start() {
    this.chunks = [[]];
    this.chunkCharacters = 0;
    this.characters = 0;
    this.unsaved = 0;
  }

  append(line) {
    if (this.chunkCharacters >= CHUNK_CHARACTERS) {
      this.chunks.push([]);
      this.chunkCharacters = 0;
    }
    this.chunks[this.chunks.length - 1].push(line);
    this.chunkCharacters += charactersOf(line);
    this.characters += charactersOf(line);
  }

  // Writes the chunks changed since the last save, then the index.
  save() {
    if (!this.kept) return;
    try {
      for (let i = this.unsaved; i < this.chunks.length; i++) {
        this.storage.setItem(`${KEY}-${i}`, JSON.stringify(this.chunks[i]));
      }
      this.storage.setItem(KEY, JSON.stringify({ build: this.build, chunks: this.chunks.length }));
      this.unsaved = this.chunks.length - 1;
    } catch {
      this.stop();
    }
  }

  stop() {
    this.kept = false;
    this.clear();
    this.dropped();
  }
}
