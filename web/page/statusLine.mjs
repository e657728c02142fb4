// What the page says of the game in words: the status line under the
// terminal, the line that says whose turn it is, what the other players did
// since a player's last turn, and notices above the game.
import {
  FINAL_CITIES_TEXT, GAME_OVER_TEXT, guestText, seatText, turnText,
} from './core/lifeWording.mjs';
import { playerName } from './core/playerNames.mjs';

// The most notices shown at once; an older one gives way to a newer.
const MAX_NOTES = 3;

// Shows a message above the game, after those still shown, so that one
// notice does not hide another that came just before it. They stay until
// the player closes them, or until what is returned takes this one back,
// once what it says no longer holds.
/** @param {string} text @returns {() => void} */
export function note(text) {
  const notice = /** @type {HTMLElement} */ (document.getElementById('notice'));
  const shown = [...notice.querySelectorAll('p')];
  for (const old of shown) {
    if (old.textContent === text) old.remove();
  }
  const line = document.createElement('p');
  line.textContent = text;
  notice.querySelector('button')?.before(line);
  const lines = [...notice.querySelectorAll('p')];
  lines.slice(0, Math.max(0, lines.length - MAX_NOTES)).forEach((old) => old.remove());
  notice.hidden = false;
  return () => {
    if (!line.isConnected) return;
    line.remove();
    notice.hidden = notice.querySelector('p') === null;
  };
}

// Asks the player, in a notice of its own that stays until answered,
// whether a kept game may go: `text` says which and why. Resolves to true
// for "Let that game go" and false for "Keep that game"; a question asked
// again before the last was answered answers that one with "Keep that
// game".
/** @type {((letGo: boolean) => void) | null} */
let answerRoom = null;
/** @param {string} text @returns {Promise<boolean>} */
export function askToLetGo(text) {
  const room = /** @type {HTMLElement} */ (document.getElementById('room'));
  answerRoom?.(false);
  // Once answered, the keys go back to where they went before.
  const focused = document.activeElement;
  /** @type {HTMLElement} */ (document.getElementById('room-text')).textContent = text;
  room.hidden = false;
  return new Promise((resolve) => {
    answerRoom = (letGo) => {
      answerRoom = null;
      room.hidden = true;
      if (focused instanceof HTMLElement && focused.isConnected) focused.focus();
      resolve(letGo);
    };
  });
}

// The notices' Close button lets them all go; the question of room is
// answered by its two buttons.
export function watchNotices() {
  const notice = /** @type {HTMLElement} */ (document.getElementById('notice'));
  notice.querySelector('button')?.addEventListener('click', () => {
    notice.querySelectorAll('p').forEach((line) => line.remove());
    notice.hidden = true;
  });
  document.getElementById('room-let-go')?.addEventListener('click', () => answerRoom?.(true));
  document.getElementById('room-keep')?.addEventListener('click', () => answerRoom?.(false));
}

export class StatusLine {
  /**
   * @param {HTMLElement} status the status line, a polite live region
   * @param {HTMLElement} turn the line that says whose turn it is
   * @param {HTMLElement} story what the other players did, a live region
   *   with a list
   * @param {HTMLElement} seat the line that says whose device this is
   */
  constructor(status, turn, story, seat) {
    this.status = status;
    this.turn = turn;
    this.seat = seat;
    this.story = story;
    // Opens what the other players did again, once it was closed.
    this.reopen = /** @type {HTMLElement} */ (document.getElementById('story-open'));
    story.querySelector('button')?.addEventListener('click', () => this.open(false));
    this.reopen.addEventListener('click', () => this.open(true));
  }

  // Shows the account of the other players' turns (`open`), or only the
  // control that opens it.
  /** @param {boolean} open */
  open(open) {
    const focused = this.story.contains(document.activeElement);
    this.story.hidden = !open;
    this.reopen.hidden = open;
    if (focused) this.reopen.focus();
  }

  // Says `text`, marked with `state` for the page's style. The text is set
  // only when it changes, so that a screen reader does not repeat it after
  // every answer.
  /** @param {string} text @param {string} state */
  set(text, state) {
    if (this.status.textContent !== text) this.status.textContent = text;
    this.status.dataset.state = state;
  }

  // Tells what the other players did, a line a turn, open or behind the
  // control that opens it again; `tell([])` takes it away.
  /** @param {string[]} lines @param {boolean} [open] */
  tell(lines, open = true) {
    const list = /** @type {HTMLElement} */ (this.story.querySelector('ul'));
    list.replaceChildren(...lines.map((line) => {
      const item = document.createElement('li');
      item.textContent = line;
      return item;
    }));
    this.story.hidden = lines.length === 0 || !open;
    this.reopen.hidden = lines.length === 0 || open;
  }

  // Whose device this is, in a game played apart (null for none), and
  // whose turn it plays if it is another's (`guest`).
  /** @param {number | null} seat @param {number | null} guest @param {(string | null)[] | null} [names] */
  showSeat(seat, guest, names = null) {
    const text = seat === null ? ''
      : guest === null ? seatText(playerName(names, seat))
        : `${seatText(playerName(names, seat))}. ${guestText(playerName(names, guest))}`;
    if (this.seat.textContent !== text) this.seat.textContent = text;
    this.seat.hidden = text === '';
  }

  // Whose turn it is (`turn` is [turn, of turns, player]), or nothing;
  // when a game has just finished (`over`), that it has, with a link to
  // every player's final cities.
  /** @param {number[] | null} turn @param {boolean} [over] @param {(string | null)[] | null} [names] */
  showTurn(turn, over = false, names = null) {
    if (turn === null && over) {
      if (this.turn.textContent !== `${GAME_OVER_TEXT}${FINAL_CITIES_TEXT}`) {
        const link = document.createElement('a');
        link.href = '#final';
        link.textContent = FINAL_CITIES_TEXT;
        this.turn.replaceChildren(GAME_OVER_TEXT, link);
      }
      this.turn.hidden = false;
      return;
    }
    const text = turn === null ? '' : turnText(turn, playerName(names, turn[2]));
    if (this.turn.textContent !== text) this.turn.textContent = text;
    this.turn.hidden = text === '';
  }
}
