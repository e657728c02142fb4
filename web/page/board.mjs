// The board: what the three cities of the player whose turn it is hold, as
// the program itself reports it (Session.board), in a table with a column
// per city. It is filled whenever the program waits for an answer; after a
// game, it holds every player's final cities.

// The rows of the table: a heading and the three cities' figures.
export function boardRows(report) {
  const { cities } = report;
  const row = (heading, figure) => [heading, ...cities.map(figure)];
  return [
    row('Money', (c) => `$${c.money}`),
    ...report.buildings.map((name, i) => row(`${name} level`, (c) => String(c.buildings[i]))),
    ...report.soldiers.map((name, i) => row(name, (c) => String(c.soldiers[i]))),
    row('Food room left', (c) => String(c.foodRoom)),
    row('Income next turn', (c) => `$${c.income}`),
  ];
}

export class Board {
  // `table` is an empty <table>; its caption names the player.
  constructor(table) {
    this.table = table;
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

  // Shows the cities of every player of a game that has finished, each
  // player's rows under a heading of their own; `finals` holds a player's
  // number (1 to 10) and report each.
  /** @param {{ player: number, report: any }[]} finals */
  showFinal(finals) {
    this.clear();
    this.caption.textContent = 'Every player\'s final cities';
    this.table.dataset.player = 'final';
    for (const [i, { player, report }] of finals.entries()) {
      const body = i === 0 ? this.table.tBodies[0] : this.table.createTBody();
      const cell = document.createElement('th');
      cell.scope = 'colgroup';
      cell.colSpan = 4;
      cell.textContent = `Player ${player}`;
      body.insertRow().append(cell);
      this.addRows(body, report);
    }
  }

  clear() {
    const [first, ...others] = this.table.tBodies;
    first.replaceChildren();
    others.forEach((body) => body.remove());
  }

  /** @param {HTMLTableSectionElement} body */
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
