// The board: what the three cities of the player whose turn it is hold, as
// the program itself reports it (Session.board), in a table with a column
// per city. It is filled whenever the program waits for an answer. After a
// game, every player's final cities stand side by side: on a wide screen a
// column per player, on a phone a row per player with their totals, and
// each player's three cities a tap away.

/** @typedef {import('./core/gameTypes.mjs').BoardReport} BoardReport */
/** @typedef {import('./core/gameTypes.mjs').CityReport} CityReport */
/** @typedef {ReturnType<typeof totals>} Totals */

// The rows of the table: a heading and the three cities' figures.
/** @param {BoardReport} report @returns {string[][]} */
export function boardRows(report) {
  const { cities } = report;
  /** @param {string} heading @param {(city: CityReport) => string} figure */
  const row = (heading, figure) => [heading, ...cities.map(figure)];
  return [
    row('Money', (c) => `$${c.money}`),
    ...report.buildings.map((name, i) => row(`${name} level`, (c) => String(c.buildings[i]))),
    ...report.soldiers.map((name, i) => row(name, (c) => String(c.soldiers[i]))),
    row('Food room left', (c) => String(c.foodRoom)),
    row('Income next turn', (c) => `$${c.income}`),
  ];
}

// The figures of `report` over its three cities: the money and income as
// text (a treasury may exceed what a number holds exactly), the levels of
// each building, the soldiers of each type, and the food room left.
/** @param {BoardReport} report */
export function totals(report) {
  /** @param {(city: CityReport) => number} figure */
  const sum = (figure) => report.cities.reduce((total, city) => total + figure(city), 0);
  /** @param {(city: CityReport) => string | number} figure */
  const sumText = (figure) => String(report.cities.reduce((total, city) => total + BigInt(figure(city)), 0n));
  return {
    money: sumText((c) => c.money),
    income: sumText((c) => c.income),
    buildings: report.buildings.map((_, i) => sum((c) => c.buildings[i])),
    soldiers: report.soldiers.map((_, i) => sum((c) => c.soldiers[i])),
    foodRoom: sum((c) => c.foodRoom),
  };
}

// The rows of the end's table, a figure per player: each a total over the
// player's three cities.
/** @param {{ player: number, report: BoardReport }[]} finals @returns {string[][]} */
export function finalRows(finals) {
  const all = finals.map(({ report }) => totals(report));
  const { buildings, soldiers } = finals[0].report;
  /** @param {string} heading @param {(totals: Totals) => string} figure */
  const row = (heading, figure) => [heading, ...all.map(figure)];
  return [
    row('Money', (t) => `$${t.money}`),
    ...buildings.map((name, i) => row(`${name} levels`, (t) => String(t.buildings[i]))),
    ...soldiers.map((name, i) => row(name, (t) => String(t.soldiers[i]))),
    row('Food room left', (t) => String(t.foodRoom)),
    row('Income next turn', (t) => `$${t.income}`),
  ];
}

/** @param {number[]} figures */
const sumOf = (figures) => figures.reduce((total, figure) => total + figure, 0);

/** @param {string} tag @param {string} text @param {Record<string, string>} [attributes] */
function element(tag, text = '', attributes = {}) {
  const made = document.createElement(tag);
  made.textContent = text;
  for (const [name, value] of Object.entries(attributes)) made.setAttribute(name, value);
  return made;
}

// A table of class `className`.
/** @param {string} className @returns {HTMLTableElement} */
const newTable = (className) => /** @type {HTMLTableElement} */ (element('table', '', { class: className }));

// A table row of a heading cell for the row and figures.
/** @param {string} heading @param {string[]} figures */
function tableRow(heading, figures) {
  const row = document.createElement('tr');
  row.append(element('th', heading, { scope: 'row' }));
  for (const figure of figures) row.append(element('td', figure));
  return row;
}

// A table's head row: an empty corner, then a heading for each column.
/** @param {string[]} names */
function headRow(names) {
  const row = document.createElement('tr');
  row.append(element('td'));
  for (const name of names) row.append(element('th', name, { scope: 'col' }));
  return row;
}

export class Board {
  // `table` is an empty <table>; its caption names the player. `final` is
  // an empty element, hidden, where the end of a game shows.
  /** @param {HTMLTableElement} table @param {HTMLElement} final */
  constructor(table, final) {
    this.table = table;
    this.final = final;
    this.caption = table.createCaption();
    const head = table.createTHead().insertRow();
    // The corner heads nothing.
    head.append(document.createElement('td'));
    for (const text of ['City 1', 'City 2', 'City 3']) {
      const cell = document.createElement('th');
      cell.scope = 'col';
      cell.textContent = text;
      head.append(cell);
    }
    table.createTBody();
    this.show(null, null);
  }

  // Shows player `player`'s cities (1 to 10), or says that no game is on.
  /** @param {number | null} player @param {BoardReport | null} report */
  show(player, report) {
    this.clear();
    if (player === null || report === null) {
      this.caption.textContent = 'Your cities show here during a game.';
      this.table.dataset.player = '';
      return;
    }
    this.caption.textContent = `Player ${player}'s cities`;
    this.table.dataset.player = String(player);
    this.addRows(this.table.tBodies[0], report);
  }

  // Shows the cities of every player of a game that has finished, side by
  // side; `finals` holds a player's number (1 to 10) and report each.
  /** @param {{ player: number, report: BoardReport }[]} finals */
  showFinal(finals) {
    this.clear();
    this.caption.textContent = 'Every player\'s final cities are below.';
    this.table.dataset.player = 'final';
    const names = finals.map(({ player }) => `Player ${player}`);
    const wide = newTable('board final-wide');
    wide.createCaption().textContent = 'Every player\'s final cities, over their three cities';
    wide.createTHead().append(headRow(names));
    const wideBody = wide.createTBody();
    for (const [heading, ...figures] of finalRows(finals)) wideBody.append(tableRow(heading, figures));
    const narrow = newTable('board final-narrow');
    narrow.createCaption().textContent = 'Every player\'s totals over their three cities';
    const head = document.createElement('tr');
    for (const text of ['Player', 'Money', 'Building levels', 'Soldiers']) {
      head.append(element('th', text, { scope: 'col' }));
    }
    narrow.createTHead().append(head);
    const narrowBody = narrow.createTBody();
    const details = finals.map(({ player, report }) => {
      const { money, buildings, soldiers } = totals(report);
      narrowBody.append(tableRow(`Player ${player}`,
                                 [`$${money}`, String(sumOf(buildings)), String(sumOf(soldiers))]));
      return this.cityDetails(player, report);
    });
    this.final.replaceChildren(element('h2', 'Every player\'s final cities', { id: 'final-heading' }),
                               wide, narrow, ...details);
    this.final.hidden = false;
  }

  // Player `player`'s three cities, behind their name.
  /** @param {number} player @param {BoardReport} report */
  cityDetails(player, report) {
    const details = element('details', '', { class: 'final-cities' });
    details.append(element('summary', `Player ${player}'s three cities`));
    const cities = newTable('board');
    cities.createTHead().append(headRow(['City 1', 'City 2', 'City 3']));
    this.addRows(cities.createTBody(), report);
    details.append(cities);
    return details;
  }

  clear() {
    this.table.tBodies[0].replaceChildren();
    this.final.hidden = true;
    this.final.replaceChildren();
  }

  /** @param {HTMLTableSectionElement} body @param {BoardReport} report */
  addRows(body, report) {
    for (const [heading, ...figures] of boardRows(report)) {
      const row = body.insertRow();
      const th = document.createElement('th');
      th.scope = 'row';
      th.textContent = heading;
      row.append(th);
      for (const figure of figures) row.insertCell().textContent = figure;
    }
  }
}
