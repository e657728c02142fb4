// The kept games that a page offers when it opens: each with what it is (its
// players and turn, whose move it is from this device, the last turn played,
// its moves, when it was last played) and what can be done with it. A game
// of this version may be resumed; one of another version resumed on that
// version, where the site still has it; a damaged one only have its answers
// saved as text. Any of them may be deleted. The games stand in groups:
// those whose move is made here, those that wait for other players, those
// that have ended, and those this version cannot play; each is opened with
// the word that fits it.

import { describeKept, movesOf } from './core/gameStore.mjs';
import { GROUPS, standing } from './core/keptList.mjs';
import { playerName } from './core/playerNames.mjs';
import { element } from './drawing.mjs';

/** @typedef {import('./core/gameTypes.mjs').KeptGame} KeptGame */
/** @typedef {import('./core/gameTypes.mjs').ListEntry} ListEntry */

// A game as the list's buttons name it: its turn, its moves, when it was
// last played.
/** @param {KeptGame} game */
function named(game) {
  const when = game.updated !== undefined && game.updated > 0 ? `, last played ${new Date(game.updated).toLocaleString()}` : '';
  const text = describeKept(game);
  return `${text[0].toUpperCase()}${text.slice(1)}${when}`;
}

/** @param {ListEntry} entry */
function describe({ game, kind, thisTab, there }) {
  const when = game.updated !== undefined && game.updated > 0
    ? `last played ${new Date(game.updated).toLocaleString()}` : 'from an earlier visit';
  const moves = movesOf(game);
  if (kind === 'damaged') {
    const readable = (game.answers ?? 0) > 0 ? ` (${moves} can be read)` : '';
    return `A kept game, ${when}, is damaged and cannot be resumed: ${game.damaged}${readable}.`;
  }
  /** @type {Record<ListEntry['kind'], string>} */
  const notes = {
    damaged: '',
    resumable: '',
    held: ' It is open in another tab.',
    foreign: ' It was kept by another version of this page.',
  };
  // A version whose files this browser no longer holds whole cannot be
  // resumed: the program of another would not play the answers alike.
  const gone = kind === 'foreign' && !there
    ? ' This browser no longer holds that version whole, so it cannot be resumed: save its answers to keep them.'
    : '';
  const story = game.story ? ` Last: ${game.story}` : '';
  const guest = game.guest ? ` ${playerName(game.names, game.guest)}'s turn was played here for them.` : '';
  return `${standing(game)}.${guest}${story} ${moves}, ${when}.${thisTab ? ' The game of this tab.' : ''}` +
    `${notes[kind]}${gone}`;
}

// The word that opens a game of each group here: one to play, one to look
// at while others play, one to see how it ended.
/** @type {Record<ListEntry['group'], string>} */
const OPEN = { turn: 'Resume', waiting: 'Open it', ended: 'See its end', other: 'Resume' };

// A button of the list, named for its game (`game`, as a screen reader
// says it) besides what it shows.
/** @param {string} text @param {string} game @param {() => void} action */
function button(text, game, action, once = true) {
  const made = element('button', text, { type: 'button', 'aria-label': `${text}: ${game}` });
  made.addEventListener('click', action, { once });
  return /** @type {HTMLButtonElement} */ (made);
}

export class KeptGames {
  // `container` is shown while the list waits for a choice; the games go
  // into `list`; `anew` starts a new game. `actions` holds what the
  // buttons do: resume(entry), resumeThere(entry), save(entry),
  // remove(entry), anew().
  /**
   * @param {HTMLElement} container @param {HTMLElement} list @param {HTMLElement} anew
   * @param {{ resume(entry: ListEntry): void, resumeThere(entry: ListEntry): void,
   *   save(entry: ListEntry): void, remove(entry: ListEntry): void, anew(): void }} actions
   */
  constructor(container, list, anew, actions) {
    this.container = container;
    this.list = list;
    this.actions = actions;
    anew.addEventListener('click', () => actions.anew());
  }

  // Shows `entries` ({ game, kind, thisTab, there, group }: `kind` is
  // 'resumable', 'held', 'foreign' or 'damaged'; `there` the address of the
  // version that can resume a foreign game), in their groups. The first
  // game that can be resumed here gets the focus.
  /** @param {ListEntry[]} entries */
  show(entries) {
    const items = entries.map((entry) => this.item(entry));
    const groups = GROUPS.flatMap(([group, heading]) => {
      const members = items.filter((_, i) => entries[i].group === group);
      if (members.length === 0) return [];
      const section = element('section', '', { class: 'kept-group', 'data-group': group });
      const list = element('ul');
      list.append(...members);
      section.append(element('h2', heading), list);
      return [section];
    });
    this.list.replaceChildren(...groups);
    // Shown first: a hidden button cannot take the focus.
    this.container.hidden = false;
    const first = entries.findIndex((entry) => entry.kind === 'resumable');
    if (first >= 0) {
      const resume = /** @type {HTMLButtonElement} */ (items[first].querySelector('button'));
      resume.id = 'resume-button';
      resume.focus();
    }
  }

  // One game of the list, with what can be done with it.
  /** @param {ListEntry} entry */
  item(entry) {
    const item = document.createElement('li');
    const text = document.createElement('p');
    text.textContent = describe(entry);
    item.append(text);
    const game = named(entry.game);
    if (entry.kind === 'resumable') {
      item.append(button(OPEN[entry.group], game, () => this.actions.resume(entry)));
    } else if (entry.kind === 'foreign' && entry.there) {
      item.append(button('Resume on its version', game, () => this.actions.resumeThere(entry)));
    }
    if ((entry.kind === 'foreign' || entry.kind === 'damaged') && (entry.game.answers ?? 0) > 0) {
      item.append(button('Save its answers', game, () => this.actions.save(entry), false));
    }
    if (entry.kind !== 'held') item.append(this.askToDelete(entry, game));
    return item;
  }

  // Delete asks first: its button gives way to "Keep it", where it stood,
  // so that a second tap keeps the game, and "Delete for good" beside it.
  /** @param {ListEntry} entry @param {string} game @returns {HTMLButtonElement} */
  askToDelete(entry, game) {
    const ask = button('Delete', game, () => {
      const choice = document.createElement('span');
      const keep = button('Keep it', game, () => {
        choice.replaceWith(this.askToDelete(entry, game));
      });
      choice.append(keep, button('Delete for good', game, () => this.actions.remove(entry)));
      ask.replaceWith(choice);
      keep.focus();
    });
    return ask;
  }

  hide() {
    this.container.hidden = true;
    this.list.replaceChildren();
  }
}
