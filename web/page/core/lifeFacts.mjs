// The facts of a game's life (gameLife.mjs) as it stands, gathered for the
// rules (lifeRules.mjs) and for the picture of the page
// (lifePresenter.mjs): where the game stands on screen, how it is played on
// this device, and all that the page shows of it.
import { boardPlayer, nextPlayer, seatOf, sendMode, sendTo, stateOf, turnKey } from './lifeRules.mjs';
import { sentAsItStands } from './keptIndex.mjs';
import { namingPlayers } from './playerNaming.mjs';
import { NO_BOARD } from './playedGame.mjs';

/** @typedef {import('./gameLife.mjs').GameLife} GameLife */
/** @typedef {import('./lifeRules.mjs').LifeState} LifeState */

// Where the game stands on screen.
/** @param {GameLife} life @returns {import('./lifeRules.mjs').Position} */
export function positionOf(life) {
  return life.game?.position(life.session) ??
    { waiting: false, turn: null, begins: false, finishedPlayers: null, atMainMenu: false };
}

// How the game is played on this device.
/** @param {GameLife} life @returns {import('./lifeRules.mjs').Seating} */
export function seatingOf({ journal, game, around }) {
  return {
    together: journal?.facts.together ?? null, seat: journal?.facts.seat ?? null, taken: game?.taken ?? null,
    passedOnce: game?.passedOnce ?? null, linksWork: around.linksWork(),
    sent: journal !== null && sentAsItStands(journal.facts, journal.answers),
  };
}

// Where the life stands: its kept state, and from it and the game on
// screen whether the turn is handed over, or the game waits for the player
// it was sent to, as it stood when its link was sent.
/** @param {GameLife} life @returns {LifeState} */
export function stateOfLife(life) {
  const { journal } = life;
  return stateOf(life.stage, {
    next: nextPlayer(positionOf(life), seatingOf(life)),
    waitsForSent: journal !== null && sentAsItStands(journal.facts, journal.answers),
  });
}

// All that the page shows of the life as it stands, for its picture.
/** @param {GameLife} life @returns {import('./gameTypes.mjs').LifePicture} */
export function pictureOf(life) {
  const { session: run, game } = life;
  const reader = game?.reader ?? null;
  // The heading is read from the output only when asked.
  reader?.read();
  const state = stateOfLife(life);
  const position = positionOf(life);
  const seating = seatingOf(life);
  const turn = game?.turn() ?? null;
  return {
    state,
    touch: life.touch,
    run: run === null ? null : { state: run.state, error: run.error },
    question: run?.state === 'waiting' ? reader?.question() ?? null : null,
    asked: life.asked,
    turn,
    finished: reader !== null && reader.finishedPlayers !== null,
    next: nextPlayer(position, seating),
    replaying: life.opening?.lines.length ?? 0,
    seat: seatOf(seating),
    // The cities of the player whose turn it is, or of this device's
    // player between their turns, or every player's at the end.
    board: game === null ? NO_BOARD : game.boardShown(run, (player, last) => boardPlayer(state, player, seating, last)),
    offer: {
      to: sendTo(state, position, seating), mode: state === 'away' ? 'claim' : sendMode(turn, seating),
      waiting: state === 'sent' || state === 'away', guest: life.journal?.facts.guest ?? null,
    },
    story: game !== null && game.storyTurn === turnKey(turn) ? game.story : [],
    storyOpen: game?.storyOpen ?? false,
    withdrawn: game?.withdrawn ?? false,
    names: life.journal?.facts.names ?? null,
    // What the turn just played did, told at its hand-over.
    account: state === 'handing' ? life.journal?.facts.story || null : null,
    naming: namingPlayers(life),
    list: life.entries,
  };
}
