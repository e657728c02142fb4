// The board's cards under node: figures grouped, levels against their
// highest, the food room used of all, and what changed since a turn.
// Usage: node --test test/cityCards.mjs
import assert from 'assert';
import { test } from 'node:test';
import { changesOf, cityCards, cityLine, grouped, money } from '../page/core/cityCards.mjs';
import { city, report } from './boardFixtures.mjs';

test('figures with their digits grouped, money with its sign before the dollar', () => {
  /** @type {[string | number, string, string][]} */
  const cases = [
    [0, '0', '$0'], [999, '999', '$999'], [1000, '1,000', '$1,000'], ['1000001', '1,000,001', '$1,000,001'],
    ['-400000', '-400,000', '-$400,000'], [-100000, '-100,000', '-$100,000'], ['9223372036854775807', '9,223,372,036,854,775,807', '$9,223,372,036,854,775,807'],
  ];
  for (const [figure, digits, dollars] of cases) {
    assert.strictEqual(grouped(figure), digits, String(figure));
    assert.strictEqual(money(figure), dollars, String(figure));
  }
});

test('a card per city: levels of their highest, soldiers by type, the food room used of all', () => {
  const built = city({
    money: '600000', income: '3', buildings: [1, 1, 2, 3, 0, 0], soldiers: [5, 0, 0, 0, 0, 1000], foodRoom: 0,
  });
  const cards = cityCards(report([city(), built, city()]), null, 2);
  assert.deepStrictEqual(cards.map((card) => [card.city, card.visited]), [[1, false], [2, true], [3, false]]);
  const card = cards[1];
  assert.strictEqual(card.money, '$600,000');
  assert.strictEqual(card.income, '$3');
  assert.deepStrictEqual(card.buildings.map(({ level, max }) => `${level}/${max}`),
                         ['1/3', '1/1', '2/30', '3/100', '0/100', '0/100']);
  assert.deepStrictEqual(card.soldiers.map(({ text }) => text), ['5', '0', '0', '0', '0', '1,000']);
  assert.deepStrictEqual(card.food, { used: 1005, total: 1005, text: '1,005 of 1,005' });
  assert.deepStrictEqual([card.plain, card.picture], [{ money: '600000', income: '3' },
    { buildings: [1, 1, 2, 3, 0, 0], max: [3, 1, 30, 100, 100, 100], soldiers: 1005 }]);
  const room = cityCards(report([city({ soldiers: [1, 0, 0, 0, 0, 0], foodRoom: 199 }), city(), city()]), null, null)[0];
  assert.deepStrictEqual([room.food.text, room.alt.endsWith('; 1 soldier.')], ['1 of 200', true]);
  assert.strictEqual(card.alt, 'City 2: Castle level 1 of 3; Training Camp built; Farms 2 of 30; ' +
    'forges at 3, 0, 0 of 100; 1,005 soldiers.');
  assert.strictEqual(cards[0].alt, 'City 1: Castle level 0 of 3; Training Camp not built; Farms 0 of 30; ' +
    'forges at 0, 0, 0 of 100; 0 soldiers.');
  assert.deepStrictEqual(cards.map((each) => each.changes), [[], [], []], 'nothing to compare with');
});

test('what changed since a report before, each kind apart, in the board\'s order', () => {
  const before = city({ money: '1000000', income: '1', buildings: [0, 0, 1, 1, 0, 0], foodRoom: 200 });
  // Each case's city now, and the soldiers it held before where they differ.
  /** @type {[string, Partial<ReturnType<typeof city>> & { before?: number[] }, string[]][]} */
  const cases = [
    ['nothing', {}, []],
    ['two levels of Farms bought', { money: '600000', buildings: [0, 0, 3, 1, 0, 0], foodRoom: 600 },
     ['-$400,000', '+2 Farms']],
    ['an income paid, and a Blacksmith more', { money: '1000001', income: '2', buildings: [0, 0, 1, 2, 0, 0] },
     ['+$1', '+1 Blacksmith 1', '+$1 income']],
    ['soldiers hired', { money: '250000', soldiers: [3, 0, 0, 0, 0, 1], foodRoom: 196 },
     ['-$750,000', '+3 Pikeman', '+1 SuperSoldier']],
    ['soldiers lost', { soldiers: [0, 0, 0, 0, 0, 0], before: [5, 0, 0, 0, 0, 0] }, ['-5 Pikeman']],
  ];
  for (const [what, { before: soldiers, ...now }, expected] of cases) {
    const base = city({ money: '1000000', income: '1', buildings: [0, 0, 1, 1, 0, 0], foodRoom: 200 });
    const then = soldiers === undefined ? before : { ...before, soldiers };
    assert.deepStrictEqual(changesOf(report(), { ...base, ...now }, then), expected, what);
  }
  const cards = cityCards(report([city({ money: '1' }), city(), city()]), report(), null);
  assert.deepStrictEqual(cards.map((card) => card.changes), [['-$999,999'], [], []]);
});

test('the city visited in a line, with what a purchase there is of', () => {
  const built = city({ money: '600000', buildings: [1, 0, 3, 0, 0, 0], soldiers: [20, 0, 0, 0, 0, 0], foodRoom: 580 });
  const cards = cityCards(report([city(), built, city()]), null, 2);
  /** @type {[import('../page/core/gameTypes.mjs').Subject | null, string][]} */
  const cases = [
    [null, 'City 2: $600,000 · food 20 of 600'],
    [{ kind: 'building', type: 2 }, 'City 2: $600,000 · food 20 of 600 · Farms 3 of 30'],
    [{ kind: 'soldier', type: 0 }, 'City 2: $600,000 · food 20 of 600 · Pikeman 20'],
  ];
  for (const [subject, line] of cases) assert.strictEqual(cityLine(cards, subject), line);
  assert.strictEqual(cityLine(cityCards(report(), null, null), null), null, 'outside a city');
});
