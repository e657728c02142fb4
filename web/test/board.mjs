// The end of a game under node: every player's figures summed over their
// three cities, money beyond what a number holds exactly included.
// Usage: node --test test/board.mjs
import assert from 'assert';
import { test } from 'node:test';
import { finalRows, totals } from '../page/board.mjs';

const city = (money, buildings, soldiers) => ({
  money, income: '100', buildings, soldiers, foodRoom: 5,
});
const report = (cities) => ({
  buildings: ['Farms', 'Mine'], soldiers: ['Archers', 'Knights'], cities,
});

test('a player\'s totals over three cities', () => {
  const big = '9007199254740993';
  assert.deepStrictEqual(totals(report([city(big, [1, 0], [2, 0]), city('7', [2, 1], [0, 3]),
                                        city('0', [0, 0], [0, 0])])), {
    money: '9007199254741000', income: '300', buildings: [3, 1], soldiers: [2, 3], foodRoom: 15,
  });
});

test('the end\'s rows: a column per player, in the board\'s order of rows', () => {
  const first = report([city('1', [1, 1], [0, 0]), city('2', [0, 0], [1, 0]), city('3', [0, 0], [0, 0])]);
  const second = report([city('10', [0, 0], [0, 0]), city('0', [2, 2], [0, 4]), city('0', [0, 0], [0, 0])]);
  assert.deepStrictEqual(finalRows([{ player: 1, report: first }, { player: 2, report: second }]), [
    ['Money', '$6', '$10'],
    ['Farms levels', '1', '2'],
    ['Mine levels', '1', '2'],
    ['Archers', '1', '0'],
    ['Knights', '0', '4'],
    ['Food room left', '15', '15'],
    ['Income next turn', '$300', '$300'],
  ]);
});
