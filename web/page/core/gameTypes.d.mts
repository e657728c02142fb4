// The shapes that the game's life is handed and hands on: a kept game as
// read, a game link as read, the question on screen, the views that show a
// game, and the surroundings that the page gives the game's life. Types
// only: nothing here runs.
import type { Dialogue } from './dialogue.mjs';
import type { SoundFacts } from './keptIndex.mjs';
import type { LifeState } from './lifeRules.mjs';

/** A kept game as the store reads it: its facts are those of its index
 *  (keptIndex.mjs), each absent where it holds nothing. */
export interface KeptGame extends SoundFacts {
  id: string;
  build: string | null;
  answers?: number;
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
  /** the players' names where they gave them, and the field that carries
   *  them ('' for none) */
  names: (string | null)[] | null;
  namesField: string;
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

/** How the offer to send the game on is made: `ask` before the players
 *  have said how they play (the link, or passing the device), `apart` once
 *  they have sent a link or the game came by one (the link, or passing the
 *  device this once), `together` once they pass the device (no link: whom
 *  to pass it to, and the button that takes the turn). */
export type SendMode = 'ask' | 'apart' | 'together' | 'claim';

/** A kept game as the list offers it. */
export interface ListEntry {
  game: KeptGame;
  kind: 'damaged' | 'foreign' | 'held' | 'resumable';
  thisTab: boolean;
  /** the cache of a foreign game's build, or null */
  there: string | null;
  /** the list's group: whose move it is, or that it has ended or cannot
   *  be played here */
  group: 'turn' | 'waiting' | 'ended' | 'other';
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
  /** each building's highest level */
  maximums: number[];
}

/** What the board shows, as the run reports it: a player's cities (none,
 *  for no game) with the report that their changes are counted from, the
 *  city visited (1 to 3) and whether the changes are those of the turn
 *  just played (`account`); or every player's at the end of a game with
 *  their money as each of their turns began. */
export type BoardShown =
  | { player: number | null; report: BoardReport | null; before: BoardReport | null; visited: number | null;
      subject: Subject | null; account: boolean }
  | { finals: { player: number; report: BoardReport }[]; money: [number, string][][] };

/** What a purchase in the city visited is of: a building or a soldier
 *  type, by its number in the catalogue. */
export interface Subject {
  kind: 'building' | 'soldier';
  type: number;
}

/** One city as the board's card shows it. */
export interface CityCard {
  city: number;
  visited: boolean;
  money: string;
  /** the money and the income as the program reports them */
  plain: { money: string; income: string };
  buildings: { name: string; level: number; max: number }[];
  soldiers: { name: string; count: number; text: string }[];
  food: { used: number; total: number; text: string };
  income: string;
  /** what changed since the player's last turn, as a player reads it */
  changes: string[];
  picture: { buildings: number[]; max: number[]; soldiers: number };
  /** the picture in words */
  alt: string;
}

/** The end of a game as charts, a player per column of each. */
export interface EndCharts {
  players: string[];
  /** the points of the money chart: each turn's start, then the end */
  points: string[];
  money: { player: number; points: string[]; texts: string[] }[];
  /** the most money any player held at any point */
  mostMoney: string;
  /** per building and soldier type, each player's figure over their
   *  cities, and the most there may be (0 for no bound) */
  buildings: EndKind[];
  soldiers: EndKind[];
}

export interface EndKind {
  name: string;
  most: number;
  values: number[];
  texts: string[];
}

/** The board as the page draws it: a player's cards, or the end. */
export type BoardCards =
  | { player: number | null; name: string; cards: CityCard[]; account: boolean }
  | { end: EndCharts };

/** The offer to send the game on: to whom (none, a player, or every player
 *  at the end), how, and whether the game waits for the player it went to. */
export interface Offer {
  to: number | 'all' | null;
  mode: SendMode;
  waiting: boolean;
  /** the player whose turn this copy played here after it was sent to them */
  guest: number | null;
}

/** The facts of a game's life that the presenter makes its picture from. */
export interface LifePicture {
  state: LifeState;
  /** whether the page is played by touch */
  touch: boolean;
  run: { state: string; error: string | null } | null;
  /** the question on screen, read from the output, while the run waits */
  question: Question | null;
  /** how many times the run has waited: each question asked anew */
  asked: number;
  /** the turn on screen, [turn, of turns, player] */
  turn: number[] | null;
  /** whether the game has just finished */
  finished: boolean;
  /** the player whose turn begins after another's (nextPlayer) */
  next: number | null;
  /** the answers a link being opened replays */
  replaying: number;
  seat: number | null;
  board: BoardShown;
  offer: Offer;
  /** what the other players did since this player's last turn */
  story: string[];
  /** whether that is told open, until the player's first answer */
  storyOpen: boolean;
  /** whether the last answer withdrew a purchase */
  withdrawn: boolean;
  /** the players' names, where they gave them */
  names: (string | null)[] | null;
  /** how many players may name themselves now, or null */
  naming: number | null;
  /** what the turn just played did, at its hand-over, or null */
  account: string | null;
  /** the kept games offered, or null */
  list: ListEntry[] | null;
}

/** All that the page shows of a game's life, at one moment. */
export interface Snapshot {
  /** the state of the game's life */
  life: LifeState;
  /** the players' names, where they gave them */
  names: (string | null)[] | null;
  /** what the turn just played did, told at its hand-over, or null */
  account: string | null;
  /** the players who may name themselves now, and their names so far */
  naming: { players: number; names: (string | null)[] | null } | null;
  /** how many games wait for a move on this device, and the tab's title
   *  that says so */
  waiting: { count: number; title: string };
  /** the player whose turn this device plays though it is another's seat */
  guest: number | null;
  /** what the page's style shows or hides: whether a game is on ('on'), has
   *  ended, or none is; whether the answers are given here or elsewhere
   *  (sent, or handed over); whether the turn on screen is hidden until
   *  its player takes it; whether the kept games are being chosen from */
  marks: { game: 'on' | 'ended' | 'none'; answers: 'here' | 'elsewhere'; turnHidden: boolean; choosing: boolean };
  /** the status line and its mark; null leaves it as it stands */
  status: { text: string; kind: string } | null;
  /** whose turn it is, or that the game is over */
  turn: { turn: number[] | null; over: boolean };
  seat: number | null;
  story: string[];
  /** whether the story is told open, or behind a control to open it */
  storyOpen: boolean;
  /** the city visited, in a line: its money, food room and the purchase's
   *  building or soldier type; null outside a city */
  cityLine: string | null;
  /** the question the answers answer, and how many were asked before */
  question: Question | { kind: 'ended' } | null;
  asked: number;
  board: BoardCards;
  offer: Offer;
  list: ListEntry[] | null;
}

/** What draws the page. */
export interface Views {
  /** draws the page as `snapshot` says */
  show(snapshot: Snapshot): void;
  /** what came since the last answer: the dialogue from line `from` */
  latest(dialogue: Dialogue, from: number, ended: boolean): void;
  /** the state the game has moved to */
  moved(state: string): void;
  /** the run has reported a change; `waiting` when it waits for an answer */
  reported(waiting: boolean): void;
  /** gives the focus to the answer buttons */
  focusAnswers(): void;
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
  replayedLine(line: string | null): void;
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
    /** takes the game link `link` (a fragment, as read) out of the
     *  address, unless another has come into it since */
    dropLink(link: string): void;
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
