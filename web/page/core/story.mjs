// What the other players did since a player's last turn, read from the
// dialogue as the terminal shows it (answers echoed after their prompts):
// one entry per turn, with what was bought in it. A player who opens a
// game's link learns from it what happened while the game was away.
// Nothing here needs a browser.

import {
  BUILT, HIRED, LEVELS_LINE, PLAYERS_PROMPT, PRICE_LINE, SOLDIERS_LINE, TURNS_PROMPT, TURN_HEADING,
  TURN_PROMPT, turnOf,
} from './gameWording.mjs';

// The city chosen at a turn's menu, as the dialogue echoes the answer.
const CITY = new RegExp(`${TURN_PROMPT}([123])$`);

/**
 * One turn of the dialogue: its heading's figures, the index of the
 * heading's line, and what was bought in the turn.
 * @typedef {{ turn: number[], line: number, bought: string[] }} Turn
 */

// The turns of `lines`, in order, each with what its player bought: a
// purchase counts once the program says it succeeded.
/** @param {string[]} lines @returns {Turn[]} */
export function turnsOf(lines) {
  /** @type {Turn[]} */
  const turns = [];
  let city = '';
  let price = '';
  let proposal = '';
  for (const [i, line] of lines.entries()) {
    const heading = line.match(TURN_HEADING);
    if (heading) {
      turns.push({ turn: heading.slice(1).map(Number), line: i, bought: [] });
      proposal = '';
      continue;
    }
    const current = turns[turns.length - 1];
    if (current === undefined) continue;
    const choice = line.match(CITY);
    const charged = line.match(PRICE_LINE);
    const levels = line.match(LEVELS_LINE);
    const soldiers = line.match(SOLDIERS_LINE);
    if (choice) city = choice[1];
    else if (charged) price = charged[1];
    else if (levels) proposal = `${levels[2]} to level ${levels[1]}`;
    else if (soldiers) proposal = `${soldiers[2]} to ${soldiers[1]}`;
    else if ((line.endsWith(BUILT) || line.endsWith(HIRED)) && proposal !== '') {
      current.bought.push(`${proposal} in city ${city} for $${price}`);
      proposal = '';
    }
  }
  return turns;
}

// The turns since player `player` last played, before the turn now begun
// (the last one); every turn before it when the player has not played yet.
/** @param {Turn[]} turns @param {number} player */
export function turnsSince(turns, player) {
  const now = turns.length - 1;
  let from = now - 1;
  while (from >= 0 && turns[from].turn[2] !== player) from--;
  return turns.slice(from + 1, Math.max(now, 0));
}

// The turns of a finished game after player `player`'s last one, for the
// account that the end's link brings; without a player, the last round.
/** @param {Turn[]} turns @param {number | null} player */
export function turnsAfter(turns, player) {
  const last = turns[turns.length - 1];
  if (last === undefined) return [];
  let from = turns.length - 1;
  if (player === null) {
    while (from > 0 && turns[from - 1].turn[0] === last.turn[0]) from--;
    return turns.slice(from);
  }
  while (from >= 0 && turns[from].turn[2] !== player) from--;
  return turns.slice(from + 1);
}

// The number of players that `turns` show: the last player of a round that
// the next round follows. Null when a game begins after the last that
// showed it, undefined when they show nothing of it.
/** @param {Turn[]} turns @returns {number | null | undefined} */
export function playersShown(turns) {
  let shown;
  for (const [i, { turn }] of turns.entries()) {
    if (turn[0] === 1 && turn[2] === 1) shown = null;
    const before = turns[i - 1]?.turn;
    if (before !== undefined && nextRound(before, turn)) shown = before[2];
  }
  return shown;
}

// Whether turn `after` begins the round after that of turn `before`.
/** @param {number[]} before @param {number[]} after */
export const nextRound = (before, after) => after[2] === 1 && after[0] === before[0] + 1 && after[1] === before[1];

// The number of players chosen in `lines` for the last game set up there:
// the answer that stands alone on the line of its question, when the game
// went on to ask for the turns (it had taken that answer, since a number
// typed ahead is taken before its question's line is echoed). Null when
// the lines do not show it, undefined when no game is set up in them.
/** @param {string[]} lines @returns {number | null | undefined} */
export function playersChosen(lines) {
  let chosen;
  for (const [i, line] of lines.entries()) {
    if (!line.startsWith(PLAYERS_PROMPT)) continue;
    const answer = /^\s*\+?(\d+)\s*$/.exec(line.slice(PLAYERS_PROMPT.length));
    const next = lines.slice(i + 1, i + 3).find((after) => after !== '');
    chosen = answer !== null && next?.startsWith(TURNS_PROMPT) ? Number(answer[1]) : null;
  }
  return chosen;
}

// A turn as one line of the account.
/** @param {Turn} turn */
export function storyLine({ turn: [x, y, z], bought }) {
  const what = bought.length === 0 ? 'bought nothing' : bought.join('; ');
  return `Player ${z}, turn ${x} of ${y}: ${what}.`;
}

// Where the turns that a resumed game's facts need begin, found from the
// end of `dialogue`: its last two turns, and, unless its players are known,
// back to the last change of round, which shows how many play; 0 when it
// holds fewer.
/** @param {import('./dialogue.mjs').Dialogue} dialogue @param {boolean} playersKnown */
function lastTurnsStart(dialogue, playersKnown) {
  let headings = 0;
  /** @type {number[] | null} */
  let after = null;
  for (let line = dialogue.lineCount() - 1; line >= dialogue.dropped; line--) {
    const turn = turnOf(dialogue.between(line, line + 1));
    if (turn === null) continue;
    headings++;
    if (headings >= 2 && (playersKnown || (after !== null && nextRound(turn, after)))) return line;
    after = turn;
  }
  return 0;
}

// What the turns of `dialogue` from line `from` say of the game, for the
// list of kept games: the last turn played in a line, the number of
// players once known, and whether the game has ended (`finished`, with
// `finishedPlayers`); and the line where the turn on screen began, where
// the next reading starts. A game read for the first time (`from` null)
// needs only its last turns read, however long it is.
/**
 * @param {import('./dialogue.mjs').Dialogue} dialogue
 * @param {number | null} from
 * @param {{ finished: boolean, finishedPlayers: number | null, playersKnown: boolean }} game
 */
export function followTurns(dialogue, from, { finished, finishedPlayers, playersKnown }) {
  const start = from ?? lastTurnsStart(dialogue, playersKnown);
  const lines = dialogue.between(start).split('\n');
  const turns = turnsOf(lines);
  // The turn of the heading on screen is under way; at the end, each is played.
  const played = finished ? turns : turns.slice(0, -1);
  /** @type {{ players?: number | null, story?: string, finished: boolean }} */
  const facts = { finished };
  const last = played[played.length - 1];
  if (last !== undefined) facts.story = storyLine(last);
  const players = finished ? finishedPlayers : playersShown(turns) ?? playersChosen(lines);
  if (players !== undefined) facts.players = players;
  const now = turns[turns.length - 1];
  return { facts, from: now === undefined ? start : Math.max(start, dialogue.dropped) + now.line };
}
