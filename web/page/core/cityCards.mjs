// The board's cards: what each of a player's three cities holds, as the
// program reports it, in figures a player reads at a glance (money with its
// digits grouped, each building's level against its highest, the food room
// used of all there is) and what changed since a report taken before.
// Nothing here needs a browser.

/** @typedef {import('./gameTypes.mjs').BoardReport} BoardReport */
/** @typedef {import('./gameTypes.mjs').CityReport} CityReport */
/** @typedef {import('./gameTypes.mjs').CityCard} CityCard */

// `figure`'s digits in groups of three: "1000001" is "1,000,001".
/** @param {string | number | bigint} figure */
export function grouped(figure) {
  // A sign before the digits is no digit: no comma comes after it.
  return String(figure).replace(/\B(?=(\d{3})+$)/g, ',');
}

// A sum of money: "$1,000,001", "-$400,000".
/** @param {string | number | bigint} figure */
export function money(figure) {
  const text = grouped(figure);
  return text.startsWith('-') ? `-$${text.slice(1)}` : `$${text}`;
}

// A change as it is marked: "+2", "-$400,000"; null for none.
/** @param {bigint} change @param {(figure: bigint) => string} shown */
function signed(change, shown) {
  if (change === 0n) return null;
  return change > 0n ? `+${shown(change)}` : shown(change);
}

/** @param {string | number} figure */
const big = (figure) => BigInt(figure);

// A change and what it is of: "+2 Farms"; null for none.
/** @param {string | null} change @param {string} name */
const of = (change, name) => (change === null ? null : `${change} ${name}`);

// The soldiers a city holds: each eats one place of its food room.
/** @param {CityReport} city */
const soldiersOf = (city) => city.soldiers.reduce((total, count) => total + count, 0);

// What changed in `city` since `before`: its money, each building, each
// soldier type and the next turn's income, in that order, as a player
// reads them ("+2 Farms", "-$400,000", "+$1 income").
/** @param {BoardReport} report @param {CityReport} city @param {CityReport | undefined} before */
export function changesOf(report, city, before) {
  if (before === undefined) return [];
  /** @type {(string | null)[]} */
  const changes = [
    signed(big(city.money) - big(before.money), money),
    ...report.buildings.map((name, i) => of(signed(big(city.buildings[i] - before.buildings[i]), grouped), name)),
    ...report.soldiers.map((name, i) => of(signed(big(city.soldiers[i] - before.soldiers[i]), grouped), name)),
    of(signed(big(city.income) - big(before.income), money), 'income'),
  ];
  return /** @type {string[]} */ (changes.filter((change) => change !== null));
}

// The text alternative of a city's picture: what it shows, in words.
/** @param {number} number @param {BoardReport} report @param {CityReport} city */
function pictureText(number, report, city) {
  const [castle, camp, farms, ...smiths] = city.buildings;
  const max = report.maximums;
  const soldiers = soldiersOf(city);
  return `City ${number}: ${report.buildings[0]} level ${castle} of ${max[0]}; ` +
    `${report.buildings[1]} ${camp > 0 ? 'built' : 'not built'}; ` +
    `${report.buildings[2]} ${farms} of ${max[2]}; ` +
    `forges at ${smiths.join(', ')} of ${max[3]}; ` +
    `${grouped(soldiers)} ${soldiers === 1 ? 'soldier' : 'soldiers'}.`;
}

// One card for each city of `report`, the city `visited` (1 to 3, or null)
// marked, with what changed since `before` (a report of the same player's
// cities taken earlier, or null).
/** @param {BoardReport} report @param {BoardReport | null} before @param {number | null} visited @returns {CityCard[]} */
export function cityCards(report, before, visited) {
  return report.cities.map((city, i) => {
    const used = soldiersOf(city);
    return {
      city: i + 1,
      visited: visited === i + 1,
      money: money(city.money),
      plain: { money: String(city.money), income: String(city.income) },
      buildings: report.buildings.map((name, b) => ({ name, level: city.buildings[b], max: report.maximums[b] })),
      soldiers: report.soldiers.map((name, s) => ({ name, count: city.soldiers[s], text: grouped(city.soldiers[s]) })),
      food: { used, total: used + city.foodRoom, text: `${grouped(used)} of ${grouped(used + city.foodRoom)}` },
      income: money(city.income),
      changes: changesOf(report, city, before?.cities[i]),
      picture: { buildings: city.buildings, max: report.maximums, soldiers: used },
      alt: pictureText(i + 1, report, city),
    };
  });
}

// The city visited among `cards`, in one short line: its money, its food
// room used and what a purchase there is of ("City 2: $600,000 · food 20 of
// 600 · Farms 3 of 30"), or null outside a city.
/** @param {CityCard[]} cards @param {import('./gameTypes.mjs').Subject | null} subject */
export function cityLine(cards, subject) {
  const card = cards.find(({ visited }) => visited);
  if (card === undefined) return null;
  const parts = [`City ${card.city}: ${card.money}`, `food ${card.food.text}`];
  if (subject?.kind === 'building') {
    const { name, level, max } = card.buildings[subject.type];
    parts.push(`${name} ${level} of ${max}`);
  }
  if (subject?.kind === 'soldier') {
    const { name, text } = card.soldiers[subject.type];
    parts.push(`${name} ${text}`);
  }
  return parts.join(' · ');
}
