// What the turns say, as a game's life (gameLife.mjs) reads them at each
// new turn or end: kept at once for the list of kept games, so that a
// reload, or a link that comes now, finds the game as it stands; and, in
// hot seat, told to the player whose turn begins.
import { followTurns, storyLine, turnsAfter, turnsOf, turnsSince } from './story.mjs';
import { turnKey } from './lifeRules.mjs';

/** @typedef {import('./gameLife.mjs').GameLife} GameLife */
/** @typedef {import('./playedGame.mjs').PlayedGame} PlayedGame */

// What the turns since the last one read say of the game (followTurns in
// story.mjs), kept with the game.
/** @param {GameLife} life */
export function followGame(life) {
  const played = /** @type {PlayedGame} */ (life.game);
  const { reader, followed } = played;
  const { journal } = life;
  const finished = reader.currentPlayer() === null && reader.finishedPlayers !== null;
  const turn = turnKey(played.turn());
  if (journal === null || (turn === followed.turn && finished === followed.finished)) return;
  const { facts, from } = followTurns(played.dialogue, followed.turn === '' ? null : followed.from, {
    finished, finishedPlayers: reader.finishedPlayers, playersKnown: journal.facts.players !== null,
  });
  // A new game begun in the same run, after one that finished, is played
  // as its players say anew: the turns of the one before are no keys to it.
  if (followed.finished && !finished) {
    journal.beginAnew();
    played.taken = null;
    played.passedOnce = null;
  }
  played.followed = { turn, finished, from };
  journal.describe(reader.heading, facts);
  journal.save();
  if (turn !== followed.turn || finished !== followed.finished) greet(life);
}

// The player whose turn it is, in hot seat or on their own device, is told
// what the others did since their last turn: as the turn begins, and again
// after a reload within it. At the end of a game played apart, the player
// of this device is told what came after their last turn.
/** @param {GameLife} life */
export function greet(life) {
  const played = /** @type {PlayedGame} */ (life.game);
  const turn = played.turn();
  const seat = life.journal?.facts.seat ?? null;
  if (turn === null && life.together === false && played.reader.finishedPlayers !== null) {
    life.tell(turnsAfter(turnsOf(played.dialogue.text().split('\n')), seat).map(storyLine));
    return;
  }
  const own = life.together === false && seat === turn?.[2];
  if ((life.together !== true && !own) || turn === null) return;
  const turns = turnsOf(played.dialogue.text().split('\n'));
  life.tell(turnsSince(turns, turn[2]).map(storyLine));
}
