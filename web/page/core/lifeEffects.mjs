// What the moves of a game's life do (the effects that lifeRules.mjs names
// for each), carried out on the life (gameLife.mjs) in the order given,
// with what came with the event: the game to play and its lock, a notice,
// the kept games to list.
import { LINK_TEXTS } from './gameLink.mjs';
import { refuseLink } from './gameLeaving.mjs';
import { offerGames } from './keptOffer.mjs';
import { LINK_PATIENCE_MS } from './linkArrival.mjs';
import { turnKey } from './lifeRules.mjs';
import { NOTICES } from './lifeWording.mjs';
import { playerName } from './playerNames.mjs';
import { startRun, stopRun } from './gameRun.mjs';

/** @typedef {import('./gameLife.mjs').GameLife} GameLife */
/** @typedef {import('./lifeRules.mjs').Effect} Effect */
/**
 * @typedef {{ game?: import('./gameLife.mjs').GameToPlay | null, hold?: import('./gameTypes.mjs').Hold | null,
 *   notice?: string, goOn?: boolean, entries?: import('./gameTypes.mjs').ListEntry[] }} EventData
 */

// What the moves that need them find: a game read, kept, or a link being
// opened.
/** @param {GameLife} life */
const playedGame = (life) => /** @type {import('./playedGame.mjs').PlayedGame} */ (life.game);
/** @param {GameLife} life */
const journal = (life) => /** @type {import('./journal.mjs').Journal} */ (life.journal);
/** @param {GameLife} life */
const opening = (life) => /** @type {import('./linkArrival.mjs').LinkArrival} */ (life.opening);

/** @type {Record<Effect, (life: GameLife, data: EventData) => void>} */
const EFFECTS = {
  run: (life, { game, hold }) => startRun(life, game ?? null, hold ?? null),
  // The replay of a link is given up once it takes longer than any link
  // should.
  patience: (life) => {
    opening(life).cancelPatience = life.around.clock.after(LINK_PATIENCE_MS, () => refuseLink(life, LINK_TEXTS.slow));
  },
  stopRun,
  offerGames: (life, { goOn = true }) => void offerGames(life, goOn),
  notice: (life, { notice }) => life.around.notices.note(/** @type {string} */ (notice)),
  forgetTab: (life) => life.around.tabGame.forget(),
  dropLink: (life) => life.around.address.dropLink(opening(life).fragment),
  dropOpening: (life) => {
    opening(life).cancelPatience();
    life.opening = null;
  },
  nextLink: (life) => {
    if (!life.linkWaits) return;
    life.linkWaits = false;
    life.linkArrived();
  },
  turnOver: (life) => life.turnOver(),
  endJournal: (life) => journal(life).end(),
  release: (life) => {
    life.holder?.release();
    life.holder = null;
  },
  // The device is the seat of the player who sent the game on, and the
  // game waits for the player it went to.
  markSent: (life) => {
    const sender = playedGame(life).lastPlayed ?? journal(life).facts.seat;
    if (sender !== null) journal(life).markSeat(sender);
    journal(life).markSent();
  },
  passOnce: (life) => {
    const played = playedGame(life);
    played.passedOnce = turnKey(played.turn());
  },
  takeTurn: (life) => {
    const played = playedGame(life);
    played.taken = turnKey(played.turn());
  },
  markGuest: (life) => {
    journal(life).markGuest(/** @type {number[]} */ (playedGame(life).turn())[2]);
  },
  // This device is the seat of the player whose turn the link brought, and
  // that player is told so.
  claimSeat: (life) => {
    const turn = /** @type {number[]} */ (playedGame(life).turn());
    journal(life).markSeat(turn[2]);
    journal(life).save();
    life.linkNotice = life.around.notices.note(NOTICES.linkTurn(turn, playerName(journal(life).facts.names, turn[2])));
  },
  focusAnswers: (life) => life.focusAnswers(),
  showRun: (life) => life.show(/** @type {import('./gameTypes.mjs').Run} */ (life.session)),
  showList: (life, { entries }) => {
    life.entries = entries ?? null;
  },
};

/** @param {GameLife} life @param {Effect[]} effects @param {EventData} data */
export function carryOut(life, effects, data) {
  for (const effect of effects) EFFECTS[effect](life, data);
}
