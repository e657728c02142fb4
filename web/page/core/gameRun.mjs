// A run of the program for the game's life (gameLife.mjs): a new game, a
// kept game resumed, or a link's game replayed, each with a reading of its
// own (playedGame.mjs) and a journal that keeps it; and the run stopped,
// its game staying as it was kept.
import { Dialogue } from './dialogue.mjs';
import { LEGACY_ID } from './keptIndex.mjs';
import { PlayedGame } from './playedGame.mjs';
import { newJournal, takeHold } from './gameKeeping.mjs';

/** @typedef {import('./gameLife.mjs').GameLife} GameLife */
/** @typedef {import('./gameLife.mjs').GameToPlay} GameToPlay */
/** @typedef {import('./gameTypes.mjs').Hold} Hold */
/** @typedef {import('./gameTypes.mjs').Run} Run */

// Begins a run of `game` (null: a new game), held by this page with
// `hold`, or by a lock asked for here. A run that is left is stopped first.
/** @param {GameLife} life @param {GameToPlay | null} game @param {Hold | null} hold */
export function startRun(life, game, hold) {
  const { term, around } = life;
  life.session?.abandon();
  // A game kept by an earlier version goes on under an id of its own,
  // held by a lock of its own.
  const renamed = game?.id === LEGACY_ID;
  const id = game === null || renamed ? around.newId() : game.id;
  takeHold(life, id, renamed ? null : hold, game === null || renamed);
  clearTerminal(life);
  // Backspace at the start of a row goes back to the end of the row
  // before, where a long line wrapped.
  term.write('\x1b[?45h');
  life.turnOver();
  life.game = new PlayedGame();
  life.journal = newJournal(life, game, id);
  if (renamed) {
    life.store.remove(LEGACY_ID);
    hold?.release();
  }
  around.tabGame.keep(id);
  const session = newSession(life, game?.lines ?? []);
  life.session = session;
  around.running(session);
  life.render();
  life.report(session);
  if (!life.touch) term.focus();
}

// Stops the run and lets go of its game, which stays as it was kept.
/** @param {GameLife} life */
export function stopRun(life) {
  life.session?.abandon();
  life.session = null;
  life.journal = null;
  life.around.running(null);
  life.holder?.release();
  life.holder = null;
  life.turnOver();
  clearTerminal(life);
  // The text view, as the terminal, and the board no longer show the game.
  life.views.latest(new Dialogue(), 0, true);
}

// Clears the terminal after what it was given before: a reset as a
// control sequence, in line with output that it has not yet drawn (a run
// just stopped may leave some), where reset() would act at once.
/** @param {GameLife} life */
function clearTerminal(life) {
  life.term.write('\x1bc');
}

// Whether `line`, handed to the program at the question on screen, withdraws
// a purchase: at its confirmation the game takes any word but "true" (buy)
// and "false" (show it again) as no.
/** @param {import('./question.mjs').QuestionReader} reader @param {string | null} line */
function withdraws(reader, line) {
  const word = line?.trim().split(/\s+/)[0] ?? '';
  return word !== '' && word !== 'true' && word !== 'false' && reader.question().kind === 'confirm';
}

// The run of `replay` and then what the player types, read as it goes.
/** @param {GameLife} life @param {(string | null)[]} replay */
function newSession(life, replay) {
  const played = /** @type {PlayedGame} */ (life.game);
  const { reader, dialogue } = played;
  /** @type {Run | null} */
  let run = null;
  /** @param {number} player */
  const boardOf = (player) => run?.board(player - 1) ?? null;
  run = life.around.newRun(life.term, (changed) => life.report(changed), {
    record: life.record,
    replay,
    listen: (bytes) => reader.add(bytes),
    handed: (line) => {
      played.lastPlayed = reader.currentPlayer();
      played.withdrawn = withdraws(reader, line);
      played.answered(line, boardOf);
      life.journal?.add(line);
      // What the others did is news until this player's first answer, and
      // may be read again until the turn is over.
      played.storyOpen = false;
      life.dispatch('answered');
      played.latestFrom = dialogue.lineCount();
      life.render();
    },
    written: (/** @type {Uint8Array} */ bytes) => dialogue.add(bytes),
    // What the answers replayed did is read as they are, as if typed.
    replayedLine: (line) => played.answered(line, boardOf),
    // A game replayed is not new: what is new starts after its last answer.
    replayedAll: (lineEnds) => {
      played.latestFrom = dialogue.lineCount() - 1 + lineEnds;
    },
  });
  return run;
}
