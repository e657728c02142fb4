// What the other players did since a player's last turn, read from the
// dialogue as the terminal shows it (answers echoed after their prompts):
// one entry per turn, with what was bought in it. A player who opens a
// game's link learns from it what happened while the game was away.
// Nothing here needs a browser.

const HEADING = /^Turn (\d+) of (\d+) for player (\d+)\.$/;
const CITY = /What do you want to do: ([123])$/;
const PRICE = /^You will be charged \$(\d+) \.$/;
const LEVELS = /^You will have (\d+) levels in your (.+)$/;
const SOLDIERS = /^You will have (\d+) soldiers of type (.+)$/;
const BUILT = 'Building upgrade succeeded!';
const HIRED = 'Soldier recruiting succeeded!';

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
  let offer = '';
  for (const [i, line] of lines.entries()) {
    const heading = line.match(HEADING);
    if (heading) {
      turns.push({ turn: heading.slice(1).map(Number), line: i, bought: [] });
      offer = '';
      continue;
    }
    const current = turns[turns.length - 1];
    if (current === undefined) continue;
    const choice = line.match(CITY);
    const charged = line.match(PRICE);
    const levels = line.match(LEVELS);
    const soldiers = line.match(SOLDIERS);
    if (choice) city = choice[1];
    else if (charged) price = charged[1];
    else if (levels) offer = `${levels[2]} to level ${levels[1]}`;
    else if (soldiers) offer = `${soldiers[2]} to ${soldiers[1]}`;
    else if ((line.endsWith(BUILT) || line.endsWith(HIRED)) && offer !== '') {
      current.bought.push(`${offer} in city ${city} for $${price}`);
      offer = '';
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

// A turn as one line of the account.
/** @param {Turn} turn */
export function storyLine({ turn: [x, y, z], bought }) {
  const what = bought.length === 0 ? 'bought nothing' : bought.join('; ');
  return `Player ${z}, turn ${x} of ${y}: ${what}.`;
}
