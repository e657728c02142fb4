// The players naming themselves at a game's set-up on the page: from the
// answer that says how many play until the first answer of the game's
// first turn, the names may be given or changed; they are kept with the
// game (its journal) and travel in its links. What a name may be is
// playerNames.mjs's to say. Nothing here needs a browser.
import { TURNS_PROMPT } from './gameWording.mjs';
import { checkName } from './playerNames.mjs';

/** @typedef {import('./gameLife.mjs').GameLife} GameLife */

// How many players may name themselves now, or null while no names are
// asked: only while the game is being set up here, and its first turn has
// not been answered.
/** @param {GameLife} life @returns {number | null} */
export function namingPlayers(life) {
  const { game } = life;
  if (game === null || game.players === null || !['new', 'playing'].includes(life.state)) return null;
  const { reader } = game;
  reader.read();
  const turn = game.turn();
  const settingUp = reader.current === TURNS_PROMPT ||
    (turn !== null && turn[0] === 1 && turn[2] === 1 && reader.turnBegins());
  return settingUp ? game.players : null;
}

// Keeps `texts`, what each player wrote for their name ('' for none), when
// every one is a name: returns for each the word that refuses it ('' for
// one taken), or null once they are kept.
/** @param {GameLife} life @param {string[]} texts @returns {string[] | null} */
export function keepNames(life, texts) {
  const checked = texts.map(checkName);
  if (checked.some((each) => 'refused' in each)) return checked.map((each) => ('refused' in each ? each.refused : ''));
  const names = checked.map((each) => ('name' in each ? each.name : null));
  const { journal } = life;
  journal?.describe(journal.facts.heading, { names: names.some((name) => name !== null) ? names : null });
  life.render();
  return null;
}
