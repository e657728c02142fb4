// The board: a card for each of the three cities of the player whose turn
// it is (core/cityCards.mjs), with its picture, its figures and what
// changed since the player's last turn, the city being visited marked;
// filled whenever the program waits for an answer. After a game, the end's
// charts (endView.mjs) stand in its place.
import { cityPicture } from './cityPicture.mjs';
import { element } from './drawing.mjs';
import { showEnd } from './endView.mjs';

/** @typedef {import('./core/gameTypes.mjs').CityCard} CityCard */
/** @typedef {import('./core/gameTypes.mjs').BoardCards} BoardCards */


// A figure's row: its name, and its value as shown (a meter before it,
// when given); the figure is named, and its plain value kept, for the tests.
/**
 * @param {string} name @param {string} value @param {string} figure @param {string | number} plain
 * @param {{ value: number, max: number } | null} [meter]
 */
function figureRow(name, value, figure, plain, meter = null) {
  const row = element('div', '', { class: 'figure' });
  const shown = element('dd', '', { 'data-figure': figure, 'data-value': String(plain) });
  if (meter !== null) {
    // The text says what the meter shows.
    shown.append(element('meter', '', {
      min: '0', max: String(Math.max(meter.max, 1)), value: String(meter.value), 'aria-hidden': 'true',
    }));
  }
  shown.append(element('span', value));
  row.append(element('dt', name), shown);
  return row;
}

// One city's card; what changed is told as `changed` names it.
/** @param {CityCard} card @param {string} changed */
function cityCard(card, changed) {
  const made = element('article', '', { class: 'city-card', 'data-city': String(card.city) });
  const heading = element('h3', `City ${card.city}`);
  if (card.visited) {
    made.dataset.visited = '';
    heading.append(element('span', 'you are here', { class: 'visiting' }));
  }
  made.append(heading, cityPicture(card));
  if (card.changes.length > 0) {
    // Each change whole on its line: "-$400,000" never parts at its sign.
    const changes = element('p', `${changed}: `, { class: 'changes' });
    card.changes.forEach((change, i) => {
      changes.append(element('span', change, { class: 'change' }), i + 1 < card.changes.length ? ', ' : '');
    });
    made.append(changes);
  }
  const figures = element('dl', '', { class: 'figures' });
  figures.append(figureRow('Money', card.money, 'money', card.plain.money),
                 figureRow('Income next turn', card.income, 'income', card.plain.income));
  card.buildings.forEach(({ name, level, max }, i) => {
    figures.append(figureRow(name, `${level} of ${max}`, `building-${i}`, level, { value: level, max }));
  });
  const { used, total, text } = card.food;
  figures.append(figureRow('Food room used', text, 'food', total - used, { value: used, max: total }));
  const soldiers = element('dl', '', { class: 'figures soldiers' });
  card.soldiers.forEach(({ name, count, text: shown }, i) => soldiers.append(figureRow(name, shown, `soldier-${i}`, count)));
  made.append(figures, element('h4', 'Soldiers'), soldiers);
  return made;
}

export class Board {
  // `section` holds the board: its heading `#board-heading`, then the
  // cards. `final` is an empty element, hidden, where the end of a game
  // shows. `line`, a hidden button, shows the city visited in a line of
  // text (its first child) beside the answer, and brings the board into
  // sight.
  /** @param {HTMLElement} section @param {HTMLElement} final @param {HTMLElement} line */
  constructor(section, final, line) {
    this.section = section;
    this.final = final;
    this.line = line;
    line.addEventListener('click', () => section.scrollIntoView({ block: 'start' }));
    this.heading = element('h2', '', { id: 'board-heading' });
    // On a phone the cards scroll sideways, also from the keyboard.
    this.cards = element('div', '', { class: 'cards', tabindex: '0', role: 'group', 'aria-labelledby': 'board-heading' });
    section.replaceChildren(this.heading, this.cards);
    this.show({ player: null, name: '', cards: [], account: false });
  }

  // Shows the cards of a player's cities, or the end of a game.
  /** @param {BoardCards} board */
  show(board) {
    this.final.hidden = true;
    this.final.replaceChildren();
    // At the end, the end's charts take the board's place.
    this.section.hidden = 'end' in board;
    if ('end' in board) {
      this.section.dataset.player = 'final';
      this.cards.replaceChildren();
      showEnd(this.final, board.end);
      return;
    }
    const { player, name, cards, account } = board;
    this.section.dataset.player = player === null ? '' : String(player);
    this.heading.textContent = player === null || cards.length === 0
      ? 'Your cities show here during a game.' : `${name}'s cities`;
    const changed = account ? `${name}'s turn` : 'Since your last turn';
    this.cards.replaceChildren(...cards.map((card) => cityCard(card, changed)));
  }

  // Shows the city visited in a line, or hides the line.
  /** @param {string | null} text */
  showLine(text) {
    this.line.hidden = text === null;
    /** @type {HTMLElement} */ (this.line.firstElementChild).textContent = text ?? '';
  }
}
