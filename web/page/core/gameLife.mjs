// The life of a game on this page. It owns the run of the program, what is
// read from its output (playedGame.mjs), the journal that keeps the game,
// and the lock that keeps other tabs from playing it; it gathers the facts
// that the rules (lifeRules.mjs) decide on, moves between states by their
// events, and draws the page through one picture (lifePresenter.mjs). All
// it needs of the browser (the address, the tab's game, the locks, the
// notices, the caches, the clock, the program) it is given, so that it runs
// anywhere.
import { Dialogue } from './dialogue.mjs';
import { PlayedGame } from './playedGame.mjs';
import { sentAsItStands } from './keptIndex.mjs';
import { END_TURN } from './gameLink.mjs';
import { NOTICES } from './lifeWording.mjs';
import { present } from './lifePresenter.mjs';
import {
  boardPlayer, nextPlayer, reportEvents, sendMode, sendTo, seatOf, step, takes, takesKeys, turnKey,
} from './lifeRules.mjs';
import { offerGames, removeKept, resumeKept } from './keptOffer.mjs';
import { openLink } from './linkArrival.mjs';
import { HandOver } from './handOver.mjs';
import { newJournal, takeHold } from './gameKeeping.mjs';
import { takenElsewhere } from './gameLeaving.mjs';
import { followTurns, storyLine, turnsOf, turnsSince } from './story.mjs';

/** @typedef {import('./gameTypes.mjs').Surroundings} Surroundings */
/** @typedef {import('./gameTypes.mjs').Views} Views */
/** @typedef {import('./gameTypes.mjs').Run} Run */
/** @typedef {import('./gameTypes.mjs').Hold} Hold */
/** @typedef {import('./gameTypes.mjs').KeptGame} KeptGame */
/** @typedef {KeptGame & { link?: boolean }} GameToPlay a kept game, or a link's (`link`) */
/** @typedef {import('./lifeRules.mjs').LifeState} LifeState */
/** @typedef {import('./lifeRules.mjs').LifeEvent} LifeEvent */

export class GameLife {
  /**
   * @param {import('./gameTypes.mjs').Terminal} term the terminal
   * @param {import('./gameStore.mjs').GameStore} store the kept games
   * @param {Views} views
   * @param {Surroundings} around what the page gives of the browser
   * @param {{ record: boolean, touch: boolean }} options `record` keeps
   *   the program's output, for the tests; `touch` tells a touch screen
   */
  constructor(term, store, views, around, { record, touch }) {
    this.term = term;
    this.store = store;
    this.views = views;
    this.around = around;
    this.record = record;
    this.touch = touch;
    /** @type {LifeState} */
    this.state = 'loading';
    // Counts the changes of state: what waits for the browser goes on only
    // if the life is still at the moment it began in.
    this.moment = 0;
    /** @type {Run | null} */
    this.session = null;
    // What the page reads of the run, once one has begun.
    /** @type {PlayedGame | null} */
    this.game = null;
    /** @type {import('./journal.mjs').Journal | null} */
    this.journal = null;
    /** @type {Hold | null} */
    this.holder = null;
    // The games that other pages play, as last asked.
    /** @type {Set<string>} */
    this.held = new Set();
    // The link being opened, while `opening`.
    /** @type {import('./linkArrival.mjs').LinkArrival | null} */
    this.opening = null;
    // Link events, each handled after the one before.
    this.linkEvents = Promise.resolve();
    // Takes back the notice that a link brought this player's turn, once
    // that turn is over (it is no longer the turn on screen) or the
    // game is sent on.
    this.linkNotice = () => {};
    // The turn handed over to the next player.
    this.handOver = new HandOver(this);
    // The kept games offered.
    /** @type {import('./gameTypes.mjs').ListEntry[] | null} */
    this.entries = null;
    // How many times a run has waited for an answer on this page.
    this.asked = 0;
    // A tab that takes the game played here says so at once.
    around.locks.hearTaken((id, generation) => {
      if (this.journal?.id === id && generation > this.journal.generation) takenElsewhere(this, id);
    });
  }

  get reader() {
    return this.game?.reader ?? null;
  }

  get dialogue() {
    return this.game?.dialogue ?? null;
  }

  // Whether the players of this game pass the device around (true), play
  // apart by link (false), or have not said (null), as the game is kept.
  /** @returns {boolean | null} */
  get together() {
    return this.journal?.facts.together ?? null;
  }

  // Whether the game waits for the player it was sent to: it stands as it
  // did when its link was sent.
  waitsForSent() {
    return this.journal !== null && sentAsItStands(this.journal.facts, this.journal.answers);
  }

  // The life takes `event` when its state does (lifeRules.mjs): returns
  // whether it did.
  /** @param {LifeEvent} event */
  dispatch(event) {
    if (!takes(this.state, event)) return false;
    const next = step(this.state, event);
    if (next !== this.state) this.moment++;
    this.state = next;
    this.views.moved(next);
    return true;
  }

  // Whether the page is between games, where a newer build may be taken
  // into use: a game that a link brings is not kept until its replay is
  // done, but is no time to change versions either.
  betweenGames() {
    return this.state !== 'opening' && (this.session === null ||
      this.session.state === 'ended' || (this.journal !== null && this.journal.characters === 0));
  }

  // Where the game stands on screen, for the rules.
  /** @returns {import('./lifeRules.mjs').Position} */
  position() {
    return this.game?.position(this.session) ??
      { waiting: false, turn: null, begins: false, finishedPlayers: null, atMainMenu: false };
  }

  // How the game is played on this device, for the rules.
  /** @returns {import('./lifeRules.mjs').Seating} */
  seating() {
    return {
      together: this.together, seat: this.journal?.facts.seat ?? null, taken: this.game?.taken ?? null,
      passedOnce: this.game?.passedOnce ?? null, anyway: this.game?.anyway ?? false,
      linksWork: this.around.linksWork(),
    };
  }

  nextPlayer() {
    return nextPlayer(this.position(), this.seating());
  }

  sendTo() {
    return sendTo(this.state, this.position(), this.seating());
  }

  // The turn that a link made now names: the turn begun, or the end.
  linkTurn() {
    const played = /** @type {PlayedGame} */ (this.game);
    if (played.reader.currentPlayer() === null) return played.reader.finishedPlayers === null ? null : END_TURN;
    return played.turn();
  }

  // What a link to the game made now carries: its id, its build, the turn
  // it names and its lines, the lines handed to the program in this run (a
  // resumed game's first); null where no link can name a turn.
  /** @returns {{ id: string, build: string, turn: number[], lines: string[] } | null} */
  linkGame() {
    const turn = this.linkTurn();
    if (turn === null || this.journal === null) return null;
    return { id: this.journal.id, build: this.around.build, turn, lines: this.journal.lines() };
  }

  // The dialogue as it would be saved, or null before a game.
  dialogueText() {
    return this.dialogue?.text() ?? null;
  }

  // The page starts: with the game link in its address, or else with the
  // kept games.
  begin() {
    if (!this.around.locks.work) {
      this.around.notices.note(NOTICES.noLocks);
    }
    this.linkEvents = openLink(this).then((opened) => {
      if (!opened) return this.offerGames();
      return undefined;
    });
  }

  // A game link has come into the address of this page: it opens after any
  // before it, the game played here staying kept.
  linkArrived() {
    this.linkEvents = this.linkEvents.then(() => {
      if (this.state !== 'opening') return openLink(this).then(() => {});
      return undefined;
    });
  }

  // A new run of the program: a new game, the kept `game` resumed, or a
  // link's game replayed; held by this page with `hold`, or by a lock
  // asked for here. A run that is left is stopped first.
  /** @param {GameToPlay | null} [game] @param {Hold | null} [hold] */
  play(game = null, hold = null) {
    if (!this.dispatch(game === null ? 'start' : game.link ? 'open' : 'resume')) return;
    this.session?.abandon();
    // A game kept by an earlier version goes on under an id of its own,
    // held by a lock of its own.
    const renamed = game?.id === 'legacy';
    const id = game === null || renamed ? this.around.newId() : game.id;
    takeHold(this, id, renamed ? null : hold, game === null || renamed);
    this.clearTerminal();
    // Backspace at the start of a row goes back to the end of the row
    // before, where a long line wrapped.
    this.term.write('\x1b[?45h');
    this.turnOver();
    this.game = new PlayedGame();
    this.journal = newJournal(this, game, id);
    if (renamed) {
      this.store.remove('legacy');
      hold?.release();
    }
    this.around.tabGame.keep(id);
    const session = this.newSession(game?.lines ?? []);
    this.session = session;
    this.around.running(session);
    this.render();
    this.report(session);
    if (!this.touch) this.term.focus();
  }

  // Clears the terminal after what it was given before: a reset as a
  // control sequence, in line with output that it has not yet drawn (a run
  // just stopped may leave some), where reset() would act at once.
  clearTerminal() {
    this.term.write('\x1bc');
  }

  /** @param {(string | null)[]} replay */
  newSession(replay) {
    const played = /** @type {PlayedGame} */ (this.game);
    const { reader, dialogue } = played;
    return this.around.newRun(this.term, (changed) => this.report(changed), {
      record: this.record,
      replay,
      listen: (bytes) => reader.add(bytes),
      handed: (line) => {
        played.lastPlayed = reader.currentPlayer();
        played.anyway = false;
        this.journal?.add(line);
        // What the others did was news until this player's first answer.
        played.story = [];
        this.dispatch('answered');
        played.latestFrom = dialogue.lineCount();
        this.render();
      },
      written: (/** @type {Uint8Array} */ bytes) => dialogue.add(bytes),
      // A game replayed is not new: what is new starts after its last answer.
      replayedAll: (lineEnds) => {
        played.latestFrom = dialogue.lineCount() - 1 + lineEnds;
      },
    });
  }

  // Hears each change of the run's state, and shows it.
  /** @param {Run} changed */
  report(changed) {
    // A session that was replaced may still report its end.
    if (changed !== this.session) return;
    // What the board reports is asked anew of a run that waits again, and
    // its question is a new one.
    if (changed.state === 'waiting' && this.game !== null) {
      this.game.boards = new Map();
      this.asked++;
    }
    if (this.state === 'opening' && (changed.state === 'running' || !this.opening?.settle(changed))) {
      return;
    }
    // The turn may have passed to another player: nothing is answered here
    // until the players say how the game goes on. A kept game that waits
    // for the player it was sent to waits again instead, before it is
    // shown. A run that has ended leaves nothing to resume.
    const facts = { next: this.nextPlayer(), waitsForSent: this.waitsForSent(), sentTo: this.sendTo() };
    for (const event of reportEvents(this.state, changed.state, facts)) {
      if (event === 'ended') this.endGame();
      else if (event === 'sent') this.handOver.waitForPlayer();
      else this.dispatch(event);
    }
    this.show(changed);
    this.views.reported(changed.state === 'waiting');
  }

  // Shows the run's state, and at a question or at the end what the turns
  // say of the game and what came since the last answer.
  /** @param {Run} changed */
  show(changed) {
    const played = /** @type {PlayedGame} */ (this.game);
    if (changed.state === 'waiting') {
      // After the terminal writer has handed the dialogue this task's output.
      queueMicrotask(() => this.followTurns());
      if (played.arrivedTurn !== null && turnKey(played.turn()) !== played.arrivedTurn) this.turnOver();
    }
    this.render();
    // After the terminal writer has handed the dialogue this task's output.
    if (changed.state === 'waiting' || changed.state === 'ended') queueMicrotask(() => this.showLatest());
  }

  // What came since the last answer, and the offer to send the game on
  // that goes with it.
  showLatest() {
    if (this.game === null) return;
    this.views.latest(this.game.dialogue, this.game.latestFrom, this.session?.state === 'ended');
    this.render();
  }

  // Draws the page as the game's life stands.
  render() {
    this.views.show(present(this.picture()));
  }

  // The facts of the life as it stands, for its picture.
  /** @returns {import('./gameTypes.mjs').LifePicture} */
  picture() {
    const run = this.session;
    const reader = this.reader;
    // The heading is read from the output only when asked.
    reader?.read();
    return {
      state: this.state,
      touch: this.touch,
      run: run === null ? null : { state: run.state, error: run.error },
      question: run?.state === 'waiting' ? reader?.question() ?? null : null,
      asked: this.asked,
      turn: this.game?.turn() ?? null,
      finished: reader?.finishedPlayers !== null && reader?.finishedPlayers !== undefined,
      next: this.state === 'handing' ? this.nextPlayer() : null,
      replaying: this.opening?.lines.length ?? 0,
      seat: seatOf(this.seating()),
      board: this.boardShown(),
      offer: {
        to: this.sendTo(), mode: sendMode(this.game?.turn() ?? null, this.seating()),
        waiting: this.state === 'sent',
      },
      story: this.game?.story ?? [],
      list: this.entries,
    };
  }

  // The board: the cities of the player whose turn it is, or of this
  // device's player between their turns, or every player's at the end.
  boardShown() {
    if (this.game === null) return { player: null, report: null };
    return this.game.boardShown(this.session, (player) => boardPlayer(this.state, player, this.seating()));
  }


  // At each new turn or end, what the turns since the last one read say of
  // the game, for the list of kept games (followTurns in story.mjs), kept
  // at once: a reload, or a link that comes now, finds the game as it stands.
  followTurns() {
    const played = /** @type {PlayedGame} */ (this.game);
    const { reader, followed } = played;
    const finished = reader.currentPlayer() === null && reader.finishedPlayers !== null;
    const turn = turnKey(played.turn());
    if (this.journal === null || (turn === followed.turn && finished === followed.finished)) return;
    const { facts, from } = followTurns(played.dialogue, followed.turn === '' ? null : followed.from, {
      finished, finishedPlayers: reader.finishedPlayers, playersKnown: this.journal.facts.players !== null,
    });
    played.followed = { turn, finished, from };
    this.journal.describe(reader.heading, facts);
    this.journal.save();
    if (turn !== followed.turn) this.greet();
  }

  // In hot seat, the player whose turn begins is told what the others did
  // since their last turn, until their first answer.
  greet() {
    const played = /** @type {PlayedGame} */ (this.game);
    const turn = played.turn();
    if (this.together !== true || turn === null || !played.reader.turnBegins()) return;
    const turns = turnsOf(played.dialogue.text().split('\n'));
    this.tell(turnsSince(turns, turn[2]).map(storyLine));
  }

  // The player asks for the kept games while a game is played here, or has
  // ended: the run stops, its game stays kept, and the list offers it first,
  // as this tab's own, among the others.
  otherGames() {
    if (!takes(this.state, 'offer') || this.state === 'offering') return;
    this.stopRun();
    void this.offerGames(false);
  }

  // Stops the run and lets go of its game, which stays as it was kept.
  stopRun() {
    this.session?.abandon();
    this.session = null;
    this.journal = null;
    this.around.running(null);
    this.holder?.release();
    this.holder = null;
    this.turnOver();
    this.clearTerminal();
    if (this.game !== null) this.game.story = [];
    // The text view, as the terminal, and the board no longer show the game.
    this.views.latest(new Dialogue(), 0, true);
    this.render();
  }

  // Tells the player what the other players did, a line a turn.
  /** @param {string[]} lines */
  tell(lines) {
    if (this.game !== null) this.game.story = lines;
    this.render();
  }

  // The turn that a link brought is over: its notice goes.
  turnOver() {
    this.linkNotice();
    if (this.game !== null) this.game.arrivedTurn = null;
  }

  endGame() {
    this.turnOver();
    this.dispatch('ended');
    this.journal?.end();
    this.holder?.release();
    this.holder = null;
    this.around.tabGame.forget();
  }

  // After a choice outside the answers, the focus goes back to them: the
  // answer buttons on a touch screen, else the terminal.
  focusAnswers() {
    if (this.touch) this.views.focusAnswers();
    else this.term.focus();
  }

  // What the player types: taken by the run, or Enter after the end starts
  // a new game. While a link's game is replayed, no key is taken.
  /** @param {string} data */
  send(data) {
    if (this.session === null || !takesKeys(this.state)) return;
    if (this.session.state === 'ended') {
      if (/[\r\n]/.test(data)) this.play();
      return;
    }
    this.session.receive(data);
  }

  // What the player pastes; false when there is no run to take it.
  /** @param {string} text */
  paste(text) {
    if (this.session === null) return false;
    if (!takesKeys(this.state)) return true;
    if (this.session.state === 'ended') this.send(text);
    else this.session.paste(text);
    return true;
  }

  /** @param {{ game: KeptGame, thisTab: boolean }} entry */
  resume(entry) {
    return resumeKept(this, entry);
  }

  startAnew() {
    if (this.state === 'offering') this.playInstead();
  }

  /** @param {string} id */
  remove(id) {
    return removeKept(this, id);
  }

  offerGames(goOn = true) {
    return offerGames(this, goOn);
  }

  // A new game, in place of the kept games offered.
  playInstead() {
    this.entries = null;
    this.play();
  }

  // The kept games to choose from, as `entries` list them.
  /** @param {import('./gameTypes.mjs').ListEntry[]} entries */
  showKept(entries) {
    this.dispatch('offer');
    this.entries = entries;
    this.render();
  }
}
