// The end's charts under node, and the chronicle of the turns they are
// drawn from: each player's money as their turns began, then at the end,
// and each building and soldier type apart.
// Usage: node --test test/endCharts.mjs
import assert from 'assert';
import { test } from 'node:test';
import { Chronicle } from '../page/core/gameChronicle.mjs';
import { endCharts } from '../page/core/endCharts.mjs';
import { city, report } from './boardFixtures.mjs';

test('the chronicle takes each turn\'s start and the turn before\'s end, once a turn', () => {
  const chronicle = new Chronicle();
  /** @type {Map<number, ReturnType<typeof report>>} */
  const now = new Map([[1, report()], [2, report()]]);
  const asked = [];
  /** @param {number} player */
  const boardOf = (player) => {
    asked.push(player);
    return now.get(player) ?? null;
  };
  chronicle.answered(null, boardOf);
  chronicle.answered([1, 2, 1], boardOf);
  chronicle.answered([1, 2, 1], boardOf);
  assert.deepStrictEqual(asked, [1], 'the first answer of a turn alone');
  assert.strictEqual(chronicle.since(1), now.get(1), 'the turn\'s start, before any turn of theirs ended');
  const bought = report([city({ money: '600000' }), city(), city()]);
  now.set(1, bought);
  chronicle.answered([1, 2, 2], boardOf);
  assert.deepStrictEqual(asked, [1, 1, 2]);
  assert.strictEqual(chronicle.since(1), bought, 'as their turn ended');
  now.set(1, report([city({ money: '600005' }), city(), city()]));
  chronicle.answered([2, 2, 1], boardOf);
  assert.strictEqual(chronicle.since(1), bought, 'the turn before\'s end, through the next turn');
  assert.deepStrictEqual(chronicle.moneyOver(1), [[1, '3000000'], [2, '2600005']]);
  assert.deepStrictEqual(chronicle.moneyOver(2), [[1, '3000000']]);
  // A turn's end that the program could not report leaves the one before.
  now.delete(1);
  chronicle.answered([2, 2, 2], boardOf);
  assert.strictEqual(chronicle.since(1), bought);
  now.set(1, report());
  // The next game begins again.
  chronicle.answered([1, 3, 1], boardOf);
  assert.deepStrictEqual(chronicle.moneyOver(1), [[1, '3000000']]);
  assert.deepStrictEqual(chronicle.moneyOver(2), []);
  assert.strictEqual(chronicle.since(2), null);
});

test('the end\'s charts: money over the turns, each kind apart, a figure per player', () => {
  const first = report([city({ money: '5000000', buildings: [1, 0, 2, 0, 0, 0], soldiers: [3, 0, 0, 0, 0, 0] }),
                        city({ money: '0', buildings: [2, 1, 1, 0, 0, 0] }), city({ money: '0' })]);
  const second = report([city({ money: '9007199254740993' }), city({ money: '0' }), city({ money: '0' })]);
  const end = endCharts([{ player: 1, report: first }, { player: 2, report: second }],
                        [[[1, '3000000'], [2, '2600000']], [[1, '3000000'], [2, '3000000']]]);
  assert.deepStrictEqual(end.players, ['Player 1', 'Player 2']);
  assert.deepStrictEqual(end.points, ['Turn 1', 'Turn 2', 'End']);
  assert.deepStrictEqual(end.money.map(({ player, texts }) => [player, texts]), [
    [1, ['$3,000,000', '$2,600,000', '$5,000,000']],
    [2, ['$3,000,000', '$3,000,000', '$9,007,199,254,740,993']],
  ]);
  assert.strictEqual(end.mostMoney, '$9,007,199,254,740,993');
  assert.deepStrictEqual(end.buildings.map(({ name, most, values }) => [name, most, values]), [
    ['Castle', 9, [3, 0]], ['Training Camp', 3, [1, 0]], ['Farms', 90, [3, 0]],
    ['Blacksmith 1', 300, [0, 0]], ['Blacksmith 2', 300, [0, 0]], ['Blacksmith 3', 300, [0, 0]],
  ]);
  assert.deepStrictEqual(end.soldiers[0], { name: 'Pikeman', most: 0, values: [3, 0], texts: ['3', '0'] });
});
