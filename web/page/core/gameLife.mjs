// The life of a game on this page. It owns the run of the program
// (gameRun.mjs), what is read from its output (playedGame.mjs), the journal
// that keeps the game, and the lock that keeps other tabs from playing it;
// it gathers the facts that the rules (lifeRules.mjs) decide on, makes the
// moves they give for each event (lifeEffects.mjs), and draws the page
// through one picture (lifePresenter.mjs). All
// it needs of the browser (the address, the tab's game, the locks, the
// notices, the caches, the clock, the program) it is given, so that it runs
// anywhere.
import { NOTICES } from './lifeWording.mjs';
import { present } from './lifePresenter.mjs';
import { reportEvents, step, takesKeys, turnKey } from './lifeRules.mjs';
import { pictureOf, stateOfLife } from './lifeFacts.mjs';
import { carryOut } from './lifeEffects.mjs';
import { offerGames, removeKept, resumeKept } from './keptOffer.mjs';
import { openLink } from './linkArrival.mjs';
import { HandOver } from './handOver.mjs';
import { takenElsewhere } from './gameLeaving.mjs';
import { followGame } from './turnNews.mjs';

/** @typedef {import('./playedGame.mjs').PlayedGame} PlayedGame */
/** @typedef {import('./gameTypes.mjs').Surroundings} Surroundings */
/** @typedef {import('./gameTypes.mjs').Views} Views */
/** @typedef {import('./gameTypes.mjs').Run} Run */
/** @typedef {import('./gameTypes.mjs').Hold} Hold */
/** @typedef {import('./gameTypes.mjs').KeptGame} KeptGame */
/** @typedef {KeptGame & { link?: boolean }} GameToPlay a kept game, or a link's (`link`) */
/** @typedef {import('./lifeRules.mjs').LifeState} LifeState */
/** @typedef {import('./lifeRules.mjs').Stage} Stage */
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
    // The state as kept; `state` is how the game stands in it.
    /** @type {Stage} */
    this.stage = 'loading';
    // The state last drawn.
    /** @type {LifeState | null} */
    this.drawn = null;
    // Counts the moves: what waits for the browser goes on only if the
    // life is still at the moment it began in.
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
    // The link being opened, while `opening`.
    /** @type {import('./linkArrival.mjs').LinkArrival | null} */
    this.opening = null;
    // Link events, each handled after the one before; and whether a link
    // came while another was opened, to open once that one is done.
    this.linkEvents = Promise.resolve();
    this.linkWaits = false;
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

  // Where the life stands: its kept state, and from it and the game on
  // screen whether the turn is handed over or the copy waits for its link.
  /** @returns {LifeState} */
  get state() {
    return stateOfLife(this);
  }

  // The reading of the run, once one has begun.
  played() {
    return /** @type {PlayedGame} */ (this.game);
  }

  // The life takes `event` when its state does (lifeRules.mjs), and makes
  // the move the rules give, with `data`; each move is a new moment.
  /** @param {LifeEvent} event @param {import('./lifeEffects.mjs').EventData} [data] */
  dispatch(event, data = {}) {
    const move = step(this.state, event);
    if (move === null) return;
    this.moment++;
    this.stage = move.to;
    carryOut(this, move.effects, data);
    this.render();
  }

  // Whether the page is between games, where a newer build may be taken
  // into use: a game that a link brings is not kept until its replay is
  // done, but is no time to change versions either.
  betweenGames() {
    return this.state !== 'opening' && (this.session === null ||
      this.session.state === 'ended' || (this.journal !== null && this.journal.characters === 0));
  }

  // What a link to the game made now carries: its id, its build, the turn
  // it names and its lines, the lines handed to the program in this run (a
  // resumed game's first), and the players' names; null where no link can
  // name a turn.
  /**
   * @returns {{ id: string, build: string, turn: number[], lines: string[],
   *   names: (string | null)[] | null } | null}
   */
  linkGame() {
    const turn = this.game?.linkTurn() ?? null;
    if (turn === null || this.journal === null) return null;
    const { id, facts } = this.journal;
    return { id, build: this.around.build, turn, lines: this.journal.lines(), names: facts.names };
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
    if (this.store.storage === null) this.around.notices.note(NOTICES.unkept);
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
      this.linkWaits = true;
      return undefined;
    });
  }

  // A new run of the program: a new game, the kept `game` resumed, or a
  // link's game replayed; held by this page with `hold`, or by a lock
  // asked for here.
  /** @param {GameToPlay | null} [game] @param {Hold | null} [hold] */
  play(game = null, hold = null) {
    this.dispatch(game === null ? 'start' : game.link ? 'open' : 'resume', { game, hold });
  }

  // Hears each change of the run's state, and shows it.
  /** @param {Run} changed */
  report(changed) {
    // A session that was replaced may still report its end.
    if (changed !== this.session) return;
    // What the board reports is asked anew of a run that waits again, and
    // its question is a new one.
    if (changed.state === 'waiting') {
      this.played().boards = new Map();
      this.asked++;
    }
    const { opening } = this;
    if (this.state === 'opening' && (changed.state === 'running' || !opening?.settle(changed))) return;
    for (const event of reportEvents(this.state, changed.state)) this.dispatch(event);
    this.show(changed);
    this.views.reported(changed.state === 'waiting');
  }

  // Shows the run's state, and at a question or at the end what the turns
  // say of the game and what came since the last answer.
  /** @param {Run} changed */
  show(changed) {
    const played = this.played();
    if (changed.state === 'waiting') {
      // After the terminal writer has handed the dialogue this task's output.
      queueMicrotask(() => followGame(this));
      // The turn a link brought is over once another is on screen, or the
      // game pauses after its last turn.
      const { arrivedTurn, reader } = played;
      if (arrivedTurn !== null && (turnKey(played.turn()) !== arrivedTurn || reader.question()?.kind === 'pause')) {
        this.turnOver();
      }
    }
    this.render();
    // After the terminal writer has handed the dialogue this task's output.
    if (changed.state === 'waiting' || changed.state === 'ended') queueMicrotask(() => this.showLatest());
  }

  // What came since the last answer, and the offer to send the game on
  // that goes with it.
  showLatest() {
    const { dialogue, latestFrom } = this.played();
    this.views.latest(dialogue, latestFrom, this.session?.state === 'ended');
    this.render();
  }

  // Draws the page as the game's life stands.
  render() {
    const picture = pictureOf(this);
    if (picture.state !== this.drawn) this.views.moved(picture.state);
    this.drawn = picture.state;
    this.views.show(present(picture));
  }

  // The player asks for the kept games while a game is played here, or has
  // ended: the run stops, its game stays kept, and the list offers it first,
  // as this tab's own, among the others.
  otherGames() {
    this.dispatch('leave', { goOn: false });
  }

  // Tells the player whose turn is on screen what the other players did, a
  // line a turn.
  /** @param {string[]} lines */
  tell(lines) {
    const played = this.played();
    played.story = lines;
    played.storyTurn = turnKey(played.turn());
    played.storyOpen = true;
    this.render();
  }

  // The turn that a link brought is over: its notice goes.
  turnOver() {
    this.linkNotice();
    if (this.game !== null) this.game.arrivedTurn = null;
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

  // The kept games changed in another tab: a list on screen follows them.
  keptChanged() {
    if (this.state === 'offering') void this.offerGames(false);
  }

  // A new game, in place of the kept games offered.
  playInstead() {
    this.entries = null;
    this.play();
  }

  // The kept games to choose from, as `entries` list them.
  /** @param {import('./gameTypes.mjs').ListEntry[]} entries */
  showKept(entries) {
    this.dispatch('offer', { entries });
  }
}
