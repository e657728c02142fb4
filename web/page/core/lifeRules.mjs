// The rules of a game's life on the page, as plain functions of plain
// facts: the states, the events that move a game between them, and what a
// state and the game's position say of whose move it is, to whom the game
// goes next, and whose cities the board shows. Nothing here keeps anything
// or touches the run: gameLife.mjs gathers the facts and carries out what
// the rules decide.
//
// The states:
//   loading   the page has opened, and nothing is played yet;
//   offering  the kept games are offered, to resume one or start anew;
//   new       a new game has started, before its first question;
//   resuming  a kept game is replayed to where it stood;
//   opening   a game link is replayed to the turn it names, taking no key;
//   refused   a link could not be opened: the kept games are offered next;
//   arrived   the link's game waits at its player's turn, nothing to send;
//   playing   the game is played here;
//   handing   the turn has passed to another player, and no answer is taken
//             here until the players send the game on or pass the device,
//             and the next player takes the turn;
//   sent      the game's link was made for the player whose turn it is,
//             and the game waits for them (also after a reload);
//   ended     the program has ended, and Enter starts a new game;
//   elsewhere a link took the game further in another tab, which holds it
//             now: the kept games are offered next;
//   failed    the program could not be loaded.
import { moveKind } from './keptIndex.mjs';

/** @typedef {'loading' | 'offering' | 'new' | 'resuming' | 'opening' | 'refused' | 'arrived' | 'playing' |
 *   'handing' | 'sent' | 'ended' | 'elsewhere' | 'failed'} LifeState */
/**
 * The events: a new game started (`start`), a kept game resumed, a link
 * opened; the run's first question (`waited`), its failure to load, its
 * end; the turn passed to another player (`handOver`), or taken on by
 * answers given before the hand-over (`goOn`); the link sent (`sent`); an
 * answer given here (`answered`); the next player taking the turn here
 * (`taken`); the sent game played here anyway (`playHere`); a link come to
 * its turn (`arrived`) or refused; the game taken by another tab
 * (`elsewhere`); the kept games offered (`offer`).
 * @typedef {'start' | 'resume' | 'open' | 'waited' | 'failed' | 'ended' | 'handOver' | 'goOn' | 'sent' |
 *   'answered' | 'taken' | 'playHere' | 'arrived' | 'refused' | 'elsewhere' | 'offer'} LifeEvent
 */

// What a game leaves for a new one, another kept game or a link, from
// every state where a game is played.
/** @type {Partial<Record<LifeEvent, LifeState>>} */
const LEAVING = { start: 'new', open: 'opening', elsewhere: 'elsewhere', offer: 'offering' };
/** @type {Partial<Record<LifeEvent, LifeState>>} */
const CHOOSING = { offer: 'offering', start: 'new', resume: 'resuming', open: 'opening' };

// The events each state takes, and the state each leads to; an event that
// a state does not take changes nothing.
/** @type {Record<LifeState, Partial<Record<LifeEvent, LifeState>>>} */
export const LIFE_EVENTS = {
  loading: CHOOSING,
  offering: CHOOSING,
  refused: CHOOSING,
  elsewhere: CHOOSING,
  new: { ...LEAVING, waited: 'playing', ended: 'ended', failed: 'failed' },
  resuming: { ...LEAVING, waited: 'playing', ended: 'ended', failed: 'failed' },
  opening: { arrived: 'arrived', refused: 'refused', failed: 'failed' },
  arrived: { ...LEAVING, answered: 'playing', ended: 'ended' },
  playing: { ...LEAVING, handOver: 'handing', sent: 'sent', ended: 'ended' },
  handing: { ...LEAVING, goOn: 'playing', taken: 'playing', sent: 'sent', ended: 'ended' },
  sent: { ...LEAVING, answered: 'playing', playHere: 'playing', ended: 'ended' },
  ended: { start: 'new', open: 'opening', offer: 'offering' },
  failed: { open: 'opening' },
};

// The state that `event` leads to from `state`: `state` itself when it does
// not take the event.
/** @param {LifeState} state @param {LifeEvent} event @returns {LifeState} */
export const step = (state, event) => LIFE_EVENTS[state][event] ?? state;

/** @param {LifeState} state @param {LifeEvent} event */
export const takes = (state, event) => LIFE_EVENTS[state][event] !== undefined;

// Whether what the player types reaches the run: not while a link's game
// is replayed, the game waits for the player it was sent to, or the turn
// is handed over.
/** @param {LifeState} state */
export const takesKeys = (state) => state !== 'opening' && state !== 'sent' && state !== 'handing';

// A turn ([turn, of turns, player]) as a key to compare: '' for none.
/** @param {number[] | null} turn */
export const turnKey = (turn) => (turn === null ? '' : turn.join('/'));

/**
 * Where the game stands on screen: whether the run waits for an answer, the
 * turn on screen, whether its first question is on screen, and the number
 * of players once a game has finished.
 * @typedef {{ waiting: boolean, turn: number[] | null, begins: boolean, finishedPlayers: number | null,
 *   atMainMenu: boolean }} Position
 */
/**
 * How the game is played on this device: whether its players pass it
 * around (null: not said), its seat, the turns taken here after a hand-over
 * and passed this once (keys of turnKey), whether this device plays
 * another's turn after sending it, and whether links work here.
 * @typedef {{ together: boolean | null, seat: number | null, taken: string | null,
 *   passedOnce: string | null, anyway: boolean, linksWork: boolean }} Seating
 */

// The player whose device this is, in a game played apart, or null.
/** @param {{ together: boolean | null, seat: number | null }} seating */
export const seatOf = ({ together, seat }) => (together === false ? seat : null);

// The player whose turn has just begun after another's, at the first
// question of that turn, until the turn is taken here, and unless this
// device is theirs; else null.
/** @param {Position} position @param {Seating} seating @returns {number | null} */
export function nextPlayer({ waiting, turn, begins }, seating) {
  if (!waiting || turn === null || turnKey(turn) === seating.taken) return null;
  if ((turn[0] === 1 && turn[2] === 1) || !begins) return null;
  // This device's own player, in a game played apart, has the device.
  const move = moveKind({
    player: turn[2], finished: false, sent: false, together: seating.together, seat: seatOf(seating),
  });
  return move === 'here' ? null : turn[2];
}

// Whom to offer the game to: the next player, at a hand-over, or once a
// game played apart has finished, every player ('all'), until the next
// game begins.
/** @param {LifeState} state @param {Position} position @param {Seating} seating @returns {number | 'all' | null} */
export function sendTo(state, position, seating) {
  if (state === 'arrived' || !position.waiting) return null;
  if (position.turn === null) {
    return seating.linksWork && position.finishedPlayers !== null && seating.together === false &&
      position.atMainMenu ? 'all' : null;
  }
  return nextPlayer(position, seating);
}

// How the offer to send the game on is made: where no link can be made, or
// the players pass the device this once, only whom to pass it to.
/** @param {number[] | null} turn @param {Seating} seating @returns {import('./gameTypes.mjs').SendMode} */
export function sendMode(turn, { linksWork, passedOnce, together }) {
  if (!linksWork || turnKey(turn) === passedOnce) return 'together';
  if (together === null) return 'ask';
  return together ? 'together' : 'apart';
}

// Whose cities the board shows while `player` has the turn: between the
// turns of this device's player, theirs; else the player's whose turn it
// is.
/** @param {LifeState} state @param {number | null} player @param {Seating} seating */
export function boardPlayer(state, player, seating) {
  const seat = seatOf(seating);
  if (seat === null || player === null || seat === player || seating.anyway) return player;
  return state === 'sent' || state === 'handing' ? seat : player;
}

// The events that a report of the run brings, in `state`, in order: the
// run failed, its first question came, the turn passed to another player
// (`next`), or answers given before the hand-over took the turn on; a kept
// game that waits for the player it was sent to (`waitsForSent`, to
// `sentTo`) waits again rather than handing over; then the run's end.
/**
 * @param {LifeState} state
 * @param {string} run the run's state
 * @param {{ next: number | null, waitsForSent: boolean, sentTo: number | 'all' | null }} facts
 * @returns {LifeEvent[]}
 */
export function reportEvents(state, run, { next, waitsForSent, sentTo }) {
  /** @type {LifeEvent[]} */
  const events = [];
  let now = state;
  const add = (/** @type {LifeEvent} */ event) => {
    events.push(event);
    now = step(now, event);
  };
  if (run === 'failed' && takes(now, 'failed')) add('failed');
  if (run === 'waiting' && (now === 'new' || now === 'resuming')) add('waited');
  if (now === 'playing' && !waitsForSent && next !== null) add('handOver');
  else if (now === 'handing' && run === 'waiting' && next === null) add('goOn');
  if (now === 'playing' && waitsForSent && typeof sentTo === 'number') add('sent');
  if (run === 'ended' && takes(now, 'ended')) add('ended');
  return events;
}
