// The rules of a game's life on the page, as plain functions of plain
// facts: the states, the events that move a game between them with what
// each move does, and what a state and the game's position say of whose
// move it is, to whom the game goes next, and whose cities the board
// shows. Nothing here keeps anything or touches the run: gameLife.mjs
// gathers the facts and carries out what the rules decide (lifeEffects.mjs).
//
// The states:
//   loading   the page has opened, and nothing is played yet;
//   offering  the kept games are offered, to resume one or start anew;
//   new       a new game has started, before its first question;
//   resuming  a kept game is replayed to where it stood;
//   opening   a game link is replayed to the turn it names, taking no key;
//   refused   a link could not be opened: the kept games are offered next;
//   arrived   the link's game waits at its player's turn, nothing to send;
//   away      the link brought another player's turn to this device, whose
//             seat is another's: nothing is answered here until its player
//             says this device is theirs now;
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
// Of these, `handing`, `sent` and `away` are never kept: they are a game
// played here or arrived seen from where it stands (stateOf).
import { moveKind } from './keptIndex.mjs';

/** @typedef {'loading' | 'offering' | 'new' | 'resuming' | 'opening' | 'refused' | 'arrived' | 'playing' |
 *   'ended' | 'elsewhere' | 'failed'} Stage the states that the life keeps */
/** @typedef {Stage | 'handing' | 'sent' | 'away'} LifeState */
/**
 * The events: a new game started (`start`), a kept game resumed, a link
 * opened; the run's first question (`waited`), its failure to load, its
 * end; the link sent (`sent`), or the device passed this once (`passed`);
 * an answer given here (`answered`); the next player taking the turn here
 * (`taken`); the sent game played here anyway
 * (`playHere`); this device said to be the seat of the player a link
 * brought (`claim`); a link come to its turn (`arrived`) or refused; the game
 * taken by another tab (`elsewhere`); the kept games asked for while a game
 * is on (`leave`), and offered (`offer`).
 * @typedef {'start' | 'resume' | 'open' | 'waited' | 'failed' | 'ended' | 'sent' | 'passed' | 'answered' |
 *   'taken' | 'playHere' | 'claim' | 'arrived' | 'refused' | 'elsewhere' | 'leave' | 'offer'} LifeEvent
 */
/**
 * What a move does, carried out in order by the life: begin a run of the
 * game (`run`) and, for a link, set the time it may take (`patience`);
 * stop the run (`stopRun`); offer the kept games; say the event's notice;
 * forget this tab's game; drop the link from the address; let go of the
 * link being opened; open a link that came meanwhile (`nextLink`); take back a link's notice (`turnOver`); end the kept
 * game (`endJournal`); let go of its lock; keep the link as sent
 * (`markSent`); pass the device for the turn on screen (`passOnce`); play
 * the turn on screen here (`takeTurn`), for its player (`markGuest`, after
 * the game was sent to them); seat the player a link brought
 * (`claimSeat`); focus the answers; show the run
 * anew (`showRun`); keep the list of games offered.
 * @typedef {'run' | 'patience' | 'stopRun' | 'offerGames' | 'notice' | 'forgetTab' | 'dropLink' |
 *   'dropOpening' | 'nextLink' | 'turnOver' | 'endJournal' | 'release' | 'markSent' | 'passOnce' | 'takeTurn' | 'markGuest' | 'claimSeat' |
 *   'focusAnswers' | 'showRun' | 'showList'} Effect
 */
/** @typedef {{ to: Stage, effects: Effect[] }} Move */

/** @param {Stage} to @param {...Effect} effects @returns {Move} */
const go = (to, ...effects) => ({ to, effects });

// What leaves a game for a new one, a link, or the kept games, from every
// state where a game is on; and what the life does between games.
const LEAVING = {
  start: go('new', 'run'), open: go('opening', 'run', 'patience'),
  elsewhere: go('elsewhere', 'notice', 'stopRun', 'forgetTab', 'offerGames'),
  leave: go('loading', 'stopRun', 'offerGames'), offer: go('offering', 'showList'),
};
const CHOOSING = {
  offer: go('offering', 'showList'), start: LEAVING.start, resume: go('resuming', 'run'), open: LEAVING.open,
};
const ENDED = go('ended', 'turnOver', 'endJournal', 'release', 'forgetTab');
// A game played here goes on once it is played here again.
const PLAYED = go('playing');

// The events each state takes, and the move each makes; an event that a
// state does not take changes nothing.
/** @type {Record<LifeState, Partial<Record<LifeEvent, Move>>>} */
export const LIFE_EVENTS = {
  loading: CHOOSING,
  offering: CHOOSING,
  refused: CHOOSING,
  elsewhere: CHOOSING,
  new: { ...LEAVING, waited: PLAYED, ended: ENDED, failed: go('failed') },
  resuming: { ...LEAVING, waited: PLAYED, ended: ENDED, failed: go('failed') },
  opening: {
    arrived: go('arrived', 'dropLink', 'dropOpening', 'nextLink'), failed: go('failed', 'dropOpening', 'nextLink'),
    refused: go('refused', 'dropLink', 'dropOpening', 'notice', 'stopRun', 'forgetTab', 'offerGames', 'nextLink'),
  },
  arrived: { ...LEAVING, answered: PLAYED, ended: ENDED },
  away: { ...LEAVING, claim: go('arrived', 'claimSeat', 'focusAnswers'), ended: ENDED },
  playing: { ...LEAVING, ended: ENDED },
  handing: {
    ...LEAVING, sent: go('playing', 'turnOver', 'markSent'), passed: go('playing', 'passOnce'),
    taken: go('playing', 'takeTurn', 'showRun', 'focusAnswers'), ended: ENDED,
  },
  sent: {
    ...LEAVING, answered: PLAYED, ended: ENDED,
    playHere: go('playing', 'takeTurn', 'markGuest', 'showRun', 'focusAnswers'),
  },
  ended: { start: LEAVING.start, open: LEAVING.open, leave: LEAVING.leave, offer: LEAVING.offer },
  failed: { open: LEAVING.open },
};

// The move that `event` makes from `state`: none when the state does not
// take the event.
/** @param {LifeState} state @param {LifeEvent} event @returns {Move | null} */
export const step = (state, event) => LIFE_EVENTS[state][event] ?? null;

/** @param {LifeState} state @param {LifeEvent} event */
export const takes = (state, event) => LIFE_EVENTS[state][event] !== undefined;

// The state of a game whose life is at `stage`: a game played here is at a
// hand-over while the turn on screen is another's (`next`), and waits for
// its link's player while it stands as it was sent (`waitsForSent`); a
// link's game at another's turn than this device's seat is away.
/** @param {Stage} stage @param {{ next: number | null, waitsForSent: boolean }} facts @returns {LifeState} */
export function stateOf(stage, { next, waitsForSent }) {
  if (next === null) return stage;
  if (stage === 'arrived') return 'away';
  if (stage !== 'playing') return stage;
  return waitsForSent ? 'sent' : 'handing';
}

// Whether what the player types reaches the run: not while a link's game
// is replayed, the game waits for the player it was sent to, the turn is
// handed over, or a link's turn waits for its player to say this device
// is theirs.
/** @param {LifeState} state */
export const takesKeys = (state) => !['opening', 'sent', 'handing', 'away'].includes(state);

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
 * and passed this once (keys of turnKey), whether links work here, and
 * whether the game stands as its link was sent.
 * @typedef {{ together: boolean | null, seat: number | null, taken: string | null,
 *   passedOnce: string | null, linksWork: boolean, sent?: boolean }} Seating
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
// game begins; not an end that came here by link (`sent`, it stands as
// it was sent).
/** @param {LifeState} state @param {Position} position @param {Seating} seating @returns {number | 'all' | null} */
export function sendTo(state, position, seating) {
  if (state === 'arrived' || !position.waiting) return null;
  if (position.turn === null) {
    return seating.linksWork && position.finishedPlayers !== null && seating.together === false &&
      position.atMainMenu && !seating.sent ? 'all' : null;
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

// Whose cities the board shows while `player` has the turn: at a hand-over,
// those of the player who has just played (`last`, when known); between the
// turns of this device's player, and while another's turn waits here,
// theirs; else the player's whose turn it is.
/**
 * @param {LifeState} state @param {number | null} player @param {Seating} seating
 * @param {number | null} [last]
 */
export function boardPlayer(state, player, seating, last = null) {
  if (state === 'handing' && last !== null) return last;
  const seat = seatOf(seating);
  if (seat === null || player === null || seat === player) return player;
  return ['sent', 'handing', 'away'].includes(state) ? seat : player;
}

// The events that a report of the run brings, in `state`, in order: the
// run failed, its first question came, or it ended.
/** @param {LifeState} state @param {string} run the run's state @returns {LifeEvent[]} */
export function reportEvents(state, run) {
  /** @type {LifeEvent[]} */
  const events = [];
  if (run === 'failed' && takes(state, 'failed')) events.push('failed');
  if (run === 'waiting' && (state === 'new' || state === 'resuming')) events.push('waited');
  if (run === 'ended' && takes(state, 'ended')) events.push('ended');
  return events;
}
