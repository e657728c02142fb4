// The game's life under node: a game played through its states, kept games
// offered and resumed, every kind of game link opened or refused, a game
// sent and waiting, taken by another tab, and room made for a new one. The
// program is stood in for by a small model of the game that plays only
// "End Turn", in the program's own words; the browser by tabs that share a
// storage, locks and word between them.
// Usage: node --test test/gameLife.mjs
import assert from 'assert';
import { test } from 'node:test';
import { GameLife } from '../page/core/gameLife.mjs';
import { stopRun } from '../page/core/gameRun.mjs';
import { keepNames } from '../page/core/playerNaming.mjs';
import { NAME_TEXTS } from '../page/core/playerNames.mjs';
import { lostHold } from '../page/core/gameLeaving.mjs';
import { NOTICES, RUN_TEXTS, STATUS_TEXTS } from '../page/core/lifeWording.mjs';
import { Journal } from '../page/core/journal.mjs';
import { GameStore, MAX_GAMES } from '../page/core/gameStore.mjs';
import { LINK_TEXTS, makeLink } from '../page/core/gameLink.mjs';
import { fakeClock, fakeStorage, gameStore } from './fakes.mjs';
import { city, report as boardReport } from './boardFixtures.mjs';

const BUILD = 'B';
const PAGE = 'https://example.org/three-cities/';
const MAIN_MENU = '(1) Play the Game\n(2) Exit\nPlease choose an option: ';
const TURN_MENU = '\n\n(1-3) Visit a city.\n(4) End Turn.\nWhat do you want to do: ';

// The program's answer to `line` in game `game` (players, turns, and where
// it stands), as it writes it; null when it exits.
/** @param {any} game @param {string} line */
function answer(game, line) {
  const heading = () => `\nTurn ${game.turn} of ${game.turns} for player ${game.player}.${TURN_MENU}`;
  const value = Number(line);
  switch (game.at) {
    case 'menu':
      if (value === 2) return null;
      game.at = 'players';
      return '\nPlease choose how many players you want to have: ';
    case 'players':
      Object.assign(game, { players: value, at: 'turns' });
      return '\nHow many turns do you want to play: ';
    case 'turns':
      Object.assign(game, { turns: value, turn: 1, player: 1, at: 'turn' });
      return heading();
    case 'turn':
      // A choice the menu does not offer: it is asked again, in the same turn.
      if (value === 9) return `\nThat is no choice.${TURN_MENU}`;
      // A purchase proposed, to confirm.
      if (value === 8) {
        game.at = 'confirm';
        return '\nYou will be charged $100 .\nDo you wish to do this (true/false): ';
      }
      if (game.player < game.players) game.player++;
      else if (game.turn < game.turns) Object.assign(game, { turn: game.turn + 1, player: 1 });
      else {
        game.at = 'pause';
        return '\n';
      }
      return heading();
    case 'confirm':
      game.at = 'turn';
      return `\nUpgrade failed.${TURN_MENU}`;
    default:
      game.at = 'menu';
      return `\nThe game finished. Restarting!\n\n${MAIN_MENU}`;
  }
}

const encoder = new TextEncoder();

// A run of the model: it greets, replays what it is given, then takes
// lines as they are typed, in tasks of their own as the real run does.
class FakeRun {
  /** @param {any} report @param {any} options */
  constructor(report, options) {
    this.report = report;
    this.options = options;
    this.state = 'running';
    this.error = null;
    this.game = { at: 'menu' };
    this.abandoned = false;
    setImmediate(() => {
      if (options.fails) {
        this.state = 'failed';
        this.error = 'the program could not be loaded';
        this.report(this);
        return;
      }
      this.output(`Welcome!\n\n${MAIN_MENU}`);
      // A slow replay has not come to its end yet: finish() ends it.
      if (options.slow && options.replay.length > 0) return;
      this.finish();
    });
    // How many times the board was asked for a player's cities.
    this.boardsAsked = 0;
  }

  // Replays what the run was given, and waits.
  finish() {
    for (const line of this.options.replay) this.take(line, false);
    if (this.options.replay.length > 0) this.options.replayedAll(0);
    this.settle();
  }

  /** @param {string} text */
  output(text) {
    const bytes = encoder.encode(text);
    this.options.listen(bytes);
    this.options.written(bytes);
  }

  /** @param {string | null} line @param {boolean} handed */
  take(line, handed) {
    if (this.state === 'ended') return;
    this.options.written(encoder.encode(line ?? ''));
    if (handed) this.options.handed(line);
    else this.options.replayedLine(line);
    const said = line === null ? null : answer(this.game, line.trim());
    if (said === null) this.state = 'ended';
    else this.output(said);
  }

  settle() {
    if (this.abandoned) return;
    if (this.state !== 'ended') this.state = 'waiting';
    this.report(this);
  }

  /** @param {string} data */
  receive(data) {
    this.state = 'running';
    setImmediate(() => {
      for (const line of data.split('\n').slice(0, -1)) this.take(`${line}\n`, true);
      this.settle();
    });
  }

  /** @param {string} text */
  paste(text) {
    this.receive(text);
  }

  abandon() {
    this.abandoned = true;
  }

  // The player's report: their first city's money is their number.
  /** @param {number} index */
  board(index) {
    this.boardsAsked++;
    return boardReport([city({ money: String(index + 1) }), city(), city()]);
  }
}

// One browser: its storage, the locks its tabs hold, and its word between
// tabs. Another device is another browser.
class Browser {
  constructor({ storage = fakeStorage(), locks = true, fails = false, slow = false } = {}) {
    this.storage = storage;
    this.locks = locks;
    // Whether the program fails to load here, and whether its replays
    // never end.
    this.fails = fails;
    this.slow = slow;
    /** @type {Map<string, { lost(): void }>} */
    this.holders = new Map();
    /** @type {((id: string, generation: number) => void)[]} */
    this.listeners = [];
    /** @type {Record<string, string>} */
    this.caches = {};
    this.clock = fakeClock();
    this.ids = 0;
  }

  /**
   * @param {{ fragment?: string, tabGame?: string | null, ask?: boolean, links?: boolean,
   *   touch?: boolean, openedFrom?: string | null }} [options]
   */
  tab(options = {}) {
    return new Tab(this, options);
  }
}

// A tab of the page: the game's life with views that remember what they
// were told.
class Tab {
  /** @param {Browser} browser @param {any} options */
  constructor(browser, {
    fragment = '', tabGame = null, ask = false, links = true, touch = false, openedFrom = null,
  }) {
    this.browser = browser;
    this.fragment = fragment;
    this.tabGame = tabGame;
    /** @type {string[]} */
    this.notes = [];
    /** @type {string[]} */
    this.moves = [];
    /** @type {string[]} */
    this.asked = [];
    /** @type {any[]} */
    this.offers = [];
    /** @type {any[] | null} */
    this.entries = null;
    this.status = '';
    this.statusKind = '';
    /** @type {string | null} */
    this.movedTo = null;
    // What the views were told last, and what the terminal was given.
    /** @type {Record<string, any>} */
    this.shown = { told: [], written: [], focused: [], reported: [] };
    const shown = this.shown;
    const store = new GameStore(browser.storage, {
      now: browser.clock.now,
      // Heard by every tab, this one too, a task later.
      taken: (id, generation) => setImmediate(() => browser.listeners.forEach((hear) => hear(id, generation))),
    });
    this.store = store;
    // The views remember what the snapshots told them, part by part, as
    // the page's view draws them: each part only when it changed.
    /** @type {any} */
    let last = null;
    const views = {
      show: (/** @type {any} */ snapshot) => {
        this.snapshot = snapshot;
        const changed = (/** @type {string} */ part) => last === null ||
          JSON.stringify(last[part]) !== JSON.stringify(snapshot[part]);
        if (snapshot.status !== null) [this.status, this.statusKind] = [snapshot.status.text, snapshot.status.kind];
        shown.turn = snapshot.turn;
        this.seat = snapshot.seat;
        shown.told = snapshot.story;
        shown.question = snapshot.question;
        const { board } = snapshot;
        if ('end' in board) this.finals = board.end.players;
        else shown.board = [board.player, board.cards[0]?.money ?? null];
        if (changed('offer')) {
          const { to, mode, waiting } = snapshot.offer;
          this.offers.push(waiting ? ['waiting', to] : [to, mode]);
        }
        this.entries = snapshot.list;
        last = snapshot;
      },
      focusAnswers: () => shown.focused.push('panel'),
      latest: (/** @type {any} */ dialogue, /** @type {number} */ from, /** @type {boolean} */ ended) => {
        shown.latest = [dialogue.between(from), ended];
        shown.dialogue = dialogue.text();
      },
      moved: (/** @type {string} */ state) => this.moves.push(state),
      reported: (/** @type {boolean} */ waiting) => shown.reported.push(waiting),
    };
    const holders = browser.holders;
    const term = {
      write: (/** @type {string} */ data) => shown.written.push(data),
      focus: () => shown.focused.push('terminal'),
      options: {},
      rows: 24,
    };
    this.life = new GameLife(term, store, views, {
      build: BUILD,
      address: {
        fragment: () => this.fragment,
        handedOver: () => null,
        openedFrom: () => openedFrom,
        dropLink: (link) => {
          if (this.fragment === link) this.fragment = '';
        },
        moveWithLink: (there) => { this.movedTo = there; },
      },
      tabGame: {
        read: () => this.tabGame,
        keep: (id) => { this.tabGame = id; },
        forget: () => { this.tabGame = null; },
      },
      locks: {
        work: browser.locks,
        async hold(id, wait, { steal = false, lost }) {
          if (holders.has(id) && !steal) return null;
          holders.get(id)?.lost();
          const hold = { lost, release: () => { if (holders.get(id) === hold) holders.delete(id); } };
          holders.set(id, hold);
          return hold;
        },
        held: async () => new Set(holders.keys()),
        hearTaken: (taken) => {
          browser.listeners.push(taken);
          return () => {};
        },
      },
      notices: {
        note: (text) => {
          this.notes.push(text);
          return () => { this.notes = this.notes.filter((kept) => kept !== text); };
        },
        askToLetGo: async (text) => {
          this.asked.push(text);
          return ask;
        },
      },
      cacheOfBuild: async (build) => browser.caches[build] ?? null,
      linksWork: () => links,
      clock: browser.clock,
      // Ids apart from those the tests give kept games of their own.
      newId: () => `f${(++browser.ids).toString(16).padStart(15, '0')}`,
      newRun: (_terminal, report, runOptions) => new FakeRun(report, { ...runOptions, fails: browser.fails, slow: browser.slow }),
      running: (run) => { this.run = run; },
    }, { record: false, touch });
  }

  get state() {
    return this.life.state;
  }

  // The stand-in for the program that runs here now.
  get fake() {
    return /** @type {FakeRun} */ (/** @type {unknown} */ (this.run));
  }

  // Types `lines`, one answer each, and waits for the run to take them.
  /** @param {...string} lines */
  async type(...lines) {
    for (const line of lines) {
      this.life.send(`${line}\n`);
      await settled();
      await until(() => this.run?.state !== 'running');
    }
  }

  // A link to the game as it stands, sent on.
  async link() {
    const game = this.life.linkGame();
    assert.ok(game !== null, 'a link can be made');
    const link = await makeLink(PAGE, game);
    assert.ok(link !== null);
    return link.slice(link.indexOf('#'));
  }
}

// Lets every task and timer the page has started run.
async function settled() {
  for (let i = 0; i < 5; i++) await new Promise((resolve) => setImmediate(resolve));
}

// Waits until `done()`, as long as a busy machine may take: a link is
// unpacked by streams that take their own time.
/** @param {() => boolean} done */
async function until(done) {
  const patience = Date.now() + 5000;
  while (!done()) {
    if (Date.now() > patience) throw new Error(`still waiting for ${done}`);
    await new Promise((resolve) => setImmediate(resolve));
  }
  await settled();
}

// The states in which a tab waits for its player.
const STILL = ['offering', 'playing', 'handing', 'arrived', 'away', 'sent', 'ended', 'failed'];

/** @param {Tab} tab */
async function begin(tab) {
  tab.life.begin();
  await until(() => (STILL.includes(tab.state) && tab.run?.state !== 'running') || tab.movedTo !== null);
  return tab;
}

// A link comes into the address of `tab`, which opens it.
/** @param {Tab} tab @param {string} fragment */
async function linkArrives(tab, fragment) {
  const moves = tab.moves.length;
  tab.fragment = fragment;
  tab.life.linkArrived();
  await until(() => tab.moves.length > moves && STILL.includes(tab.state));
}

// One game kept in `browser`, of one answer, that no tab plays.
/** @param {Browser} browser */
function keepOneGame(browser) {
  const kept = new Journal(gameStore(browser.storage), BUILD, '00000000000000cc');
  kept.add('1\n');
  kept.save();
  return kept;
}

// A tab whose new game of two players and `turns` turns waits at player
// 2's first turn, after the hand-over.
async function atSecondPlayer(browser = new Browser(), turns = 1) {
  const tab = await begin(browser.tab());
  await tab.type('1', '2', String(turns), '4');
  return tab;
}

test('a new game: played, handed over at another player\'s turn, taken, ended, and begun again', async () => {
  const tab = await begin(new Browser().tab());
  assert.deepStrictEqual(tab.moves, ['new', 'playing']);
  await tab.type('1', '2', '1');
  assert.strictEqual(tab.state, 'playing', 'player 1\'s first turn is theirs to play');
  await tab.type('4');
  assert.strictEqual(tab.state, 'handing');
  assert.deepStrictEqual([tab.status, tab.statusKind],
                         ['Player 2 plays next: their turn begins when they take it.', 'handing']);
  assert.deepStrictEqual(tab.offers.at(-1), [2, 'ask']);
  assert.strictEqual(tab.snapshot.account, 'Player 1, turn 1 of 1: bought nothing.', 'what the turn did');
  // Nothing typed reaches the game until player 2 takes the turn.
  tab.life.send('4\n');
  await settled();
  assert.strictEqual(tab.life.reader?.heading, 'Turn 1 of 1 for player 2.');
  tab.life.handOver.passTogether();
  assert.deepStrictEqual(tab.offers.at(-1), [2, 'together']);
  tab.life.handOver.takeTurn();
  assert.strictEqual(tab.state, 'playing');
  await tab.type('4');
  assert.strictEqual(tab.state, 'playing', 'the last turn\'s pause');
  await tab.type('');
  assert.deepStrictEqual(tab.finals, ['Player 1', 'Player 2']);
  assert.deepStrictEqual(tab.shown.told, [], 'players who pass the device are told nothing at the end');
  await tab.type('2');
  assert.strictEqual(tab.state, 'ended');
  assert.deepStrictEqual([tab.store.list(), tab.tabGame], [[], null],
                         'an ended game is kept no more, nor named the tab\'s');
  tab.life.send('\r');
  await settled();
  assert.deepStrictEqual(tab.moves.slice(-3), ['ended', 'new', 'playing']);
});

test('a hot-seat game is not handed over again after a reload, and goes on at once', async () => {
  const browser = new Browser();
  const first = await atSecondPlayer(browser, 2);
  first.life.handOver.passTogether();
  first.life.handOver.takeTurn();
  await first.type('4');
  assert.strictEqual(first.state, 'handing', 'player 1 is handed the device');
  stopRun(first.life);
  // Kept as an earlier version kept games, without what the list says of it.
  const key = `three-cities-game-${first.tabGame}`;
  const { players, story, ...index } = JSON.parse(/** @type {string} */ (browser.storage.getItem(key)));
  assert.deepStrictEqual([players, story], [2, 'Player 2, turn 1 of 2: bought nothing.']);
  browser.storage.setItem(key, JSON.stringify(index));
  const again = await begin(browser.tab({ tabGame: first.tabGame }));
  assert.deepStrictEqual(again.shown.latest, ['What do you want to do: ', false], 'nothing replayed is new');
  // Never drawn as played here on the way.
  assert.deepStrictEqual(again.moves, ['resuming', 'handing']);
  assert.strictEqual(again.life.together, true);
  // What the list says of the game is read again from its last turns.
  const kept = again.store.read(/** @type {string} */ (again.tabGame));
  assert.deepStrictEqual([kept?.players, kept?.story, kept?.heading],
                         [2, 'Player 2, turn 1 of 2: bought nothing.', 'Turn 2 of 2 for player 1.']);
  assert.deepStrictEqual(again.offers.at(-1), [1, 'together']);
});

test('kept games are offered; one is resumed, one deleted, and an empty one let go', async () => {
  const browser = new Browser();
  const first = await atSecondPlayer(browser);
  const id = /** @type {string} */ (first.tabGame);
  stopRun(first.life);
  const empty = new Journal(first.store, BUILD, '00000000000000aa');
  empty.begin();
  empty.save();
  const other = new Journal(first.store, BUILD, '00000000000000bb');
  other.add('1\n');
  other.save();
  const tab = await begin(browser.tab());
  assert.strictEqual(tab.state, 'offering');
  assert.deepStrictEqual(tab.entries?.map(({ game }) => game.id).sort(), ['00000000000000bb', id].sort());
  await tab.life.remove('00000000000000bb');
  await settled();
  assert.deepStrictEqual(tab.entries?.map(({ game }) => game.id), [id]);
  await tab.life.resume({ game: /** @type {any} */ (tab.store.read(id)), thisTab: false });
  await settled();
  assert.deepStrictEqual(tab.moves.slice(-2), ['resuming', 'handing']);
  assert.strictEqual(tab.life.reader?.heading, 'Turn 1 of 1 for player 2.');
});

test('a kept game open in another tab is neither resumed nor deleted', async () => {
  const browser = new Browser();
  const playing = await atSecondPlayer(browser);
  const id = /** @type {string} */ (playing.tabGame);
  const tab = await begin(browser.tab());
  assert.deepStrictEqual(tab.entries?.map(({ kind }) => kind), ['held']);
  await tab.life.resume({ game: /** @type {any} */ (tab.store.read(id)), thisTab: false });
  await tab.life.remove(id);
  await settled();
  assert.deepStrictEqual(tab.notes, ['That game is open in another tab.',
                                     'That game is open in another tab, so it was not deleted.']);
  assert.strictEqual(tab.state, 'offering');
  assert.notStrictEqual(tab.store.read(id), null);
});

test('a game sent by link waits, also after a reload, until played here anyway', async () => {
  const browser = new Browser();
  const tab = await atSecondPlayer(browser);
  await tab.link();
  tab.life.handOver.linkSent();
  assert.strictEqual(tab.state, 'sent');
  assert.strictEqual(tab.seat, 1, 'the sender\'s device is player 1\'s seat');
  assert.deepStrictEqual([tab.status, tab.statusKind], ['Sent to Player 2: waiting for their turn. To play it ' +
                                                        'on this device instead, choose Play it here anyway.', 'sent']);
  tab.life.send('4\n');
  await settled();
  assert.strictEqual(tab.life.reader?.heading, 'Turn 1 of 1 for player 2.', 'no key is taken');
  stopRun(tab.life);
  const again = await begin(browser.tab({ tabGame: tab.tabGame }));
  assert.deepStrictEqual(again.moves, ['resuming', 'sent']);
  assert.ok(again.offers.some(([what, player]) => what === 'waiting' && player === 2));
  assert.deepStrictEqual([again.seat, again.shown.board, again.status, again.statusKind],
                         [1, [1, '$1'], tab.status, 'sent'], 'after a reload too, the sender\'s seat');
  again.life.handOver.playHere();
  assert.strictEqual(again.state, 'playing');
  await again.type('4');
  assert.strictEqual(again.life.reader?.heading, 'Turn 1 of 1 for player 2.',
                     'the last turn\'s pause follows');
  assert.strictEqual(again.state, 'playing');
});

test('a copy that played a sent turn here keeps that, and says so with its next offer', async () => {
  const tab = await begin(new Browser().tab());
  await tab.type('1', '3', '1', '4');
  tab.life.handOver.linkSent();
  tab.life.handOver.playHere();
  assert.strictEqual(tab.store.index(/** @type {string} */ (tab.tabGame))?.guest, 2);
  await tab.type('4');
  assert.deepStrictEqual([tab.state, tab.snapshot.offer.to, tab.snapshot.offer.guest], ['handing', 3, 2]);
});

test('a link brings its game to its player\'s turn on another device, which is their seat', async () => {
  const sender = await atSecondPlayer(new Browser(), 2);
  const fragment = await sender.link();
  sender.life.handOver.linkSent();
  const phone = await begin(new Browser().tab({ fragment }));
  assert.deepStrictEqual(phone.moves, ['opening', 'arrived']);
  assert.strictEqual(phone.fragment, '', 'the link leaves the address');
  assert.strictEqual(phone.browser.clock.pending(), 0, 'the link\'s patience ends with its replay');
  assert.deepStrictEqual(phone.notes, ['This game came by link. Player 2, it is your turn (turn 1 of 2).']);
  assert.strictEqual(phone.seat, 2);
  assert.strictEqual(phone.life.together, false);
  const kept = phone.store.read(/** @type {string} */ (phone.tabGame));
  assert.deepStrictEqual([kept?.seat, kept?.answers], [2, 4]);
  assert.deepStrictEqual(phone.shown.told, ['Player 1, turn 1 of 2: bought nothing.']);
  assert.deepStrictEqual(phone.shown.latest, [`Turn 1 of 2 for player 2.${TURN_MENU}`, false],
                         'what is new starts at the turn the link brought');
  await phone.type('4');
  assert.strictEqual(phone.state, 'handing', 'player 1 plays next, elsewhere');
  assert.deepStrictEqual(phone.notes, [], 'the notice goes with the turn');
  assert.deepStrictEqual([phone.shown.told, phone.offers.at(-1), phone.shown.board],
                         [[], [1, 'apart'], [2, '$2']], 'the phone\'s player is told nothing new');
  // Passed this once, player 1 plays here, and sees their own cities.
  phone.life.handOver.passOnce();
  assert.deepStrictEqual(phone.offers.at(-1), [1, 'together']);
  phone.life.handOver.takeTurn();
  assert.deepStrictEqual([phone.state, phone.shown.board], ['playing', [1, '$1']]);
  assert.deepStrictEqual([phone.shown.told, phone.snapshot.guest], [[], 1], 'nothing told to another seat\'s player');
});

// [what, the link (its fragment) made from the sender's game, the games
// the receiving browser keeps, the notice, the state the receiving tab is
// left in]
/** @type {[string, (sender: Tab) => Promise<string>, (browser: Browser, id: string) => void,
 *   string | RegExp, string][]} */
const REFUSED = [
  ['damaged', async (sender) => (await sender.link()).replace(/answers=../, 'answers=AA'), () => {},
   LINK_TEXTS.damaged, 'playing'],
  ['of a build this browser no longer has',
   async (sender) => (await sender.link()).replace(`build=${BUILD}`, 'build=C'), () => {},
   LINK_TEXTS.foreign, 'playing'],
  ['whose answers do not reach its turn', async (sender) => {
    const game = /** @type {NonNullable<ReturnType<GameLife['linkGame']>>} */ (sender.life.linkGame());
    const link = /** @type {string} */ (await makeLink(PAGE, { ...game, lines: game.lines.slice(0, -1) }));
    return link.slice(link.indexOf('#'));
  }, () => {}, LINK_TEXTS.refused(2), 'playing'],
  ['older than the game kept here', (sender) => sender.link(), (browser, id) => {
    const journal = new Journal(gameStore(browser.storage), BUILD, id);
    for (const line of ['1\n', '2\n', '1\n', '4\n', '4\n']) journal.add(line);
    journal.save();
  }, 'This link is older than the game you hold (before the first turn, 5 moves), so it was not opened: ' +
     'the game kept here goes on from where it stands.', 'offering'],
  ['older than the game kept here, which has ended', (sender) => sender.link(), (browser, id) => {
    const journal = new Journal(gameStore(browser.storage), BUILD, id);
    for (const line of ['1\n', '2\n', '1\n', '4\n', '4\n', '\n']) journal.add(line);
    journal.describe('', { finished: true });
    journal.save();
  }, 'This link is older than the game you hold (ended, 6 moves), so it was not opened: ' +
     'the game kept here goes on from where it stands.', 'offering'],
  ['of the end, whose answers do not finish the game', async (sender) => {
    const game = /** @type {NonNullable<ReturnType<GameLife['linkGame']>>} */ (sender.life.linkGame());
    const link = /** @type {string} */ (await makeLink(PAGE, { ...game, turn: [0, 0, 0] }));
    return link.slice(link.indexOf('#'));
  }, () => {}, 'The answers in this game link do not finish the game, so it was not opened.', 'playing'],
];
for (const [what, make, holds, notice, after] of REFUSED) {
  test(`a link ${what} is refused with a word, and leaves the address`, async () => {
    const sender = await atSecondPlayer();
    const fragment = await make(sender);
    const browser = new Browser();
    holds(browser, /** @type {string} */ (sender.tabGame));
    const tab = await begin(browser.tab({ fragment }));
    assert.strictEqual(tab.fragment, '');
    assert.ok(tab.notes.some((text) => (typeof notice === 'string' ? text === notice : notice.test(text))),
              tab.notes.join('\n'));
    assert.strictEqual(tab.state, after);
  });
}

test('a link whose replay outlasts its patience is given up with a word, and a new game begins', async () => {
  const sender = await atSecondPlayer();
  const fragment = await sender.link();
  const browser = new Browser({ slow: true });
  const tab = browser.tab({ fragment });
  tab.life.begin();
  await until(() => tab.state === 'opening');
  assert.deepStrictEqual([tab.status, tab.statusKind],
                         ['Opening the game from its link: 4 answers to replay.', 'running']);
  browser.clock.advance(59999);
  await settled();
  assert.deepStrictEqual([tab.state, tab.notes], ['opening', []]);
  browser.clock.advance(1);
  await until(() => tab.state === 'playing');
  // Without kept games, the new game begins at once.
  assert.deepStrictEqual(tab.moves, ['opening', 'new', 'playing']);
  assert.deepStrictEqual([tab.notes, tab.fragment], [[LINK_TEXTS.slow], '']);
  assert.deepStrictEqual(tab.store.list(), [], 'nothing of the link is kept');
});

test('a link where links do not work is refused', async () => {
  const fragment = await (await atSecondPlayer()).link();
  const tab = await begin(new Browser().tab({ fragment, links: false }));
  assert.deepStrictEqual([tab.notes, tab.state], [[LINK_TEXTS.unable], 'playing']);
});

test('a link of an earlier build goes to that build\'s page, where the browser keeps it', async () => {
  const fragment = (await (await atSecondPlayer()).link()).replace(`build=${BUILD}`, 'build=A');
  const browser = new Browser();
  browser.caches.A = 'three-cities-a';
  const tab = await begin(browser.tab({ fragment }));
  assert.deepStrictEqual([tab.movedTo, tab.moves], ['three-cities-a', []]);
  // That build's page, where the link does not open either, sends it nowhere.
  const there = await begin(browser.tab({ fragment, openedFrom: 'three-cities-a' }));
  assert.deepStrictEqual([there.movedTo, there.notes, there.state], [null, [LINK_TEXTS.foreign], 'playing']);
});

test('a link that parts from the game kept here opens as a game of its own', async () => {
  const browser = new Browser();
  const tab = await atSecondPlayer(browser, 2);
  const id = /** @type {string} */ (tab.tabGame);
  const fragment = await tab.link();
  const other = new Browser();
  const phone = await begin(other.tab({ fragment }));
  await phone.type('4');
  // The kept game goes on another way here, and the phone's link comes back.
  tab.life.handOver.passOnce();
  tab.life.handOver.takeTurn();
  await tab.type('1');
  await linkArrives(tab, await phone.link());
  assert.ok(tab.notes.includes('This game went two ways: the link\'s answers and those of the game kept here ' +
    '(Turn 2 of 2 for player 1, 5 moves) part. The link opens as a game of its own; the other stays in the list.'),
            tab.notes.join('\n'));
  assert.notStrictEqual(tab.tabGame, id, 'kept apart');
  assert.strictEqual(tab.store.read(/** @type {string} */ (tab.tabGame))?.origin, id);
  assert.strictEqual(tab.state, 'arrived');
  // The game kept apart is no longer held here, so another tab may resume it.
  assert.deepStrictEqual([...browser.holders.keys()], [tab.tabGame]);
});

test('a link into the tab that plays its game takes the game further there', async () => {
  const browser = new Browser();
  const tab = await atSecondPlayer(browser, 2);
  const id = tab.tabGame;
  const fragment = await tab.link();
  tab.life.handOver.linkSent();
  const phone = await begin(new Browser().tab({ fragment }));
  await phone.type('4');
  await linkArrives(tab, await phone.link());
  assert.deepStrictEqual(tab.moves.slice(-2), ['opening', 'arrived']);
  assert.strictEqual(tab.tabGame, id);
  assert.strictEqual(tab.store.read(/** @type {string} */ (id))?.answers, 5);
  assert.strictEqual(tab.life.reader?.heading, 'Turn 2 of 2 for player 1.');
  assert.deepStrictEqual([...browser.holders.keys()], [id], 'held throughout');
});

test('a link that takes a game further in another tab stops it there', async () => {
  const browser = new Browser();
  const tab = await atSecondPlayer(browser, 2);
  const fragment = await tab.link();
  const phone = await begin(new Browser().tab({ fragment }));
  await phone.type('4');
  const other = await begin(browser.tab({ fragment: await phone.link() }));
  assert.deepStrictEqual([other.state, other.shown.reported], ['arrived', [true]]);
  await until(() => tab.state === 'offering');
  assert.deepStrictEqual(tab.moves.slice(-2), ['elsewhere', 'offering']);
  assert.ok(tab.notes.includes('A link took this game further in another tab, where it is played now.'));
  // The tab that was stopped writes nothing more to the game.
  tab.life.send('4\n');
  await settled();
  assert.strictEqual(tab.store.read(/** @type {string} */ (other.tabGame))?.answers, 5);
});

test('a tab that hears its game was taken stops playing it', async () => {
  const browser = new Browser({ locks: false });
  const tab = await atSecondPlayer(browser);
  assert.deepStrictEqual(tab.notes, ['This browser cannot keep two tabs from playing one game at once: play ' +
                                     'each game in one tab only.']);
  const id = /** @type {string} */ (tab.tabGame);
  const journal = new Journal(tab.store, BUILD, id);
  journal.begin(tab.store.read(id));
  await until(() => tab.state === 'offering');
  assert.ok(tab.moves.includes('elsewhere'));
  assert.ok(tab.notes.includes('Another tab took this game and plays it now, so this tab stopped playing it.'));
});

test('a new game makes room by letting the oldest kept game go, once the player agrees', async () => {
  for (const agree of [true, false]) {
    const browser = new Browser();
    const setUp = browser.tab();
    for (let i = 0; i < MAX_GAMES; i++) {
      const journal = new Journal(setUp.store, BUILD, `${i}`.padStart(16, '0'));
      journal.add('1\n');
      journal.save();
    }
    const tab = await begin(browser.tab({ ask: agree }));
    assert.strictEqual(tab.state, 'offering');
    tab.life.startAnew();
    await settled();
    const oldest = 'before the first turn, 1 move';
    assert.deepStrictEqual(tab.asked, [`To make room for this game, the kept game played least recently (${oldest}) ` +
      'should go, and its answers are kept nowhere else. If you keep that game and the storage holds no more, ' +
      'this one is played without being kept.']);
    assert.strictEqual(tab.store.list().length, agree ? MAX_GAMES - 1 : MAX_GAMES);
    assert.deepStrictEqual(tab.notes, agree
      ? [`To make room, the kept game played least recently (${oldest}) was let go.`] : []);
  }
});

test('the views are shown the question, the turn, the board, the latest lines and the end', async () => {
  const tab = await begin(new Browser().tab());
  const { shown } = tab;
  assert.deepStrictEqual(shown.written.slice(0, 2), ['\x1bc', '\x1b[?45h'], 'a fresh terminal');
  assert.deepStrictEqual([shown.question.kind, shown.latest, shown.reported.at(-1)],
                         ['menu', [`Welcome!\n\n${MAIN_MENU}`, false], true]);
  assert.deepStrictEqual(shown.focused, ['terminal']);
  assert.deepStrictEqual([tab.life.linkGame(), tab.life.betweenGames(), [...tab.browser.holders.keys()]],
                         [null, true, [tab.tabGame]], 'nothing to link or lose yet, and the game held');
  await tab.type('1', '2', '1');
  assert.deepStrictEqual([shown.turn, shown.board, tab.statusKind],
                         [{ turn: [1, 1, 1], over: false }, [1, '$1'], 'waiting']);
  assert.match(shown.latest[0], /^Turn 1 of 1 for player 1\.\n/);
  await tab.type('4');
  tab.life.handOver.passTogether();
  tab.life.handOver.takeTurn();
  assert.deepStrictEqual(shown.focused, ['terminal', 'terminal'], 'back to the terminal');
  await tab.type('4');
  assert.deepStrictEqual([shown.question.kind, tab.status],
                         ['pause', 'The last turn is over. Press Enter to end the game.']);
  await tab.type('');
  assert.deepStrictEqual(shown.turn, { turn: null, over: true });
  await tab.type('2');
  assert.deepStrictEqual([shown.question, shown.turn, shown.latest[1], shown.reported.at(-1)],
                         [{ kind: 'ended' }, { turn: null, over: false }, true, false]);
  assert.deepStrictEqual([...tab.browser.holders.keys()], [], 'an ended game is held no more');
});

test('on a touch screen a choice outside the answers gives the focus to the answer buttons', async () => {
  const touch = await begin(new Browser().tab({ touch: true }));
  await touch.type('1', '2', '1', '4');
  touch.life.handOver.passTogether();
  touch.life.handOver.takeTurn();
  assert.deepStrictEqual(touch.shown.focused, ['panel']);
});

test('each player is told what the others did since their last turn', async () => {
  const browser = new Browser();
  const tab = await atSecondPlayer(browser, 2);
  const fragment = await tab.link();
  tab.life.handOver.passTogether();
  assert.deepStrictEqual(tab.shown.told, ['Player 1, turn 1 of 2: bought nothing.'], 'in hot seat');
  tab.life.handOver.takeTurn();
  await tab.type('4');
  assert.deepStrictEqual(tab.shown.told, ['Player 2, turn 1 of 2: bought nothing.']);
  tab.life.handOver.takeTurn();
  await tab.type('1');
  assert.deepStrictEqual(tab.shown.told, ['Player 1, turn 2 of 2: bought nothing.']);
  const phone = await begin(new Browser().tab({ fragment }));
  assert.deepStrictEqual(phone.shown.told, ['Player 1, turn 1 of 2: bought nothing.'], 'by link');
  assert.deepStrictEqual([phone.status, phone.statusKind],
                         ['Waiting for your input: type an answer and press Enter (Ctrl-D ends the input).', 'waiting']);
});

test('what the others did can be read again until the turn is over, also after a reload within it', async () => {
  const browser = new Browser();
  const first = await atSecondPlayer(browser, 2);
  first.life.handOver.passTogether();
  first.life.handOver.takeTurn();
  const told = ['Player 1, turn 1 of 2: bought nothing.'];
  assert.deepStrictEqual([first.shown.told, first.snapshot.storyOpen], [told, true]);
  await first.type('9');
  assert.deepStrictEqual([first.shown.told, first.snapshot.storyOpen], [told, false], 'closed, to open again');
  stopRun(first.life);
  const again = await begin(browser.tab({ tabGame: first.tabGame }));
  assert.deepStrictEqual([again.state, again.shown.told, again.snapshot.storyOpen], ['playing', told, true]);
  await again.type('4');
  assert.deepStrictEqual(again.shown.told, ['Player 2, turn 1 of 2: bought nothing.'], 'the next player\'s');
});

test('a purchase withdrawn is said so in the page\'s own words, until the next answer', async () => {
  const tab = await begin(new Browser().tab());
  await tab.type('1', '1', '1', '8', 'no');
  assert.strictEqual(tab.status, `${STATUS_TEXTS.withdrawn} ${RUN_TEXTS.keys.waiting}`);
  await tab.type('8', 'true');
  assert.strictEqual(tab.status, RUN_TEXTS.keys.waiting, 'a purchase made is no withdrawal');
  await tab.type('8', 'yes');
  assert.strictEqual(tab.status, `${STATUS_TEXTS.withdrawn} ${RUN_TEXTS.keys.waiting}`, 'any other word withdraws');
  await tab.type('9');
  assert.strictEqual(tab.status, RUN_TEXTS.keys.waiting);
});

test('a game that is no longer kept says why, and plays on', async () => {
  // Deleted in another tab.
  const deleted = await atSecondPlayer();
  deleted.store.remove(/** @type {string} */ (deleted.tabGame));
  deleted.life.handOver.passOnce();
  deleted.life.handOver.takeTurn();
  await deleted.type('4');
  assert.deepStrictEqual(deleted.notes, ['This game was deleted in another tab, or with the site\'s data, so it ' +
    'is no longer kept: it plays on here, and a reload will not bring it back.']);
  // Grown past what a kept game may hold.
  const long = await begin(new Browser().tab());
  await long.type('1', '2', '1', `${'9'.repeat(200000)}`);
  assert.deepStrictEqual(long.notes, ['This game has grown longer than a kept game can be, so what comes now ' +
    'is not kept: a reload brings it back only as far as it was kept.']);
  assert.strictEqual(long.life.linkGame()?.lines.length, 4, 'its answers are kept for a link');
  // A storage too small for it.
  const full = await begin(new Browser({ storage: fakeStorage({ quota: 60 }) }).tab());
  await full.type('1', '2', '1');
  assert.deepStrictEqual(full.notes, ['The browser\'s storage is full, so this game is no longer kept: a reload ' +
    'brings it back only as far as it was kept. Deleting kept games you no longer need makes room; ' +
    'Save the dialogue keeps its answers meanwhile.']);
  assert.strictEqual(full.state, 'playing');
});

test('while a sent game waits, the board shows this device\'s player; played here, the player whose turn it is', async () => {
  const tab = await atSecondPlayer();
  tab.life.handOver.linkSent();
  assert.deepStrictEqual(tab.shown.board, [1, '$1']);
  tab.life.handOver.playHere();
  assert.deepStrictEqual(tab.shown.board, [2, '$2']);
});

test('keys and pastes reach the run only while the game is played here', async () => {
  const tab = await atSecondPlayer();
  assert.strictEqual(tab.life.betweenGames(), false);
  // At the hand-over a paste is taken, and dropped.
  assert.strictEqual(tab.life.paste('4\n'), true);
  await settled();
  assert.strictEqual(tab.life.reader?.heading, 'Turn 1 of 1 for player 2.');
  tab.life.handOver.passOnce();
  tab.life.handOver.takeTurn();
  assert.strictEqual(tab.life.paste('4\n'), true);
  await until(() => tab.run?.state !== 'running');
  assert.strictEqual(tab.shown.question.kind, 'pause', 'the paste ended the turn');
  await tab.type('', '2');
  assert.deepStrictEqual([tab.state, tab.life.betweenGames()], ['ended', true]);
  // After the end, a pasted line end starts a new game.
  assert.strictEqual(tab.life.paste('\n'), true);
  await until(() => tab.state === 'playing');
  assert.deepStrictEqual(tab.moves.slice(-2), ['new', 'playing']);
  stopRun(tab.life);
  assert.strictEqual(tab.life.paste('1\n'), false, 'no run to take it');
});

test('the kept games asked for during a game: the run stops, and the game is offered first', async () => {
  const browser = new Browser();
  keepOneGame(browser);
  const tab = await begin(browser.tab());
  tab.life.startAnew();
  await settled();
  await tab.type('1', '2', '1');
  assert.match(/** @type {string} */ (tab.life.dialogueText()), /Turn 1 of 1 for player 1\./);
  tab.life.otherGames();
  await until(() => tab.state === 'offering');
  assert.deepStrictEqual(tab.entries?.map(({ game, thisTab }) => [game.id === tab.tabGame, thisTab]),
                         [[true, true], [false, false]]);
  assert.strictEqual(tab.run, null);
  assert.strictEqual(tab.shown.dialogue, '\n', 'the text view as empty as the terminal');
  assert.deepStrictEqual(tab.shown.board, [null, null]);
  tab.life.otherGames();
  assert.strictEqual(tab.state, 'offering', 'asked again, nothing changes');
});

test('a game played apart offers its end to every player, whose link tells each what came after their turn', async () => {
  const sender = await atSecondPlayer();
  const fragment = await sender.link();
  sender.life.handOver.linkSent();
  const phone = await begin(new Browser().tab({ fragment }));
  await phone.type('4');
  assert.deepStrictEqual(phone.notes, [], 'the turn\'s notice goes at the pause after it');
  assert.strictEqual(phone.offers.at(-1)[0], null, 'not before the finals are shown');
  await phone.type('');
  assert.deepStrictEqual(phone.offers.at(-1), ['all', 'apart']);
  assert.deepStrictEqual(phone.life.linkGame()?.turn, [0, 0, 0]);
  const end = await phone.link();
  phone.life.handOver.linkSent();
  // The sender's device, player 1's seat, hears what player 2 did.
  sender.fragment = end;
  sender.life.linkArrived();
  await until(() => sender.state === 'arrived');
  assert.deepStrictEqual(sender.notes.slice(-1), ['This game came by link: it has ended. Every player\'s ' +
                                                  'final cities are below the game.']);
  assert.deepStrictEqual(sender.shown.told, ['Player 2, turn 1 of 1: bought nothing.']);
  assert.strictEqual(sender.store.index(/** @type {string} */ (sender.tabGame))?.seat, 1);
  // A reload of the end that came by link tells it again, and offers no end to send.
  stopRun(sender.life);
  const again = await begin(sender.browser.tab({ tabGame: sender.tabGame }));
  assert.deepStrictEqual([again.shown.told, again.offers.some(([to]) => to === 'all')],
                         [['Player 2, turn 1 of 1: bought nothing.'], false]);
  // A device that did not hold the game is given no seat by the end.
  const fresh = await begin(new Browser().tab({ fragment: end }));
  assert.deepStrictEqual([fresh.state, fresh.store.index(/** @type {string} */ (fresh.tabGame))?.seat ?? null], ['arrived', null]);
  // Its notice goes with the game.
  assert.deepStrictEqual(fresh.notes, [NOTICES.linkEnded]);
  await fresh.type('2');
  assert.deepStrictEqual([fresh.state, fresh.notes], ['ended', []]);
});

test('a link that parts from the game kept here goes on, when opened again, in the game its first opening made', async () => {
  const tab = await atSecondPlayer(new Browser(), 2);
  const fragment = await tab.link();
  const phone = await begin(new Browser().tab({ fragment }));
  await phone.type('4');
  tab.life.handOver.passOnce();
  tab.life.handOver.takeTurn();
  await tab.type('1');
  const back = await phone.link();
  await linkArrives(tab, back);
  const fork = tab.tabGame;
  // Opened again in a new tab of the same browser, the link finds its fork.
  const again = await begin(tab.browser.tab({ fragment: back }));
  assert.strictEqual(again.tabGame, fork);
  assert.ok(!again.notes.some((text) => text.startsWith('This game went two ways')), again.notes.join('\n'));
});

// What a tab shows and holds, to tell whether an action changed anything.
/** @param {Tab} tab */
function looks(tab) {
  return JSON.stringify([tab.state, tab.moves, tab.offers, tab.status, tab.statusKind, tab.notes, tab.shown,
    tab.tabGame, [...tab.browser.holders.keys()], tab.life.reader?.heading, tab.life.dialogueText()]);
}

// [the moment, how a tab comes to it, the actions that do nothing there]
/** @type {[string, () => Promise<Tab>, [string, (life: GameLife) => unknown][]][]} */
const OUT_OF_MOMENT = [
  ['kept games offered', async () => {
    const browser = new Browser();
    keepOneGame(browser);
    return begin(browser.tab());
  }, [['passOnce', (life) => life.handOver.passOnce()], ['takeTurn', (life) => life.handOver.takeTurn()],
      ['playHere', (life) => life.handOver.playHere()], ['linkSent', (life) => life.handOver.linkSent()],
      ['otherGames', (life) => life.otherGames()], ['send', (life) => life.send('\n')]]],
  ['a player\'s turn', async () => {
    const tab = await begin(new Browser().tab());
    await tab.type('1', '2', '1');
    return tab;
  }, [['passOnce', (life) => life.handOver.passOnce()], ['takeTurn', (life) => life.handOver.takeTurn()],
      ['playHere', (life) => life.handOver.playHere()], ['startAnew', (life) => life.startAnew()],
      ['resume', (life) => life.resume({ game: /** @type {any} */ ({ id: '00000000000000cc', lines: [] }),
                                         thisTab: false })]]],
  ['a hand-over', () => atSecondPlayer(), [['playHere', (life) => life.handOver.playHere()],
    ['startAnew', (life) => life.startAnew()], ['send', (life) => life.send('4\n')],
    ['paste', (life) => life.paste('4\n')]]],
  ['a game sent', async () => {
    const tab = await atSecondPlayer();
    tab.life.handOver.linkSent();
    return tab;
  }, [['passOnce', (life) => life.handOver.passOnce()], ['takeTurn', (life) => life.handOver.takeTurn()],
      ['startAnew', (life) => life.startAnew()], ['linkSent', (life) => life.handOver.linkSent()],
      ['send', (life) => life.send('4\n')], ['paste', (life) => life.paste('4\n')]]],
  ['a game ended', async () => {
    const tab = await begin(new Browser().tab());
    await tab.type('2');
    return tab;
  }, [['passOnce', (life) => life.handOver.passOnce()], ['takeTurn', (life) => life.handOver.takeTurn()],
      ['playHere', (life) => life.handOver.playHere()], ['startAnew', (life) => life.startAnew()],
      ['linkSent', (life) => life.handOver.linkSent()], ['a key', (life) => life.send('x')],
      ['a paste without a line end', (life) => life.paste('x')]]],
];
test('an action out of its moment changes nothing', async (t) => {
  for (const [moment, reach, actions] of OUT_OF_MOMENT) {
    await t.test(moment, async () => {
      const tab = await reach();
      const before = looks(tab);
      for (const [what, act] of actions) {
        act(tab.life);
        await settled();
        assert.strictEqual(looks(tab), before, `${what} at ${moment}`);
      }
    });
  }
});

test('a run whose input ends at the last turn\'s pause says it has ended', async () => {
  const tab = await begin(new Browser().tab());
  await tab.type('1', '1', '1', '4');
  assert.strictEqual(tab.status, RUN_TEXTS.keys.pause);
  tab.fake.take(null, true);
  tab.fake.settle();
  await settled();
  assert.deepStrictEqual([tab.state, tab.status], ['ended', RUN_TEXTS.keys.ended]);
});

test('a program that cannot be loaded fails its game, and leaves a link in the address for a reload', async () => {
  const game = await begin(new Browser({ fails: true }).tab());
  assert.deepStrictEqual([game.moves, game.status, game.statusKind],
                         [['new', 'failed'], 'the program could not be loaded', 'error']);
  const fragment = await (await atSecondPlayer()).link();
  const link = await begin(new Browser({ fails: true }).tab({ fragment }));
  assert.deepStrictEqual([link.moves, link.fragment, link.notes], [['opening', 'failed'], fragment, []]);
});

test('a game kept by an earlier version is resumed as a game of its own, and its old record goes', async () => {
  const browser = new Browser();
  browser.storage.setItem('three-cities-journal', JSON.stringify({ build: BUILD, chunks: 1 }));
  browser.storage.setItem('three-cities-journal-0', JSON.stringify(['1\n', '2\n', '1\n']));
  const tab = await begin(browser.tab());
  assert.strictEqual(tab.state, 'offering');
  await tab.life.resume({ game: /** @type {any} */ (tab.store.read('legacy')), thisTab: false });
  await settled();
  const id = /** @type {string} */ (tab.tabGame);
  assert.match(id, /^[0-9a-f]{16}$/);
  assert.deepStrictEqual([tab.store.read('legacy'), tab.store.read(id)?.lines, tab.state],
                         [null, ['1\n', '2\n', '1\n'], 'playing']);
  assert.deepStrictEqual([...browser.holders.keys()], [id], 'held by the tab that plays it, under its new id');
});

test('a reload goes on at once only with the tab\'s own game, sound and of this build', async (t) => {
  // [what, how the tab's game is kept, whether it goes on]
  /** @type {[string, (storage: any, id: string) => void, boolean][]} */
  const CASES = [
    ['as it was', () => {}, true],
    ['of another build', (storage, id) => {
      const key = `three-cities-game-${id}`;
      storage.setItem(key, JSON.stringify({ ...JSON.parse(storage.getItem(key)), build: 'A' }));
    }, false],
    ['damaged', (storage, id) => storage.removeItem(`three-cities-game-${id}-0`), false],
  ];
  for (const [what, keep, goesOn] of CASES) {
    await t.test(what, async () => {
      const browser = new Browser();
      const first = await atSecondPlayer(browser);
      const id = /** @type {string} */ (first.tabGame);
      stopRun(first.life);
      keep(browser.storage, id);
      const again = await begin(browser.tab({ tabGame: id }));
      assert.strictEqual(again.state, goesOn ? 'handing' : 'offering');
    });
  }
});

test('what a kept game says of itself follows each turn to the end', async () => {
  const tab = await begin(new Browser().tab());
  await tab.type('1', '3', '1');
  const kept = () => {
    const game = tab.store.read(/** @type {string} */ (tab.tabGame));
    return [game?.heading, game?.players, game?.story, game?.finished];
  };
  assert.deepStrictEqual(kept(), ['Turn 1 of 1 for player 1.', 3, undefined, undefined]);
  for (const player of [2, 3]) {
    await tab.type('4');
    tab.life.handOver.passTogether();
    tab.life.handOver.takeTurn();
    assert.deepStrictEqual(kept(), [`Turn 1 of 1 for player ${player}.`, 3,
                                    `Player ${player - 1}, turn 1 of 1: bought nothing.`, undefined]);
  }
  await tab.type('4', '');
  assert.deepStrictEqual(kept(), ['', 3, 'Player 3, turn 1 of 1: bought nothing.', true]);
  assert.strictEqual(tab.offers.at(-1)[0], null, 'a game played in one place offers its end to no one');
});

test('where links do not work, a game played apart is offered to pass, and its end to no one', async () => {
  const browser = new Browser();
  const first = await atSecondPlayer(browser);
  await first.link();
  first.life.handOver.linkSent();
  stopRun(first.life);
  const tab = await begin(new Tab(browser, { tabGame: first.tabGame, links: false }));
  assert.strictEqual(tab.state, 'sent');
  tab.life.handOver.playHere();
  await tab.type('4');
  assert.strictEqual(tab.offers.at(-1)[0], null);
  await tab.type('');
  assert.deepStrictEqual([tab.life.together, tab.offers.at(-1)], [false, [null, 'together']]);
});

test('a long game kept without what the list says of it finds that again in its last turns', async () => {
  const browser = new Browser();
  const first = await begin(browser.tab());
  await first.type('1', '3', '2', '4');
  for (let turn = 0; turn < 3; turn++) {
    first.life.handOver.passTogether();
    first.life.handOver.takeTurn();
    await first.type('4');
  }
  assert.strictEqual(first.life.reader?.heading, 'Turn 2 of 2 for player 2.');
  stopRun(first.life);
  const key = `three-cities-game-${first.tabGame}`;
  const { players, story, ...index } = JSON.parse(/** @type {string} */ (browser.storage.getItem(key)));
  browser.storage.setItem(key, JSON.stringify(index));
  const again = await begin(browser.tab({ tabGame: first.tabGame }));
  const kept = again.store.read(/** @type {string} */ (again.tabGame));
  assert.deepStrictEqual([kept?.players, kept?.story], [players, story]);
  assert.deepStrictEqual([players, story], [3, 'Player 1, turn 2 of 2: bought nothing.']);
});

test('what a run that was replaced reports changes nothing', async () => {
  const tab = await begin(new Browser().tab());
  const old = tab.fake;
  // Two new games at once: only the last one is held.
  tab.life.play();
  tab.life.play();
  await until(() => tab.fake !== old && tab.state === 'playing');
  old.state = 'ended';
  old.report(old);
  assert.deepStrictEqual([tab.state, [...tab.browser.holders.keys()]], ['playing', [tab.tabGame]]);
});

test('each wait asks the run anew for the board, and its question is a new one', async () => {
  const tab = await begin(new Browser().tab());
  await tab.type('1', '1', '2');
  const { fake: run, snapshot: { asked } } = tab;
  assert.strictEqual(run.boardsAsked, 1, 'asked once for the one wait, however often drawn');
  // The turn's first answer asks too, for player 1's cities as it began.
  await tab.type('4');
  assert.deepStrictEqual([run.boardsAsked, tab.snapshot.asked, tab.shown.board], [3, asked + 1, [1, '$1']]);
});

test('a newer build is taken up between games, never while one is played or its link opened', async () => {
  const tab = await begin(new Browser().tab());
  const fresh = tab.life.betweenGames();
  await tab.type('1');
  const played = tab.life.betweenGames();
  const fragment = await (await atSecondPlayer()).link();
  const opening = new Browser({ slow: true }).tab({ fragment });
  opening.life.begin();
  await until(() => opening.state === 'opening');
  const browser = new Browser();
  keepOneGame(browser);
  const offering = await begin(browser.tab());
  assert.deepStrictEqual([fresh, played, opening.life.betweenGames(), offering.life.betweenGames()],
                         [true, false, false, true]);
});

test('a list or a resume that the life has moved on from meanwhile is dropped', async () => {
  const browser = new Browser();
  keepOneGame(browser);
  const listed = await begin(browser.tab());
  void listed.life.offerGames();
  listed.life.startAnew();
  await until(() => listed.state === 'playing');
  assert.strictEqual(listed.entries, null, 'no list over the new game');
  const resumed = await begin(browser.tab());
  void resumed.life.resume(/** @type {any} */ (resumed.entries?.[0]));
  resumed.life.startAnew();
  await until(() => resumed.state === 'playing');
  assert.notStrictEqual(resumed.tabGame, '00000000000000cc');
  assert.ok(!browser.holders.has('00000000000000cc'), 'the lock taken for the resume is let go');
  // Asked for again, the list finds its games gone meanwhile: a new game.
  const gone = await begin(browser.tab());
  void gone.life.offerGames();
  gone.store.remove('00000000000000cc');
  await until(() => gone.state === 'playing');
});

test('a lost lock stops the game it held, but no other, and not once that game has ended', async () => {
  const tab = await atSecondPlayer();
  lostHold(tab.life, '00000000000000ff');
  assert.deepStrictEqual([tab.state, tab.notes], ['handing', []]);
  tab.life.handOver.passOnce();
  tab.life.handOver.takeTurn();
  await tab.type('4', '', '2');
  const id = /** @type {string} */ (tab.tabGame ?? tab.life.journal?.id);
  lostHold(tab.life, id);
  assert.deepStrictEqual([tab.state, tab.notes], ['ended', []]);
  // A resumed game's lock taken by another tab, for a link, stops it here.
  const browser = new Browser();
  keepOneGame(browser);
  const resumed = await begin(browser.tab());
  await resumed.life.resume(/** @type {any} */ (resumed.entries?.[0]));
  await until(() => resumed.state === 'playing');
  /** @type {{ lost(): void }} */ (browser.holders.get('00000000000000cc')).lost();
  await until(() => resumed.state === 'offering');
  assert.deepStrictEqual(resumed.notes, [NOTICES.furtherElsewhere]);
});

test('a link whose lock another tab takes while it opens is given up, and its patience with it', async () => {
  const fragment = await (await atSecondPlayer()).link();
  const browser = new Browser({ slow: true });
  const tab = browser.tab({ fragment });
  tab.life.begin();
  await until(() => tab.state === 'opening');
  browser.clock.advance(30000);
  /** @type {{ lost(): void }} */ (browser.holders.get(/** @type {string} */ (tab.life.journal?.id))).lost();
  await until(() => tab.state === 'playing');
  assert.deepStrictEqual(tab.notes, [NOTICES.linkElsewhere]);
  // A second link opened now has its own minute.
  tab.fragment = fragment;
  tab.life.linkArrived();
  await until(() => tab.state === 'opening');
  browser.clock.advance(30000);
  await settled();
  assert.deepStrictEqual([tab.state, tab.notes], ['opening', [NOTICES.linkElsewhere]]);
});

test('a tab whose save finds its game taken by another writer stops playing it', async () => {
  const tab = await atSecondPlayer();
  const id = /** @type {string} */ (tab.tabGame);
  // Taken without a word between the tabs: the generation kept tells.
  const other = new Journal(gameStore(tab.browser.storage), BUILD, id);
  other.begin(tab.store.read(id));
  other.save();
  tab.life.handOver.passOnce();
  tab.life.handOver.takeTurn();
  await tab.type('4');
  await until(() => tab.state === 'offering');
  assert.deepStrictEqual(tab.notes, [NOTICES.takenElsewhere]);
});

test('a link whose game was played on here while it was replayed is refused', async () => {
  const browser = new Browser();
  const tab = await atSecondPlayer(browser, 2);
  const id = /** @type {string} */ (tab.tabGame);
  const phone = await begin(new Browser().tab({ fragment: await tab.link() }));
  await phone.type('4');
  const back = await phone.link();
  stopRun(tab.life);
  browser.slow = true;
  const again = browser.tab({ fragment: back });
  again.life.begin();
  await until(() => again.state === 'opening');
  const other = new Journal(gameStore(browser.storage), BUILD, id);
  other.begin(tab.store.read(id));
  other.add('1\n');
  other.save();
  again.fake.finish();
  await until(() => again.state !== 'opening');
  assert.ok(again.notes.includes(LINK_TEXTS.playedMeanwhile), again.notes.join('\n'));
  assert.strictEqual(tab.store.read(id)?.answers, 5, 'the game played on stays as it was');
});

test('a new game after one played apart asks again how it is played, at its first change of player', async () => {
  const sender = await atSecondPlayer();
  const fragment = await sender.link();
  sender.life.handOver.linkSent();
  const phone = await begin(new Browser().tab({ fragment }));
  await phone.type('4', '', '1', '2', '1', '4');
  assert.deepStrictEqual([phone.state, phone.offers.at(-1), phone.seat], ['handing', [2, 'ask'], null]);
  assert.strictEqual(phone.life.reader?.heading, 'Turn 1 of 1 for player 2.');
});

test('a link that comes while another is replayed opens once that one is done', async () => {
  const first = await (await atSecondPlayer()).link();
  // Another game, under an id of its own.
  const elsewhere = new Browser();
  elsewhere.ids = 100;
  const second = await (await atSecondPlayer(elsewhere, 2)).link();
  const browser = new Browser({ slow: true });
  const tab = browser.tab({ fragment: first });
  tab.life.begin();
  await until(() => tab.state === 'opening');
  tab.fragment = second;
  tab.life.linkArrived();
  await settled();
  tab.fake.finish();
  await until(() => tab.state === 'opening' && tab.moves.includes('arrived'));
  assert.strictEqual(tab.fragment, second, 'the second link stays in the address while the first is taken');
  tab.fake.finish();
  await until(() => tab.state === 'arrived' && tab.fragment === '');
  assert.deepStrictEqual([tab.moves, tab.store.list().length], [['opening', 'arrived', 'opening', 'arrived'], 2]);
  assert.deepStrictEqual(tab.notes, ['This game came by link. Player 2, it is your turn (turn 1 of 2).']);
});

test('a list of kept games follows what another tab does with them', async () => {
  const browser = new Browser();
  keepOneGame(browser);
  const listing = await begin(browser.tab());
  const drawn = listing.entries;
  listing.life.keptChanged();
  await settled();
  assert.strictEqual(listing.entries, drawn, 'nothing changed: the list stays as drawn');
  const other = await begin(browser.tab());
  await other.life.resume(/** @type {any} */ (other.entries?.[0]));
  await until(() => other.state === 'playing');
  await other.type('2');
  listing.life.keptChanged();
  await settled();
  assert.deepStrictEqual(listing.entries?.map(({ game, kind }) => [game.id, kind, game.answers]),
                         [['00000000000000cc', 'held', 2]]);
  other.store.remove('00000000000000cc');
  stopRun(other.life);
  listing.life.keptChanged();
  await until(() => listing.state === 'playing');
});

test('a seated device that opens the link for another seat waits, until that player says it is theirs', async () => {
  // Three players: player 2's phone plays its turn and sends player 3's link.
  const three = await begin(new Browser().tab());
  await three.type('1', '3', '1', '4');
  const toTwo = await three.link();
  three.life.handOver.linkSent();
  const phone = await begin(new Browser().tab({ fragment: toTwo }));
  await phone.type('4');
  const toThree = await phone.link();
  phone.life.handOver.linkSent();
  await linkArrives(phone, toThree);
  assert.deepStrictEqual([phone.state, phone.seat, phone.shown.told], ['away', 2, []]);
  assert.deepStrictEqual([phone.offers.at(-1), phone.snapshot.offer.mode], [['waiting', 3], 'claim']);
  assert.ok(!phone.notes.some((text) => text.includes('Player 3, it is your turn')), phone.notes.join('\n'));
  phone.life.send('4\n');
  await settled();
  assert.strictEqual(phone.life.reader?.heading, 'Turn 1 of 1 for player 3.', 'no key is taken');
  phone.life.handOver.claimSeat();
  assert.deepStrictEqual([phone.state, phone.seat], ['arrived', 3]);
  assert.strictEqual(phone.store.index(/** @type {string} */ (phone.tabGame))?.seat, 3);
  assert.ok(phone.notes.includes('This game came by link. Player 3, it is your turn (turn 1 of 1).'));
  assert.deepStrictEqual(phone.shown.told, ['Player 1, turn 1 of 1: bought nothing.',
    'Player 2, turn 1 of 1: bought nothing.']);
});

test('the players name themselves at the set-up, until the first turn is answered; the names are kept', async () => {
  const browser = new Browser();
  const tab = await begin(browser.tab());
  await tab.type('1');
  assert.strictEqual(tab.snapshot.naming, null, 'not before the players are counted');
  await tab.type('2');
  assert.deepStrictEqual(tab.snapshot.naming, { players: 2, names: null });
  assert.deepStrictEqual(keepNames(tab.life, ['A\u0007', 'x'.repeat(25)]), [NAME_TEXTS.control, NAME_TEXTS.long]);
  assert.deepStrictEqual(keepNames(tab.life, ['Ana', 'A\u0007']), ['', NAME_TEXTS.control]);
  assert.strictEqual(tab.snapshot.names, null, 'nothing kept of names refused');
  assert.strictEqual(keepNames(tab.life, [' Ana ', '']), null);
  assert.deepStrictEqual(tab.snapshot.names, ['Ana', null]);
  // No name at all is as if none were given.
  assert.strictEqual(keepNames(tab.life, ['', ' ']), null);
  assert.strictEqual(tab.snapshot.names, null);
  keepNames(tab.life, ['Ana', '']);
  assert.deepStrictEqual(tab.snapshot.naming, { players: 2, names: ['Ana', null] });
  await tab.type('2');
  assert.strictEqual(tab.snapshot.naming?.players, 2, 'still at the first turn\'s first question');
  await tab.type('9');
  assert.strictEqual(tab.snapshot.naming, null, 'no more once the first turn is answered');
  // Nor at the next player's first question, handed over or taken.
  await tab.type('1');
  assert.deepStrictEqual([tab.state, tab.snapshot.naming], ['handing', null]);
  const hotSeat = await begin(new Browser().tab());
  await hotSeat.type('1', '2', '2', '1');
  hotSeat.life.handOver.passTogether();
  hotSeat.life.handOver.takeTurn();
  await settled();
  assert.deepStrictEqual([hotSeat.state, hotSeat.snapshot.turn.turn, hotSeat.snapshot.naming],
                         ['playing', [1, 2, 2], null]);
  assert.deepStrictEqual(tab.snapshot.names, ['Ana', null]);
  // The names travel with the game's link.
  const elsewhere = new Browser();
  elsewhere.ids = 100;
  const phone = await begin(elsewhere.tab({ fragment: await tab.link() }));
  assert.deepStrictEqual([phone.state, phone.snapshot.names], ['arrived', ['Ana', null]]);
  const chronicle = /** @type {any} */ (tab.life.game).chronicle.moneyOver(1);
  assert.strictEqual(chronicle.length, 1);
  stopRun(tab.life);
  // A reload keeps the names, and reads the turns again from the answers
  // replayed.
  const again = await begin(browser.tab({ tabGame: tab.tabGame }));
  assert.deepStrictEqual(again.snapshot.names, ['Ana', null]);
  assert.deepStrictEqual(/** @type {any} */ (again.life.game).chronicle.moneyOver(1), chronicle);
  assert.strictEqual(again.snapshot.naming, null);
});

test('a browser that gives the page no storage: said once, and the game is played unkept', async () => {
  const tab = await begin(new Browser({ storage: /** @type {any} */ (null) }).tab());
  assert.deepStrictEqual(tab.notes, [NOTICES.unkept]);
  await tab.type('1', '2', '1');
  assert.deepStrictEqual([tab.state, tab.notes], ['playing', [NOTICES.unkept]]);
  const kept = await begin(new Browser().tab());
  assert.ok(!kept.notes.includes(NOTICES.unkept), 'not where the storage is there');
});
