// The end of a game as charts: every player's money over the turns, and
// for each building and each soldier type what every player holds over
// their three cities, each kind apart; and the figures behind each chart as
// a table. Players stand in their order, as the game ranks nobody.
// Nothing here needs a browser.
import { grouped, money } from './cityCards.mjs';
import { moneyOf } from './gameChronicle.mjs';
import { playerName } from './playerNames.mjs';

/** @typedef {import('./gameTypes.mjs').BoardReport} BoardReport */
/** @typedef {import('./gameTypes.mjs').EndCharts} EndCharts */

/** @param {BoardReport} report @param {(city: BoardReport['cities'][number]) => number} figure */
const overCities = (report, figure) => report.cities.reduce((total, city) => total + figure(city), 0);

// The charts of a game's end from each player's final cities (`finals`, in
// the players' order) and their money as each of their turns began
// (`moneyOver`, a list of [turn, money] for each of them), the players
// named by their `names`, where they gave them.
/**
 * @param {{ player: number, report: BoardReport }[]} finals
 * @param {[number, string][][]} moneyOver
 * @param {(string | null)[] | null} [names]
 * @returns {EndCharts}
 */
export function endCharts(finals, moneyOver, names = null) {
  const { buildings, soldiers, maximums } = finals[0].report;
  const turns = Math.max(0, ...moneyOver.map((series) => series.length));
  const players = finals.map(({ player }) => playerName(names, player));
  const lines = finals.map(({ player, report }, i) => {
    const points = [...(moneyOver[i] ?? []).map(([, figure]) => figure), moneyOf(report)];
    return { player, points, texts: points.map(money) };
  });
  /** @param {string} name @param {number} most @param {(city: BoardReport['cities'][number]) => number} figure */
  const kind = (name, most, figure) => {
    const values = finals.map(({ report }) => overCities(report, figure));
    return { name, most, values, texts: values.map(grouped) };
  };
  const most = lines.flatMap(({ points }) => points.map(BigInt)).reduce((top, next) => (next > top ? next : top), 0n);
  return {
    players,
    // The money as each turn began, then at the end.
    points: [...Array.from({ length: turns }, (_, i) => `Turn ${i + 1}`), 'End'],
    money: lines,
    mostMoney: money(most),
    buildings: buildings.map((name, b) => kind(name, 3 * maximums[b], (city) => city.buildings[b])),
    soldiers: soldiers.map((name, s) => kind(name, 0, (city) => city.soldiers[s])),
  };
}
