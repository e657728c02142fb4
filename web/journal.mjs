// The journal of a run: every line handed to the program since the run
// started, and its end of input, kept in the browser's storage as each line
// is handed over. The program reads only its input and nothing in it is
// random, so the same lines played into a fresh program bring the game back
// exactly: that is how a reload resumes. The journal names the build of the
// program it belongs to, and is never played into another.

const KEY = 'three-cities-journal';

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

export class Journal {
  // `build` names the program; `dropped()` is called when the run has grown
  // past what is kept, or the storage refused it.
  constructor(storage, build, dropped = () => {}) {
    this.storage = storage;
    this.build = build;
    this.dropped = dropped;
    this.lines = [];
    this.characters = 0;
    this.kept = storage !== null;
    this.saving = false;
  }

  // What an earlier visit left: { lines } from this build, { foreign: true }
  // from another, or null when there is nothing to resume.
  found() {
    try {
      const kept = JSON.parse(this.storage?.getItem(KEY) ?? 'null');
      if (kept === null || !Array.isArray(kept.lines) || kept.lines.length === 0) return null;
      return kept.build === this.build ? { lines: kept.lines } : { foreign: true };
    } catch {
      return null;
    }
  }

  // Starts the journal of a new run, which begins with `lines` when it
  // resumes an earlier one.
  begin(lines = []) {
    this.lines = [...lines];
    this.characters = lines.reduce((sum, line) => sum + (line?.length ?? 0) + 1, 0);
    this.kept = this.storage !== null;
    this.save();
  }

  // A line handed to the program, or null for the end of its input.
  add(line) {
    if (!this.kept) return;
    this.lines.push(line);
    this.characters += (line?.length ?? 0) + 1;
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
    this.lines = [];
    this.characters = 0;
    try {
      this.storage?.removeItem(KEY);
    } catch {
      // Nothing was kept.
    }
  }

  save() {
    if (!this.kept) return;
    try {
      this.storage.setItem(KEY, JSON.stringify({ build: this.build, lines: this.lines }));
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
