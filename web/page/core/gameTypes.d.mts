// The shapes that the game's life is handed and hands on: a kept game as
// read, a game link as read, the question on screen, the views that show a
// game, and the surroundings that the page gives the game's life. Types
// only: nothing here runs.
import type { Dialogue } from './dialogue.mjs';

/** A kept game as the store reads it. */
export interface KeptGame {
  id: string;
  build: string | null;
  started?: number;
  updated?: number;
  answers?: number;
  heading?: string;
  /** the answers it held when its link was last sent */
  sent?: number;
  /** whether its players pass one device around */
  together?: boolean;
  /** the player whose device this is, in a game played apart */
  seat?: number;
  /** the number of players, once known */
  players?: number;
  /** what happened in the last turn played, in a line */
  story?: string;
  /** whether the game has come to its end */
  finished?: boolean;
  /** the game, kept here under another id, whose links this game parted from */
  origin?: string;
  lines: (string | null)[];
  chunks?: (string | null)[][];
  /** why it cannot be played, for a damaged game */
  damaged?: string;
}

/** A store of text under keys, as the browser's local storage is. */
export interface KeyStore {
  readonly length: number;
  key(index: number): string | null;
  getItem(key: string): string | null;
  setItem(key: string, value: string): void;
  removeItem(key: string): void;
}

/** A game link as read from an address, its answers still packed. */
export interface Link {
  id: string;
  build: string;
  /** [turn, of turns, player], or [0, 0, 0] for the end */
  turn: number[];
  sum: string;
  packed: string;
}

/** One answer of a menu or a confirmation, and what its button says. */
export interface Answer {
  answer: string;
  label: string;
}

/** The question on screen. */
export type Question =
  | { kind: 'menu'; prompt: string; answers: Answer[] }
  | { kind: 'confirm'; prompt: string; answers: Answer[]; charge: string }
  | { kind: 'number' | 'pause'; prompt: string; answers: [] };

/** How the offer to send the game on is made (see sendGame.mjs). */
export type SendMode = 'ask' | 'apart' | 'together';

/** A kept game as the list offers it. */
export interface ListEntry {
  game: KeptGame;
  kind: 'damaged' | 'foreign' | 'held' | 'resumable';
  thisTab: boolean;
  /** the cache of a foreign game's build, or null */
  there: string | null;
}

/** One city's figures, as the program reports them. */
export interface CityReport {
  money: string | number;
  income: string | number;
  buildings: number[];
  soldiers: number[];
  foodRoom: number;
}

/** A player's three cities, as the program reports them, with the names of
 *  the buildings and the soldier types. */
export interface BoardReport {
  cities: CityReport[];
  buildings: string[];
  soldiers: string[];
}

/** What the page shows of a game. */
export interface Views {
  status: {
    set(text: string, state: string): void;
    showRun(state: string, shown: string, error: string | null): void;
    showTurn(heading: string, finished?: boolean): void;
    showSeat(player: number | null): void;
    tell(lines: string[]): void;
    askToChoose(): void;
  };
  /** the answer panel */
  panel: { show(question: Question | { kind: 'ended' } | null): void; focus(): void };
  board: {
    show(player: number | null, cities: BoardReport | null): void;
    showFinal(finals: { player: number; report: BoardReport }[]): void;
  };
  /** the kept games */
  list: { show(entries: ListEntry[]): void; hide(): void };
  /** the offer to send the game on */
  sender: { offer(player: number | 'all' | null, mode?: SendMode): void; waitFor(player: number): void };
  /** what came since the last answer: the dialogue from line `from` */
  latest(dialogue: Dialogue, from: number, ended: boolean): void;
  /** the state the game has moved to */
  moved(state: string): void;
  /** the run has reported a change; `waiting` when it waits for an answer */
  reported(waiting: boolean): void;
}

/** A game held by this page, until released. */
export interface Hold {
  release(): void;
}

/** What the page uses of the terminal (xterm.js, or the page's stand-in
 *  until it is built). */
export interface Terminal {
  write(data: string | Uint8Array, done?: () => void): void;
  focus(): void;
  options: { scrollback?: number };
  rows: number;
}

/** One run of the program, as the game's life uses it. */
export interface Run {
  /** 'running', 'waiting' for an answer, 'ended', or 'failed' to load */
  state: string;
  error: string | null;
  receive(data: string): void;
  paste(text: string): void;
  abandon(): void;
  /** the report of player `index` (from 0), or null */
  board(index: number): BoardReport | null;
}

/** What a run hears of, and what it is given first. */
export interface RunOptions {
  record: boolean;
  replay: (string | null)[];
  listen(bytes: Uint8Array): void;
  handed(line: string | null): void;
  written(bytes: Uint8Array): void;
  replayedAll(lineEnds: number): void;
}

/** The time, and what is to be done after a while. */
export interface Clock {
  /** the time in milliseconds since the epoch */
  now(): number;
  /** calls `then` after `ms` milliseconds, unless what it returns is called first */
  after(ms: number, then: () => void): () => void;
}

/** What the page gives the game's life: all it needs of the browser. */
export interface Surroundings {
  /** the program's build */
  build: string;
  /** the page's address */
  address: {
    /** the fragment, where a game link rides */
    fragment(): string;
    /** a kept game that the page of another version handed over, or null */
    handedOver(): string | null;
    /** the cache of the build this page was opened from, or null */
    openedFrom(): string | null;
    /** takes the game link out of the address */
    dropLink(): void;
    /** goes to the page of the build kept in cache `there`, with the link */
    moveWithLink(there: string): void;
  };
  /** the game this tab plays, kept for a reload of the tab */
  tabGame: { read(): string | null; keep(id: string): void; forget(): void };
  /** the locks that keep a game to one tab */
  locks: {
    /** whether the browser has locks */
    work: boolean;
    hold(id: string, wait: number, options: { steal?: boolean; lost(): void }): Promise<Hold | null>;
    /** the games held now, by this page or another */
    held(): Promise<Set<string>>;
    /** calls `taken` for each game another tab takes; returns what stops it */
    hearTaken(taken: (id: string, generation: number) => void): () => void;
  };
  /** notices above the game */
  notices: {
    /** shows `text`; returns what takes it back */
    note(text: string): () => void;
    /** asks whether a kept game may go to make room */
    askToLetGo(text: string): Promise<boolean>;
  };
  /** the cache that holds the page of `build` whole, or null */
  cacheOfBuild(build: string): Promise<string | null>;
  /** whether game links can be made and read here */
  linksWork(): boolean;
  /** the time in milliseconds, and timers */
  clock: Clock;
  /** a new game id, 16 random hex digits */
  newId(): string;
  /** a new run of the program, which reports each change of its state */
  newRun(term: Terminal, report: (run: Run) => void, options: RunOptions): Run;
  /** hears the run in play, or null: for the tests */
  running(run: Run | null): void;
}
