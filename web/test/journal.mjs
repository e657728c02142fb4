// The kept games under node, with a stand-in for the browser's storage: what
// a later visit finds of each game, games kept apart by their ids, every
// kind of damage reported and nothing that hangs, the bounds, and a storage
// that fills up.
// Usage: node --test test/journal.mjs
import assert from 'assert';
import { test } from 'node:test';
import { Journal } from '../page/core/journal.mjs';
import { MAX_GAMES, MAX_JOURNAL_CHARACTERS, MAX_KEPT_CHARACTERS, charactersIn } from '../page/core/gameStore.mjs';
import { announceTaken, hearTaken, holdGame, lockedGames, pageStorage } from '../page/gameLocks.mjs';
import { fakeStorage, gameStore, newGameId } from './fakes.mjs';

const tick = () => new Promise((resolve) => setTimeout(resolve, 0));

/**
 * @param {import('../page/core/gameStore.mjs').GameStore} store @param {(string | null)[]} lines
 * @param {{ id?: string, build?: string, events?: any }} [options]
 */
async function keptGame(store, lines, { id = newGameId(), build = 'build A', events } = {}) {
  const journal = new Journal(store, build, id, events);
  journal.begin();
  for (const line of lines) journal.add(line);
  await tick();
  return journal;
}

// Two games in one storage stay apart; each is found whole by a later
// visit, with its build; an ended run leaves nothing.
test('Two games in one storage stay apart', async () => {
  const store = gameStore(fakeStorage());
  const a = await keptGame(store, ['1\n', '2\r\n']);
  const b = await keptGame(store, ['1\n', '3\n'], { build: 'build B' });
  a.describe('Turn 1 of 2 for player 1.');
  a.add(null);
  await tick();
  const found = new Map(store.list().map((game) => [game.id, game]));
  assert.deepStrictEqual(found.get(a.id).lines, ['1\n', '2\r\n', null]);
  assert.strictEqual(found.get(a.id).heading, 'Turn 1 of 2 for player 1.');
  assert.strictEqual(found.get(a.id).answers, 2);
  assert.strictEqual(found.get(b.id).build, 'build B');
  assert.deepStrictEqual(found.get(b.id).lines, ['1\n', '3\n']);
  b.end();
  assert.deepStrictEqual(store.list().map((game) => game.id), [a.id]);
});

// A long game spans chunks and comes back whole, and goes on where it was
// resumed, as the same game or as a new one.
test('A long game spans chunks and comes back whole, and goes on where it was resumed, as the same game or as a new one', async () => {
  const store = gameStore(fakeStorage());
  const lines = Array.from({ length: 5000 }, (_, i) => `${i}\n`);
  const journal = await keptGame(store, lines);
  const kept = store.read(journal.id);
  assert.deepStrictEqual(kept.lines, lines);
  for (const id of [journal.id, newGameId()]) {
    const resumed = new Journal(store, 'build A', id);
    resumed.begin(kept);
    resumed.add('more\n');
    await tick();
    assert.deepStrictEqual(store.read(id).lines, [...lines, 'more\n'], id);
    assert.strictEqual(resumed.characters, charactersIn([...lines, 'more\n']), id);
    assert.strictEqual(resumed.facts.started, kept.started, id);
  }
});

// What the list says of each game: when it began and was last played, its
// heading (cut to 80 characters), the one played last first.
test('each kept game\'s dates and heading, the latest first', async () => {
  const storage = fakeStorage();
  const store = gameStore(storage);
  const older = await keptGame(store, ['1\n']);
  await new Promise((resolve) => setTimeout(resolve, 5));
  const newer = new Journal(store, 'build A', newGameId());
  newer.begin();
  newer.describe(`Turn 1 of 2 for player 1.${'x'.repeat(100)}`);
  newer.add('2\n');
  await tick();
  const [first, second] = store.list();
  assert.deepStrictEqual([first.id, second.id], [newer.id, older.id]);
  assert.ok(first.updated > second.updated && second.updated > 0);
  assert.strictEqual(first.started, newer.facts.started);
  assert.strictEqual(first.heading, `Turn 1 of 2 for player 1.${'x'.repeat(55)}`);
  assert.strictEqual(second.heading, '');
  // Dates that are no numbers read as none.
  const index = JSON.parse(storage.getItem(`three-cities-game-${older.id}`));
  storage.setItem(`three-cities-game-${older.id}`,
                  JSON.stringify({ ...index, started: 'soon', updated: null, heading: 7 }));
  const odd = store.read(older.id);
  assert.deepStrictEqual([odd.started, odd.updated, odd.heading], [0, 0, '']);
});

// Chunks of 4,096 characters, each line with its end counted; a run of
// exactly the most characters is kept, one more is not, and what was kept
// before stays.
test('the chunks and the bound of a run', async () => {
  const storage = fakeStorage();
  const store = gameStore(storage);
  const line = `${'x'.repeat(1022)}\n`;
  const chunked = await keptGame(store, Array(5).fill(line));
  assert.strictEqual(JSON.parse(storage.getItem(`three-cities-game-${chunked.id}`)).chunks, 2);
  const reasons = [];
  const most = Array(MAX_JOURNAL_CHARACTERS / 1000).fill(`${'y'.repeat(998)}\n`);
  const full = await keptGame(store, most,
                              { events: { dropped: (reason) => reasons.push(reason) } });
  assert.deepStrictEqual(reasons, []);
  full.add('z');
  await tick();
  assert.deepStrictEqual(reasons, ['long']);
  const kept = store.read(full.id).lines;
  assert.ok(kept.length === most.length && kept.every((text, i) => text === most[i]),
            `${kept.length} lines kept of ${most.length}`);
});

// Room is made within the characters all kept games may take, one game at
// a time, never one that must stay.
test('room within the characters of all kept games', async () => {
  const store = gameStore(fakeStorage());
  const big = Array(48).fill(`${'x'.repeat(4094)}\n`);
  const ids = [];
  for (let i = 0; i < 5; i++) {
    ids.push((await keptGame(store, big)).id);
    await new Promise((resolve) => setTimeout(resolve, 2));
  }
  const each = charactersIn(big);
  assert.ok(5 * each <= MAX_KEPT_CHARACTERS && 6 * each > MAX_KEPT_CHARACTERS);
  const gone = [];
  const journal = new Journal(store, 'build A', newGameId(), {
    letGo: (game) => gone.push(game.id), ask: async () => true, held: async () => new Set(),
  });
  journal.keep.add(ids[0]);
  assert.deepStrictEqual(await journal.makeRoom(MAX_KEPT_CHARACTERS - 5 * each), []);
  await journal.makeRoom(MAX_KEPT_CHARACTERS - 5 * each + 1);
  assert.deepStrictEqual(gone, [ids[1]]);
  ids.forEach((id) => journal.keep.add(id));
  assert.deepStrictEqual(await journal.makeRoom(MAX_KEPT_CHARACTERS), [],
                         'nothing goes that must stay');
});

// A kept game whose answers went out with its last link goes to make room
// without a word asked; one whose answers exist nowhere else goes only when
// the player says so, and when the player keeps it, every game stays.
test('A game whose answers exist nowhere else goes only when the player says so', async () => {
  const store = gameStore(fakeStorage());
  const games = [];
  for (let i = 0; i < MAX_GAMES; i++) {
    games.push(await keptGame(store, [`${i}\n`]));
    // The oldest went out by link as it stands; the next went on after it.
    if (i < 2) games[i].markSent();
    if (i === 1) games[i].add('more\n');
    await new Promise((resolve) => setTimeout(resolve, 2));
  }
  const asked = [];
  let answer = false;
  const gone = [];
  const newGame = () => new Journal(store, 'build A', newGameId(), {
    letGo: (game) => gone.push(game.id),
    held: async () => new Set(),
    ask: async (game) => {
      asked.push(game.id);
      return answer;
    },
  });
  assert.deepStrictEqual((await newGame().makeRoom(0)).map((game) => game.id), [games[0].id]);
  assert.deepStrictEqual(asked, []);
  games.push(await keptGame(store, ['new\n']));
  assert.deepStrictEqual(await newGame().makeRoom(0), [], 'kept when the player keeps it');
  assert.deepStrictEqual(asked, [games[1].id]);
  assert.strictEqual(store.list().length, MAX_GAMES);
  answer = true;
  assert.deepStrictEqual((await newGame().makeRoom(0)).map((game) => game.id), [games[1].id]);
  assert.deepStrictEqual(gone, [games[0].id, games[1].id]);
  assert.strictEqual(store.list().length, MAX_GAMES - 1);
});

// Whatever the storage holds, reading it ends at once, and a game that
// fails a check is reported damaged, with what could be read, and kept.
test('Whatever the storage holds, reading it ends at once, and a game that fails a check is reported damaged, with what could be read, and kept', async (t) => {
  const ID = '0123456789abcdef';
  const KEY = `three-cities-game-${ID}`;
  const index = (fields) => JSON.stringify({ build: 'build A', chunks: 1, ...fields });
  /** @type {[string, Record<string, string>, RegExp, (string | null)[]][]} */
  const CASES = [
    // [what, the items, what the game's `damaged` matches, lines read]
    ['an index that is not JSON', { [KEY]: '{"build":' }, /index/, []],
    ['a chunk count of 1e9', { [KEY]: index({ chunks: 1e9 }) }, /index/, []],
    ['a count past its chunks', { [KEY]: index({ chunks: 2 }), [`${KEY}-0`]: '["1\\n"]' },
     /part 2 of 2/, ['1\n']],
    ['a missing chunk', { [KEY]: index() }, /part 1 of 1/, []],
    ['a truncated chunk', { [KEY]: index(), [`${KEY}-0`]: '["1\\n","2' }, /part 1/, []],
    ['a chunk of [42]', { [KEY]: index(), [`${KEY}-0`]: '[42]' }, /part 1/, []],
    ['an empty answer', { [KEY]: index(), [`${KEY}-0`]: '["1\\n",""]' }, /part 1/, []],
    ['an end of input before the last line',
     { [KEY]: index(), [`${KEY}-0`]: '[null,"1\\n"]' }, /part 1/, []],
    ['an index of null', { [KEY]: 'null' }, /index/, []],
    ['an index that is a number', { [KEY]: '7' }, /index/, []],
    ['a build that is no text', { [KEY]: index({ build: 7 }) }, /index/, []],
    ['a build of 65 characters', { [KEY]: index({ build: 'b'.repeat(65) }) }, /index/, []],
    ['a build of 64 characters', { [KEY]: index({ build: 'b'.repeat(64) }), [`${KEY}-0`]: '["1\\n"]' },
     /not damaged/, ['1\n']],
    ['a chunk count of -1', { [KEY]: index({ chunks: -1 }) }, /index/, []],
    ['a chunk count of 1.5', { [KEY]: index({ chunks: 1.5 }) }, /index/, []],
    ['no chunks', { [KEY]: index({ chunks: 0 }) }, /not damaged/, []],
    ['the most chunks', { [KEY]: index({ chunks: 51 }) }, /part 1 of 51/, []],
    ['one chunk past the most', { [KEY]: index({ chunks: 52 }) }, /index/, []],
    ['a chunk of the longest text', { [KEY]: index(), [`${KEY}-0`]: `[${' '.repeat(131072 - 7)}"1\\n"]` },
     /not damaged/, ['1\n']],
    ['a chunk past the longest text', { [KEY]: index(), [`${KEY}-0`]: `[${' '.repeat(131072 - 6)}"1\\n"]` },
     /part 1/, []],
    ['a line of the most characters', { [KEY]: index(), [`${KEY}-0`]: `["${'x'.repeat(4096)}"]` },
     /not damaged/, ['x'.repeat(4096)]],
    ['a line past the most characters', { [KEY]: index(), [`${KEY}-0`]: `["${'x'.repeat(4097)}"]` },
     /part 1/, []],
    ['a chunk that is no array', { [KEY]: index(), [`${KEY}-0`]: '{"0":"1\\n"}' }, /part 1/, []],
    ['a journal of the first format, its lines in its index',
     { [KEY]: JSON.stringify({ build: 'build A', lines: ['1\n', '2\n', null] }) },
     /not damaged/, ['1\n', '2\n', null]],
    ['the first format with a number for a line',
     { [KEY]: JSON.stringify({ build: 'build A', lines: ['1\n', 2] }) }, /index/, []],
    ['the first format without a build', { [KEY]: JSON.stringify({ lines: ['1\n'] }) }, /index/, []],
  ];
  for (const [what, items, damaged, lines] of CASES) {
    await t.test(what, () => {
      const storage = fakeStorage();
      for (const [key, value] of Object.entries(items)) storage.setItem(key, value);
      const store = gameStore(storage);
      const [game] = store.list();
      assert.match(game?.damaged ?? 'not damaged', damaged, what);
      assert.deepStrictEqual([game.lines, game.answers], [lines, lines.filter((line) => line !== null).length], what);
      if (game.damaged === undefined) {
        assert.deepStrictEqual([...store.builds()], [JSON.parse(items[KEY]).build], `${what}: its build`);
      }
      assert.ok(storage.items.has(KEY), `${what}: kept`);
      store.remove(ID);
      assert.strictEqual(storage.items.size, 0, `${what}: removed whole`);
    });
  }
});

// What a kept index says of its game besides its lines is taken only when
// it is of the kind the page writes: anything else reads as unsaid.
test('each fact a kept index holds is read only when sound', async (t) => {
  const ID = '0123456789abcdef';
  const KEY = `three-cities-game-${ID}`;
  // [the index's fields, what the game read from it holds of them, its generation]
  /** @type {[Record<string, any>, Record<string, any>, number][]} */
  const CASES = [
    [{}, {}, 0],
    [{ seat: 1, players: 10 }, { seat: 1, players: 10 }, 0],
    [{ seat: 0, players: 11 }, {}, 0],
    [{ seat: 1.5, players: '2' }, {}, 0],
    [{ sent: 3, together: false }, { sent: 3, together: false }, 0],
    [{ sent: 2.5, together: 'yes' }, {}, 0],
    [{ origin: 'fedcba9876543210', finished: true }, { origin: 'fedcba9876543210', finished: true }, 0],
    [{ origin: 'xxfedcba9876543210', finished: 'yes' }, {}, 0],
    [{ story: 's'.repeat(301) }, { story: 's'.repeat(300) }, 0],
    [{ story: 7, generation: 2 }, {}, 2],
    [{ generation: 1.5 }, {}, 0],
    [{ generation: -1 }, {}, 0],
    [{ generation: '3' }, {}, 0],
  ];
  const FACTS = ['seat', 'players', 'sent', 'together', 'origin', 'finished', 'story'];
  for (const [fields, facts, generation] of CASES) {
    await t.test(JSON.stringify(fields), () => {
      const storage = fakeStorage();
      storage.setItem(KEY, JSON.stringify({ build: 'build A', chunks: 1, ...fields }));
      storage.setItem(`${KEY}-0`, '["1\\n","2\\n"]');
      const store = gameStore(storage);
      const game = /** @type {Record<string, any>} */ (store.read(ID));
      const read = Object.fromEntries(FACTS.filter((fact) => fact in game).map((fact) => [fact, game[fact]]));
      assert.deepStrictEqual([read, game.answers, store.generation(ID)], [facts, 2, generation]);
    });
  }
});

// A game kept, resumed and kept again holds what it was told of itself,
// and its index writes nothing it does not know.
test('a resumed game keeps its facts, and its index holds only what is known', async () => {
  const storage = fakeStorage();
  const store = gameStore(storage);
  const journal = await keptGame(store, ['1\n', '2\n']);
  const KEY = `three-cities-game-${journal.id}`;
  assert.deepStrictEqual(Object.keys(JSON.parse(storage.getItem(KEY))).sort(),
                         ['build', 'chunks', 'generation', 'heading', 'started', 'updated']);
  journal.describe('Turn 1 of 2 for player 2.',
                   { players: 2, story: 'Player 1 bought nothing.', finished: true, names: ['Ana', null] });
  journal.markSeat(1);
  journal.markSent();
  const resumed = new Journal(store, 'build A', journal.id);
  resumed.begin(store.read(journal.id));
  const { started, updated, ...facts } = resumed.facts;
  assert.deepStrictEqual([facts, resumed.answers], [{
    heading: 'Turn 1 of 2 for player 2.', players: 2, story: 'Player 1 bought nothing.', finished: true,
    seat: 1, sent: 2, together: false, origin: null, guest: null, names: ['Ana', null],
  }, 2]);
  assert.ok(started > 0 && updated > 0);
  resumed.add('4\n');
  await tick();
  const again = store.read(journal.id);
  assert.deepStrictEqual([again?.players, again?.story, again?.finished, again?.seat, again?.answers],
                         [2, 'Player 1 bought nothing.', true, 1, 3]);
  // A game with a seat but no word of how it is played is played apart.
  const seated = new Journal(store, 'build A', journal.id);
  seated.begin({ ...store.read(journal.id), together: undefined, sent: undefined });
  assert.strictEqual(seated.facts.together, false);
  const unsaid = new Journal(store, 'build A', journal.id);
  unsaid.begin({ ...store.read(journal.id), together: undefined, sent: undefined, seat: undefined });
  assert.strictEqual(unsaid.facts.together, null);
});

// The journal of earlier versions is read as the game "legacy".
test('The journal of earlier versions is read as the game "legacy"', async () => {
  const storage = fakeStorage();
  storage.setItem('three-cities-journal', JSON.stringify({ build: 'build A', chunks: 1 }));
  storage.setItem('three-cities-journal-0', '["1\\n","2\\n"]');
  const [game] = gameStore(storage).list();
  assert.deepStrictEqual([game.id, game.build, game.lines], ['legacy', 'build A', ['1\n', '2\n']]);
});

// A run that grows past the bound keeps what it had kept, all of it, also
// the lines handed in the same task just before, and whoever listens hears
// of it once.
test('A run past the bound keeps what it had, and whoever listens hears of it once', async () => {
  const store = gameStore(fakeStorage());
  const reasons = [];
  const journal = await keptGame(store, ['1\n', '2\n'],
                                 { events: { dropped: (reason) => reasons.push(reason) } });
  journal.add('3\n');
  journal.add('x'.repeat(MAX_JOURNAL_CHARACTERS));
  journal.add('4\n');
  await tick();
  assert.deepStrictEqual(reasons, ['long']);
  assert.deepStrictEqual(store.read(journal.id).lines, ['1\n', '2\n', '3\n']);
  // The run's lines go on being recorded, for a link to the game.
  assert.deepStrictEqual(journal.lines(), ['1\n', '2\n', '3\n', 'x'.repeat(MAX_JOURNAL_CHARACTERS), '4\n']);
  assert.strictEqual(journal.answers, 5);
});

// A full storage first lets go of the game played least recently (not one
// that another page holds), and says so; when nothing more can go, the run
// is no longer kept, and what was written stays.
const FULL_ERRORS = [{ name: 'QuotaExceededError' }, { name: 'NS_ERROR_DOM_QUOTA_REACHED' },
  { name: 'Error', code: 22 }];
for (const full of FULL_ERRORS) test(`A full storage (${JSON.stringify(full)}) first lets go of the game played least recently, not one that another page holds, and says so`, async () => {
  const storage = fakeStorage({ quota: 3000, full });
  const store = gameStore(storage);
  const old = await keptGame(store, ['1\n'.repeat(600)]);
  await new Promise((resolve) => setTimeout(resolve, 5));
  const other = await keptGame(store, ['2\n'.repeat(300)]);
  const events = { reasons: [], gone: [] };
  const journal = new Journal(store, 'build A', newGameId(), {
    dropped: (reason) => events.reasons.push(reason),
    letGo: (game) => events.gone.push(game.id),
    ask: async () => true,
  });
  journal.keep.add(other.id);
  journal.begin();
  journal.add('3\n'.repeat(400));
  await tick();
  assert.deepStrictEqual(events, { reasons: [], gone: [old.id] });
  journal.add('4\n'.repeat(900));
  await tick();
  assert.deepStrictEqual(events, { reasons: ['full'], gone: [old.id] });
  assert.deepStrictEqual(store.read(journal.id).lines, ['3\n'.repeat(400)]);
  assert.ok(store.read(other.id) !== null);
});

// In a full storage too, a game whose answers exist nowhere else stays
// when the player keeps it: the run that needed the room is no longer kept.
test('A full storage lets no unsent game go that the player keeps', async () => {
  const store = gameStore(fakeStorage({ quota: 3000 }));
  const old = await keptGame(store, ['1\n'.repeat(600)]);
  const events = { reasons: [], gone: [], asked: [] };
  const journal = new Journal(store, 'build A', newGameId(), {
    dropped: (reason) => events.reasons.push(reason),
    letGo: (game) => events.gone.push(game.id),
    ask: async (game) => {
      events.asked.push(game.id);
      return false;
    },
    held: async () => new Set(),
  });
  journal.begin();
  journal.add('3\n'.repeat(900));
  await tick();
  assert.deepStrictEqual(events, { reasons: ['full'], gone: [], asked: [old.id] });
  assert.deepStrictEqual(store.read(old.id).lines, ['1\n'.repeat(600)]);
});

// A game whose link was sent keeps how far it went, through a resume, so
// that a reload finds it waiting; answers after it show that it went on.
test('A sent game keeps how far it went when sent', async () => {
  const store = gameStore(fakeStorage());
  const journal = await keptGame(store, ['1\n', '2\n', '1\n']);
  assert.strictEqual(store.read(journal.id).sent, undefined);
  journal.markSent();
  const sent = store.read(journal.id);
  assert.deepStrictEqual([sent.sent, sent.answers], [3, 3]);
  const resumed = new Journal(store, 'build A', journal.id);
  resumed.begin(sent);
  resumed.add('4\n');
  await tick();
  assert.deepStrictEqual([store.read(journal.id).sent, store.read(journal.id).answers], [3, 4]);
});

// Players who said they pass one device are not asked again after a
// resume; a game they never said it of says nothing.
test('A game keeps that its players pass one device', async () => {
  const store = gameStore(fakeStorage());
  const journal = await keptGame(store, ['1\n', '2\n']);
  assert.strictEqual(store.read(journal.id).together, undefined);
  journal.markTogether();
  const resumed = new Journal(store, 'build A', journal.id);
  resumed.begin(store.read(journal.id));
  resumed.add('4\n');
  await tick();
  assert.strictEqual(store.read(journal.id).together, true);
});

// Another script of the site that fills the storage is not made room for:
// no kept game goes, and the run that no longer fits says so once.
test('A storage full of what others keep lets no kept game go', async () => {
  const storage = fakeStorage({ quota: 6000 });
  const store = gameStore(storage);
  const kept = [await keptGame(store, ['1\n'.repeat(300)]), await keptGame(store, ['2\n'.repeat(300)])];
  storage.setItem('another-script', 'x'.repeat(3000));
  const events = { reasons: [], gone: [] };
  // The player would let any game go, and no other page plays one: only
  // the rule that the storage is not the page's to make room in keeps them.
  const journal = new Journal(store, 'build A', newGameId(), {
    dropped: (reason) => events.reasons.push(reason),
    letGo: (game) => events.gone.push(game.id),
    ask: async () => true,
    held: async () => new Set(),
  });
  journal.begin();
  for (let i = 0; i < 3; i++) {
    journal.add('3\n'.repeat(400));
    await tick();
  }
  assert.deepStrictEqual(events, { reasons: ['full'], gone: [] });
  for (const game of kept) assert.ok(store.read(game.id) !== null);
});

// Which games other pages play is asked when room must be made, not when
// the run began: a game that another page took up since is not let go.
test('A full storage asks which games other pages play at that moment', async () => {
  const store = gameStore(fakeStorage({ quota: 3000 }));
  const taken = await keptGame(store, ['1\n'.repeat(300)]);
  await new Promise((resolve) => setTimeout(resolve, 5));
  const free = await keptGame(store, ['2\n'.repeat(600)]);
  let held = new Set();
  let asked = 0;
  const gone = [];
  const journal = new Journal(store, 'build A', newGameId(), {
    letGo: (game) => gone.push(game.id),
    ask: async () => true,
    held: async () => {
      asked++;
      return held;
    },
  });
  journal.begin();
  held = new Set([taken.id]);
  journal.add('3\n'.repeat(400));
  await tick();
  assert.deepStrictEqual([asked, gone], [1, [free.id]]);
  assert.ok(store.read(taken.id) !== null);
  assert.deepStrictEqual(store.read(journal.id).lines, ['3\n'.repeat(400)]);
  // Room for a game already kept counts it once.
  assert.deepStrictEqual(await journal.makeRoom(0), []);
});

// A damaged game never goes to make room, even when what can be read of
// it looks like a game whose link went out as it stands: only the player
// deletes it.
test('A damaged game never goes to make room', async () => {
  const storage = fakeStorage();
  const store = gameStore(storage);
  const games = [];
  for (let i = 0; i < MAX_GAMES; i++) {
    games.push(await keptGame(store, [`${i}\n`]));
    await new Promise((resolve) => setTimeout(resolve, 2));
  }
  const key = `three-cities-game-${games[0].id}`;
  storage.setItem(key, JSON.stringify({ ...JSON.parse(storage.getItem(key)), chunks: 2, sent: 1 }));
  assert.match(store.read(games[0].id).damaged, /part 2 of 2/);
  const asked = [];
  const gone = await new Journal(store, 'build A', newGameId(), {
    held: async () => new Set(),
    ask: async (game) => {
      asked.push(game.id);
      return true;
    },
  }).makeRoom(0);
  assert.deepStrictEqual([gone.map((game) => game.id), asked], [[games[1].id], [games[1].id]]);
  assert.ok(store.read(games[0].id) !== null, 'the damaged game stays');
});

// Past MAX_GAMES, room is made by letting the oldest go, one game only.
test('Past MAX_GAMES, room is made by letting the oldest go', async () => {
  const store = gameStore(fakeStorage());
  const ids = [];
  for (let i = 0; i < MAX_GAMES; i++) ids.push((await keptGame(store, [`${i}\n`])).id);
  const events = { ask: async () => true, held: async () => new Set() };
  const journal = new Journal(store, 'build A', newGameId(), events);
  journal.keep.add(ids[0]);
  const gone = await journal.makeRoom(0);
  assert.strictEqual(gone.length, 1);
  assert.notStrictEqual(gone[0].id, ids[0]);
  assert.strictEqual(store.list().length, MAX_GAMES - 1);
  // One of the kept games making room for itself needs none.
  assert.ok(!store.needsRoom(0, ids[1]));
});

// Without storage, nothing is kept and nothing fails.
test('Without storage, nothing is kept and nothing fails', async () => {
  const store = gameStore(null);
  await keptGame(store, ['1\n']);
  assert.deepStrictEqual(store.list(), []);
});

// A lock manager as the browser's, for one page: a lock is granted at once
// when free, refused at once when asked with `ifAvailable`, taken from its
// holder with `steal` (whose request then fails), and otherwise waited for
// until the signal gives up.
function fakeLocks() {
  const held = new Set();
  // The failure of each holder's request, by the lock's name.
  const holders = new Map();
  return {
    held,
    async request(name, options, callback) {
      if (held.has(name) && !options.steal) {
        if (options.ifAvailable) return callback(null);
        // Without a signal, a wait that nothing ends.
        if (!options.signal) return new Promise(() => {});
        return new Promise((resolve, reject) => {
          options.signal.addEventListener('abort', () => reject(options.signal.reason));
        });
      }
      holders.get(name)?.(new Error('AbortError'));
      held.add(name);
      return new Promise((resolve, reject) => {
        holders.set(name, reject);
        Promise.resolve(callback({ name })).then(resolve, reject).finally(() => {
          if (holders.get(name) !== reject) return;
          holders.delete(name);
          held.delete(name);
        });
      });
    },
    async query() {
      return { held: [...held].map((name) => ({ name })) };
    },
  };
}

test('a game held by one page is held for no other until let go', async () => {
  const locks = fakeLocks();
  /** @type {any} */ (globalThis).navigator = { locks };
  // The page's time-out does not keep node running by itself.
  const alive = setInterval(() => {}, 1000);
  try {
    locks.held.add('another-lock');
    const hold = await holdGame('0123456789abcdef');
    assert.ok(hold !== null);
    assert.deepStrictEqual([...locks.held], ['another-lock', 'three-cities-game-0123456789abcdef']);
    assert.deepStrictEqual([...await lockedGames()], ['0123456789abcdef']);
    assert.strictEqual(await holdGame('0123456789abcdef'), null, 'asked for at once');
    assert.strictEqual(await holdGame('0123456789abcdef', 20), null, 'waited for in vain');
    hold.release();
    await tick();
    assert.deepStrictEqual([...await lockedGames()], []);
    const again = await holdGame('0123456789abcdef', 20);
    assert.ok(again !== null, 'held again once let go');
    // Taken by another page: the holder hears of it, and the lock stays
    // held, now by the taker, until the taker lets go.
    let lost = 0;
    const holder = await holdGame('fedcba9876543210', 0, { lost: () => { lost++; } });
    const taker = await holdGame('fedcba9876543210', 0, { steal: true });
    await tick();
    assert.ok(holder !== null && taker !== null);
    assert.strictEqual(lost, 1, 'the holder hears that its hold was taken');
    assert.deepStrictEqual([...await lockedGames()], ['0123456789abcdef', 'fedcba9876543210']);
    holder.release();
    await tick();
    assert.deepStrictEqual([...await lockedGames()], ['0123456789abcdef', 'fedcba9876543210'],
                           'a hold taken away is no longer the holder\'s to let go');
    taker.release();
    again.release();
  } finally {
    clearInterval(alive);
    delete /** @type {any} */ (globalThis).navigator;
  }
  // Without locks every game may be held, and none is held elsewhere.
  const free = await holdGame('0123456789abcdef');
  assert.strictEqual(typeof free.release, 'function');
  assert.deepStrictEqual([...await lockedGames()], []);
});

// One writer per game, whatever the locks did: a journal that takes a kept
// game raises its generation, and a writer of an earlier one writes nothing
// more, nor does one whose game was deleted. Each says why, once.
test('a writer whose game another took, or deleted, writes nothing more', async () => {
  const storage = fakeStorage();
  const store = gameStore(storage);
  const first = await keptGame(store, ['1\n', '2\n']);
  const game = store.read(first.id);
  /** @param {string[]} reasons */
  const resumed = (reasons) => {
    const journal = new Journal(store, 'build A', first.id, { dropped: (reason) => reasons.push(reason) });
    journal.begin(game);
    return journal;
  };
  const reasonsA = [];
  const reasonsB = [];
  const a = resumed(reasonsA);
  a.add('a\n');
  await tick();
  const b = resumed(reasonsB);
  assert.strictEqual(b.generation, a.generation + 1);
  b.add('b\n');
  a.add('late\n');
  a.add('later\n');
  await tick();
  assert.deepStrictEqual(store.read(first.id).lines, ['1\n', '2\n', 'b\n']);
  assert.deepStrictEqual([reasonsA, reasonsB], [['taken'], []]);

  store.remove(first.id);
  b.add('after the delete\n');
  await tick();
  assert.deepStrictEqual(reasonsB, ['deleted']);
  assert.strictEqual(store.read(first.id), null, 'a deleted game stays deleted');
  assert.ok(![...storage.items.keys()].some((key) => key.includes(first.id)), 'no chunk written');
});

// A game of several chunks, deleted while a tab that had resumed it plays
// on: that tab writes none of its chunks, so no part of the game comes back.
test('a deleted game of two chunks is not written in part', async () => {
  const storage = fakeStorage();
  const store = gameStore(storage);
  const long = await keptGame(store, Array(6).fill(`${'x'.repeat(1022)}\n`));
  const reasons = [];
  const journal = new Journal(store, 'build A', long.id, { dropped: (reason) => reasons.push(reason) });
  journal.begin(store.read(long.id));
  store.remove(long.id);
  journal.add('1\n');
  await tick();
  assert.deepStrictEqual([reasons, store.list()], [['deleted'], []]);
});

// A new game's journal, and a link's written anew under an id kept before,
// write under a generation that fences off every writer before them.
test('a link written anew fences off the game it replaces', async () => {
  const store = gameStore(fakeStorage());
  const old = await keptGame(store, ['1\n']);
  const reasons = [];
  const before = new Journal(store, 'build A', old.id, { dropped: (reason) => reasons.push(reason) });
  before.begin(store.read(old.id));
  const link = new Journal(store, 'build A', old.id);
  link.replaceKept();
  link.beginWith(['1\n', '2\n', '3\n']);
  before.add('x\n');
  await tick();
  assert.deepStrictEqual([reasons, store.read(old.id).lines], [['taken'], ['1\n', '2\n', '3\n']]);
  assert.ok(store.generation(old.id) > before.generation);
});

// The word between tabs: a game taken is heard by every other listener, a
// message not of the page's kind by none, and a listener stopped hears no
// more. Where the browser has no channel, nothing is said or heard.
test('a taken game is heard by the other tabs, and nothing else is', async () => {
  /** @type {[string, number][]} */
  const heard = [];
  const stop = hearTaken((id, generation) => heard.push([id, generation]));
  const stranger = new BroadcastChannel('three-cities-game-taken');
  stranger.postMessage({ id: 'not an id', generation: 2 });
  stranger.postMessage({ id: '0123456789abcdef', generation: '2' });
  stranger.postMessage(null);
  announceTaken('0123456789abcdef', 3);
  for (let patience = 0; heard.length === 0 && patience < 500; patience++) {
    await new Promise((resolve) => setTimeout(resolve, 10));
  }
  await new Promise((resolve) => setTimeout(resolve, 50));
  stop();
  announceTaken('fedcba9876543210', 4);
  await new Promise((resolve) => setTimeout(resolve, 50));
  stranger.close();
  assert.deepStrictEqual(heard, [['0123456789abcdef', 3]]);
  const Channel = globalThis.BroadcastChannel;
  try {
    /** @type {any} */ (globalThis).BroadcastChannel = undefined;
    const deaf = hearTaken(() => heard.push(['', 0]));
    announceTaken('0123456789abcdef', 5);
    deaf();
  } finally {
    globalThis.BroadcastChannel = Channel;
  }
  assert.strictEqual(heard.length, 1);
});

// The page's storage is the browser's, or none where reading it fails.
test('the page\'s storage is the browser\'s, or none where it cannot be read', () => {
  const storage = fakeStorage();
  try {
    /** @type {any} */ (globalThis).localStorage = storage;
    assert.strictEqual(pageStorage(), storage);
    /** @type {any} */ (globalThis).localStorage = { getItem() { throw new Error('denied'); } };
    assert.strictEqual(pageStorage(), null);
  } finally {
    delete /** @type {any} */ (globalThis).localStorage;
  }
  assert.strictEqual(pageStorage(), null);
});
