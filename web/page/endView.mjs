// The end of a game, drawn from its charts (core/endCharts.mjs): every
// player's money over the turns as lines, each player's with its own mark
// and label so that colour is never the only cue, with the figures behind
// it a tap away; and for each building and each soldier type a bar per
// player, in tables with a row per player whose names stay in sight.

import { element, shape } from './drawing.mjs';

/** @typedef {import('./core/gameTypes.mjs').EndCharts} EndCharts */
/** @typedef {import('./core/gameTypes.mjs').EndKind} EndKind */

// The money chart's size in its own units, and its margins.
const WIDTH = 320;
const HEIGHT = 150;
const LEFT = 6;
const RIGHT = 26;
const TOP = 16;
const BOTTOM = 16;
// The least room between two lines' labels.
const LABEL_GAP = 8;

// The marks of the players' lines, in turn: each a path around 0,0.
const MARKS = [
  'M-3 0a3 3 0 1 0 6 0a3 3 0 1 0-6 0', 'M-3-3h6v6h-6z', 'M0-4l4 7h-8z', 'M0-4l4 4-4 4-4-4z',
  'M-3-3l6 6M3-3l-6 6', 'M-4 0h8M0-4v8', 'M0 4l4-7h-8z', 'M-4-2h8v4h-8z', 'M-2-4h4v8h-4z', 'M-3 3h6L0-3z',
];



// A table with a row per player: a heading cell with the player's name,
// then a cell for each figure, under the column's heading.
/** @param {string} caption @param {string[]} columns @param {string[]} players @param {(HTMLElement | string)[][]} rows */
function playerTable(caption, columns, players, rows) {
  const table = /** @type {HTMLTableElement} */ (element('table', '', { class: 'end-table' }));
  table.createCaption().textContent = caption;
  const head = table.createTHead().insertRow();
  head.append(element('th', 'Player', { scope: 'col' }));
  for (const column of columns) head.append(element('th', column, { scope: 'col' }));
  const body = table.createTBody();
  players.forEach((name, i) => {
    const row = body.insertRow();
    row.append(element('th', name, { scope: 'row' }));
    for (const cell of rows[i]) row.insertCell().append(cell);
  });
  // The rows scroll sideways where they are wider than the screen, also
  // from the keyboard.
  const box = element('div', '', { class: 'end-table-box', tabindex: '0', role: 'group', 'aria-label': caption });
  box.append(table);
  return box;
}

// A label of the money chart at `x`, `y`, anchored at its `anchor`.
/** @param {string} text @param {number} x @param {number} y @param {string} anchor */
function label(text, x, y, anchor) {
  const made = shape('text', { x, y, 'text-anchor': anchor, class: 'chart-label' });
  made.textContent = text;
  return made;
}

// Each player's money over the turns, as lines on one scale from nothing
// to the most any player held, the scale's ends and the points named.
/** @param {EndCharts} end */
function moneyChart(end) {
  const values = end.money.map(({ points }) => points.map(Number));
  const top = Math.max(1, ...values.flat());
  const steps = Math.max(1, end.points.length - 1);
  /** @param {number} i */
  const x = (i) => LEFT + (i * (WIDTH - LEFT - RIGHT)) / steps;
  /** @param {number} value */
  const y = (value) => TOP + (1 - value / top) * (HEIGHT - TOP - BOTTOM);
  const chart = shape('svg', {
    viewBox: `0 0 ${WIDTH} ${HEIGHT}`, class: 'money-chart', role: 'img',
    'aria-label': `Every player's money over the turns, from ${end.points[0]} to ${end.points[end.points.length - 1]}; ` +
      'the figures are in the table below the chart.',
  });
  chart.append(shape('line', { x1: LEFT, y1: y(0), x2: WIDTH - RIGHT, y2: y(0), class: 'axis' }),
               shape('line', { x1: LEFT, y1: y(top), x2: WIDTH - RIGHT, y2: y(top), class: 'axis top' }),
               label(end.mostMoney, LEFT, TOP - 4, 'start'), label('$0', LEFT, HEIGHT - 4, 'start'),
               label(end.points[0], x(0) + 14, HEIGHT - 4, 'start'),
               label(end.points[end.points.length - 1], x(steps), HEIGHT - 4, 'end'));
  values.forEach((points, p) => {
    const path = points.map((value, i) => `${i === 0 ? 'M' : 'L'}${x(i).toFixed(1)} ${y(value).toFixed(1)}`).join('');
    chart.append(shape('path', { d: path, class: `line line-${p % MARKS.length}` }));
    points.forEach((value, i) => chart.append(shape('path', {
      d: MARKS[p % MARKS.length], transform: `translate(${x(i).toFixed(1)} ${y(value).toFixed(1)})`,
      class: `mark line-${p % MARKS.length}`,
    })));
  });
  // Each line's label at its end, moved apart from the others where lines
  // end close together.
  const ends = values.map((points, p) => ({ p, at: y(points[points.length - 1]) + 3 }))
    .sort((a, b) => a.at - b.at);
  ends.forEach((placed, i) => {
    if (i > 0) placed.at = Math.max(placed.at, ends[i - 1].at + LABEL_GAP);
  });
  const overflow = Math.max(0, (ends.at(-1)?.at ?? 0) - HEIGHT);
  for (const { p, at } of ends) {
    const name = shape('text', { x: x(steps) + 5, y: (at - overflow).toFixed(1), class: 'line-label' });
    name.textContent = `P${end.money[p].player}`;
    chart.append(name);
  }
  return chart;
}

// The legend of the money chart: each player's mark and name.
/** @param {EndCharts} end */
function legend(end) {
  const list = element('ul', '', { class: 'legend' });
  end.players.forEach((name, p) => {
    const item = element('li', '');
    const mark = shape('svg', { viewBox: '-5 -5 10 10', class: 'legend-mark', 'aria-hidden': 'true' });
    mark.append(shape('path', { d: MARKS[p % MARKS.length], class: `mark line-${p % MARKS.length}` }));
    item.append(mark, ` ${name} (P${end.money[p].player})`);
    list.append(item);
  });
  return list;
}

// A bar and its figure, the bar's length its share of `most`.
/** @param {number} value @param {string} text @param {number} most */
function bar(value, text, most) {
  const cell = element('span', '', { class: 'bar-cell' });
  const track = element('span', '', { class: 'bar-track' });
  const shown = element('span', '', { class: 'bar' });
  shown.style.width = `${most === 0 ? 0 : Math.round((100 * value) / most)}%`;
  track.append(shown);
  cell.append(track, element('span', text, { class: 'bar-figure' }));
  return cell;
}

// The bars of some kinds, a column per kind and a row per player, each bar
// on the scale of its own kind.
/** @param {string} caption @param {EndKind[]} kinds @param {string[]} players */
function barTable(caption, kinds, players) {
  const most = kinds.map(({ most: bound, values }) => bound || Math.max(...values));
  const rows = players.map((_, i) => kinds.map(({ values, texts }, k) => bar(values[i], texts[i], most[k])));
  return playerTable(caption, kinds.map(({ name }) => name), players, rows);
}

// Draws `end` into `final` and shows it.
/** @param {HTMLElement} final @param {EndCharts} end */
export function showEnd(final, end) {
  const money = element('figure', '', { class: 'end-chart' });
  money.append(element('figcaption', 'Money over the turns, over each player\'s three cities'),
               moneyChart(end), legend(end));
  const figures = element('details', '', { class: 'end-figures' });
  figures.append(element('summary', 'The money at each turn, as figures'),
                 playerTable('Money as each turn began, and at the end', end.points, end.players,
                             end.money.map(({ texts }) => texts)));
  final.replaceChildren(
    element('h2', 'The end of the game: every player\'s cities', { id: 'final-heading' }),
    money, figures,
    barTable('Buildings: levels over the three cities', end.buildings, end.players),
    barTable('Soldiers over the three cities', end.soldiers, end.players),
  );
  final.hidden = false;
}
