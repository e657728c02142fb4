// The list of kept games under node: the answers saved as text, and what
// each kept game is offered as.
// Usage: node --test test/keptGames.mjs
import assert from 'assert';
import { test } from 'node:test';
import { KeptGames } from '../page/keptGames.mjs';
import { answersText, listEntries, standing, whoseMove } from '../page/core/keptList.mjs';

test('the answers as text: a line each, the end of input left out', () => {
  assert.strictEqual(answersText(['1\n', '2', null]), '1\n2\n');
  assert.strictEqual(answersText([]), '');
});

test('each kept game offered as what it is, this tab\'s own first', async () => {
  const games = [
    { id: 'a', build: 'B', answers: 3 },
    { id: 'b', build: 'B', answers: 2 },
    { id: 'c', build: 'old', answers: 1 },
    { id: 'd', build: null, answers: 0, damaged: 'its index cannot be read' },
    { id: 'e', build: 'B', answers: 4 },
    { id: 'f', build: 'older', answers: 1 },
  ].map((game) => ({ lines: [], ...game }));
  const caches = { old: 'three-cities-old' };
  const entries = await listEntries(games, 'B', new Set(['b', 'e']), 'e',
                                    async (build) => caches[build] ?? null);
  assert.deepStrictEqual(entries.map(({ game, kind, thisTab, there }) => [game.id, kind, thisTab, there]), [
    ['e', 'resumable', true, null],
    ['a', 'resumable', false, null],
    ['b', 'held', false, null],
    ['c', 'foreign', false, 'three-cities-old'],
    ['d', 'damaged', false, null],
    ['f', 'foreign', false, null],
  ]);
});

test('a kept game names its players where they gave names', () => {
  const game = { id: 'g', build: 'B', lines: [], answers: 9, players: 3, heading: 'Turn 1 of 2 for player 3.', seat: 1 };
  assert.strictEqual(standing(game), '3 players, turn 1 of 2: Player 3 to play');
  assert.strictEqual(standing({ ...game, names: ['Ana', null, 'Bia'] }),
                     '\u2068Ana\u2069, Player 2 and \u2068Bia\u2069, turn 1 of 2: \u2068Bia\u2069 to play');
});

test('whose move a kept game waits for, as this device sees it', () => {
  const heading = 'Turn 1 of 3 for player 2.';
  /** @type {[object, string][]} */
  const cases = [
    [{ heading, answers: 7, sent: 7, seat: 1 }, 'sent to Player 2, waiting'],
    [{ heading, answers: 8, sent: 7, seat: 1 }, 'Player 2 to play'],
    [{ heading, answers: 7, seat: 2 }, 'your turn (Player 2)'],
    [{ heading, answers: 7, together: true }, 'hot seat, Player 2 to play'],
    [{ heading: '', answers: 20, finished: true, seat: 2 }, 'ended'],
    [{ heading: '', answers: 1 }, 'before the first turn'],
  ];
  for (const [game, expected] of cases) {
    assert.strictEqual(whoseMove({ id: 'g', build: 'B', lines: [], ...game }), expected,
                       JSON.stringify(game));
  }
});

test('the list stands in groups: your turn, waiting for others, ended, then the others; this tab\'s first', async () => {
  const heading = 'Turn 1 of 2 for player 2.';
  const games = [
    { id: 'damaged', build: null, answers: 0, damaged: 'its index cannot be read' },
    { id: 'sent', build: 'B', answers: 7, sent: 7, heading },
    { id: 'ended', build: 'B', answers: 9, finished: true, heading: '' },
    { id: 'away', build: 'B', answers: 8, sent: 7, seat: 1, heading },
    { id: 'here', build: 'B', answers: 7, seat: 2, heading },
    { id: 'unseated', build: 'B', answers: 3, heading },
    { id: 'mine', build: 'B', answers: 7, together: true, heading },
  ].map((game) => ({ lines: [], ...game }));
  const entries = await listEntries(games, 'B', new Set(), 'mine', async () => null);
  assert.deepStrictEqual(entries.map(({ game, group }) => [game.id, group]), [
    ['mine', 'turn'], ['here', 'turn'], ['unseated', 'turn'], ['sent', 'waiting'], ['away', 'waiting'],
    ['ended', 'ended'], ['damaged', 'other'],
  ]);
});

// A stand-in for the few parts of the document that the list uses.
/** @type {{ createElement(tag: string): FakeElement, activeElement: FakeElement | null }} */
let fakeDocument;
function useFakeDocument() {
  fakeDocument = { createElement: (tag) => new FakeElement(tag), activeElement: null };
  /** @type {any} */ (globalThis).document = fakeDocument;
}

class FakeElement {
  constructor(tag) {
    this.tag = tag;
    this.children = [];
    this.attributes = {};
    this.listeners = [];
    this.textContent = '';
    this.hidden = true;
    this.id = '';
    /** @type {FakeElement | null} */
    this.parent = null;
  }

  append(...nodes) {
    for (const node of nodes) node.parent = this;
    this.children.push(...nodes);
  }

  replaceChildren(...nodes) {
    for (const node of nodes) node.parent = this;
    this.children = nodes;
  }

  replaceWith(node) {
    this.parent.children[this.parent.children.indexOf(this)] = node;
    node.parent = this.parent;
  }

  setAttribute(name, value) {
    this.attributes[name] = value;
  }

  getAttribute(name) {
    return this.attributes[name] ?? null;
  }

  addEventListener(type, listener, options) {
    this.listeners.push({ type, listener, once: options?.once ?? false });
  }

  click() {
    const heard = this.listeners.filter((one) => one.type === 'click');
    this.listeners = this.listeners.filter((one) => one.type !== 'click' || !one.once);
    for (const { listener } of heard) listener();
  }

  querySelector(tag) {
    return this.children.find((child) => child.tag === tag) ?? null;
  }

  focus() {
    fakeDocument.activeElement = this;
  }
}

test('the list: each game described, with the buttons its kind allows, named for it', () => {
  useFakeDocument();
  const [container, list, anew] = ['div', 'ul', 'button'].map((tag) => new FakeElement(tag));
  const heard = [];
  const action = (name) => (entry) => heard.push([name, entry?.game.id ?? null]);
  const kept = new KeptGames(/** @type {any} */ (container), /** @type {any} */ (list),
                             /** @type {any} */ (anew), {
    resume: action('resume'), resumeThere: action('resumeThere'), save: action('save'),
    remove: action('remove'), anew: action('anew'),
  });
  const played = Date.UTC(2026, 0, 2, 3, 4);
  const last = `last played ${new Date(played).toLocaleString()}`;
  /** @type {Record<string, any>} */
  const games = {
    held: { id: 'h', answers: 1, heading: 'Turn 1 of 2 for player 2.', updated: played },
    apart: { id: 'a', answers: 12, heading: 'Turn 2 of 2 for player 1.', updated: played,
             players: 3, seat: 1, guest: 2, story: 'Player 3, turn 1 of 2: bought nothing.' },
    resumable: { id: 'r', answers: 2, heading: '', updated: 0 },
    foreign: { id: 'f', answers: 3, heading: 'Turn 2 of 2 for player 1.', updated: played },
    damaged: { id: 'd', answers: 0, updated: 0, damaged: 'its index cannot be read' },
    readable: { id: 'x', answers: 1, updated: played, damaged: 'part 2 of 2 is missing' },
    sent: { id: 's', answers: 7, sent: 7, seat: 1, heading: 'Turn 1 of 2 for player 2.', updated: 0 },
    ended: { id: 'e', answers: 9, finished: true, heading: '', updated: 0 },
  };
  /** @param {string} name @param {string} kind @param {string} group */
  const entry = (name, kind, group, thisTab = false, there = null) => ({ game: games[name], kind, thisTab, there, group });
  kept.show(/** @type {any} */ ([
    entry('held', 'held', 'turn'),
    entry('resumable', 'resumable', 'turn', true),
    entry('foreign', 'foreign', 'other', false, 'three-cities-old'),
    entry('foreign', 'foreign', 'other'),
    entry('ended', 'resumable', 'ended'),
    entry('damaged', 'damaged', 'other'),
    entry('readable', 'damaged', 'other'),
    entry('sent', 'resumable', 'waiting'),
    entry('apart', 'resumable', 'turn'),
  ]));
  // Each group under its heading, in the order of the groups.
  const shown = list.children.map((section) => [section.children[0].textContent,
    ...section.children[1].children.map((item) => [item.children[0].textContent,
      ...item.children.slice(1).map((button) => button.getAttribute('aria-label'))])]);
  assert.deepStrictEqual(shown.map(([heading]) => heading),
                         ['Your turn', 'Waiting for others', 'Ended', 'Kept by another version, or damaged']);
  assert.deepStrictEqual(shown.flatMap(([, ...items]) => items), [
    [`Turn 1 of 2: Player 2 to play. 1 move, ${last}. It is open in another tab.`],
    ['Before the first turn. 2 moves, from an earlier visit. The game of this tab.',
      'Resume: Before the first turn, 2 moves', 'Delete: Before the first turn, 2 moves'],
    ['3 players, turn 2 of 2: your turn (Player 1). Player 2\'s turn was played here for them. ' +
      `Last: Player 3, turn 1 of 2: bought nothing. 12 moves, ${last}.`,
      `Resume: Turn 2 of 2 for player 1, 12 moves, ${last}`, `Delete: Turn 2 of 2 for player 1, 12 moves, ${last}`],
    ['Turn 1 of 2: sent to Player 2, waiting. 7 moves, from an earlier visit.',
      'Open it: Turn 1 of 2 for player 2, 7 moves', 'Delete: Turn 1 of 2 for player 2, 7 moves'],
    ['Ended. 9 moves, from an earlier visit.', 'See its end: Ended, 9 moves', 'Delete: Ended, 9 moves'],
    [`Turn 2 of 2: Player 1 to play. 3 moves, ${last}. It was kept by another version of this page.`,
      `Resume on its version: Turn 2 of 2 for player 1, 3 moves, ${last}`,
      `Save its answers: Turn 2 of 2 for player 1, 3 moves, ${last}`,
      `Delete: Turn 2 of 2 for player 1, 3 moves, ${last}`],
    [`Turn 2 of 2: Player 1 to play. 3 moves, ${last}. It was kept by another version of this page. ` +
      'This browser no longer holds that version whole, so it cannot be resumed: save its answers to keep them.',
    `Save its answers: Turn 2 of 2 for player 1, 3 moves, ${last}`,
    `Delete: Turn 2 of 2 for player 1, 3 moves, ${last}`],
    ['A kept game, from an earlier visit, is damaged and cannot be resumed: its index cannot be read.',
      'Delete: Before the first turn, 0 moves'],
    [`A kept game, ${last}, is damaged and cannot be resumed: part 2 of 2 is missing (1 move can be read).`,
      `Save its answers: Before the first turn, 1 move, ${last}`,
      `Delete: Before the first turn, 1 move, ${last}`],
  ]);
  assert.strictEqual(container.hidden, false);
  const [turns, waiting, ended, others] = list.children.map((section) => section.children[1].children);
  const resume = turns[1].children[1];
  assert.deepStrictEqual([waiting[0].children[1].textContent, ended[0].children[1].textContent],
                         ['Open it', 'See its end']);
  assert.strictEqual(fakeDocument.activeElement, resume);
  assert.strictEqual(resume.id, 'resume-button');
  assert.strictEqual(resume.textContent, 'Resume');

  // Each button acts once, but saving, which may be wanted again; Delete
  // asks first, and Keep it, which takes its place, brings it back.
  const foreign = others[0];
  const [, resumeThere, save, remove] = foreign.children;
  for (const button of [resume, resume, resumeThere, save, save, remove, remove, anew]) button.click();
  const [keep, forGood] = foreign.children[3].children;
  assert.deepStrictEqual([keep.textContent, forGood.textContent], ['Keep it', 'Delete for good']);
  assert.strictEqual(fakeDocument.activeElement, keep);
  keep.click();
  assert.strictEqual(foreign.children[3].textContent, 'Delete');
  foreign.children[3].click();
  foreign.children[3].children[1].click();
  assert.deepStrictEqual(heard, [['resume', 'r'], ['resumeThere', 'f'], ['save', 'f'], ['save', 'f'],
    ['anew', null], ['remove', 'f']]);

  kept.hide();
  assert.strictEqual(container.hidden, true);
  assert.deepStrictEqual(list.children, []);
});

test('the list without a game to resume focuses nothing', () => {
  useFakeDocument();
  const [container, list, anew] = ['div', 'ul', 'button'].map((tag) => new FakeElement(tag));
  const kept = new KeptGames(/** @type {any} */ (container), /** @type {any} */ (list),
                             /** @type {any} */ (anew), /** @type {any} */ ({}));
  kept.show([{ game: /** @type {any} */ ({ id: 'h', answers: 1, updated: 0 }), kind: 'held', thisTab: false, there: null,
    group: 'turn' }]);
  assert.strictEqual(fakeDocument.activeElement, null);
  assert.strictEqual(container.hidden, false);
});
