// The life of a game on this page: which state it is in, and the one place
// where each move between states happens. It owns the run of the program,
// what is read from its output, the journal that keeps the game, and the
// lock that keeps other tabs from playing it. All it needs of the browser
// (the address, the tab's game, the locks, the notices, the caches, the
// program) it is given, so that it runs anywhere.
import { QuestionReader } from './question.mjs';
import { Dialogue } from './dialogue.mjs';
import { Journal, charactersIn, describeKept } from './journal.mjs';
import { END_TURN, LINK_TEXTS, isEnd, linkRelation } from './gameLink.mjs';
import { turnOf } from './gameWording.mjs';
import { readLink } from './linkOpener.mjs';
import { listEntries } from './keptList.mjs';
import {
  nextRound, playersChosen, playersShown, storyLine, turnsAfter, turnsOf, turnsSince,
} from './story.mjs';

/** @typedef {import('./gameTypes.mjs').Surroundings} Surroundings */
/** @typedef {import('./gameTypes.mjs').Views} Views */
/** @typedef {import('./gameTypes.mjs').Run} Run */
/** @typedef {import('./gameTypes.mjs').Hold} Hold */
/** @typedef {import('./gameTypes.mjs').KeptGame} KeptGame */
/** @typedef {import('./gameTypes.mjs').Link} Link */
/** @typedef {import('./gameTypes.mjs').SendMode} SendMode */
/** @typedef {KeptGame & { link?: boolean }} GameToPlay a kept game, or a link's (`link`) */

// How long the replay of a game link may take before the page gives up on
// it: many times what the longest link takes on a slow phone.
const LINK_PATIENCE_MS = 60000;

// The states of a game's life, and the states that each may move to:
//   loading   the page has opened, and nothing is played yet;
//   offering  the kept games are offered, to resume one or start anew;
//   new       a new game has started, before its first question;
//   resuming  a kept game is replayed to where it stood;
//   opening   a game link is replayed to the turn it names, taking no key;
//   refused   a link could not be opened: the kept games are offered next;
//   arrived   the link's game waits at its player's turn, nothing to send;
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
// A game link in the address may open in any state but `opening`; the kept
// games may be asked for while a game is played or has ended.
/** @typedef {'loading' | 'offering' | 'new' | 'resuming' | 'opening' | 'refused' |
 *   'arrived' | 'playing' | 'handing' | 'sent' | 'ended' | 'elsewhere' | 'failed'} LifeState */
/** @type {Record<LifeState, LifeState[]>} */
export const MOVES = {
  loading: ['offering', 'new', 'resuming', 'opening'],
  offering: ['offering', 'new', 'resuming', 'opening'],
  new: ['playing', 'ended', 'failed', 'opening', 'elsewhere', 'offering', 'new'],
  resuming: ['playing', 'ended', 'failed', 'opening', 'elsewhere', 'offering', 'new'],
  opening: ['arrived', 'refused', 'failed'],
  refused: ['offering', 'new', 'resuming', 'opening'],
  arrived: ['playing', 'ended', 'opening', 'elsewhere', 'offering', 'new'],
  playing: ['handing', 'sent', 'ended', 'opening', 'elsewhere', 'offering', 'new'],
  handing: ['playing', 'sent', 'ended', 'opening', 'elsewhere', 'offering', 'new'],
  sent: ['playing', 'ended', 'opening', 'elsewhere', 'offering', 'new'],
  ended: ['new', 'opening', 'offering'],
  elsewhere: ['offering', 'new', 'resuming', 'opening'],
  failed: ['opening'],
};

// What the status line says while the game waits for `player`, to whom it
// was sent.
/** @param {number | 'all' | null} player */
const sentText = (player) => `Sent to Player ${player}: waiting for their turn. To play it on this ` +
  'device instead, choose Play it here anyway.';

// Where the turns that a resumed game's facts need begin, found from the
// end of `dialogue`: its last two turns, and, unless its players are known,
// back to the last change of round, which shows how many play; 0 when it
// holds fewer.
/** @param {Dialogue} dialogue @param {boolean} playersKnown */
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

export class GameLife {
  /**
   * @param {import('./gameTypes.mjs').Terminal} term the terminal
   * @param {import('./journal.mjs').GameStore} store the kept games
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
    /** @type {Run | null} */
    this.session = null;
    /** @type {QuestionReader | null} */
    this.reader = null;
    /** @type {Dialogue | null} */
    this.dialogue = null;
    /** @type {Journal | null} */
    this.journal = null;
    /** @type {Hold | null} */
    this.holder = null;
    // The dialogue's first line since the last answer.
    this.latestFrom = 0;
    // The games that other pages play, as last asked.
    /** @type {Set<string>} */
    this.held = new Set();
    // The link being opened, while `opening`: where its game is kept, and
    // whether another tab holds that game, which the link takes from it
    // once it has come to its turn (`taking`, while it does).
    /** @type {{ link: Link, lines: string[], id: string, steal: boolean, taking?: boolean,
     *   cancelPatience: () => void } | null} */
    this.opening = null;
    // Link events, each handled after the one before.
    this.linkEvents = Promise.resolve();
    // Takes back the notice that a link brought this player's turn, once
    // that turn is over (its heading no longer the one on screen) or the
    // game is sent on.
    this.linkNotice = () => {};
    /** @type {string | null} */
    this.arrivedHeading = null;
    // The turns read so far for what the kept game says of itself: the
    // heading last read, and the dialogue's line where its turn began.
    this.followed = { heading: '', finished: false, from: 0 };
    // The player whose turn the last answer typed here was in, and whether
    // the player chose to play the turn of another here after sending it.
    /** @type {number | null} */
    this.lastPlayed = null;
    this.playingAnyway = false;
    // The heading of the turn taken here after a hand-over, and of one
    // whose device the players pass this once, though they play apart.
    /** @type {string | null} */
    this.turnTaken = null;
    /** @type {string | null} */
    this.passedOnce = null;
    // A tab that takes the game played here says so at once.
    around.locks.hearTaken((id, generation) => {
      if (this.journal?.id === id && generation > this.journal.generation) this.takenElsewhere(id);
    });
  }

  // Whether the players of this game pass the device around (true), play
  // apart by link (false), or have not said (null), as the game is kept.
  /** @returns {boolean | null} */
  get together() {
    return this.journal?.together ?? null;
  }

  // Whether the game waits for the player it was sent to: it stands as it
  // did when its link was sent.
  waitsForSent() {
    return this.journal !== null && this.journal.sentAt === this.journal.answers;
  }

  // The lines handed to the program in this run, a resumed game's first:
  // what a link to the game carries.
  /** @returns {string[]} */
  played() {
    return this.journal?.lines() ?? [];
  }

  /** @param {LifeState} next */
  moveTo(next) {
    if (!MOVES[this.state].includes(next)) {
      throw new Error(`A game cannot move from ${this.state} to ${next}`);
    }
    this.state = next;
    this.views.moved(next);
  }

  // Whether the page is between games, where a newer build may be taken
  // into use: a game that a link brings is not kept until its replay is
  // done, but is no time to change versions either.
  betweenGames() {
    return this.state !== 'opening' && (this.session === null ||
      this.session.state === 'ended' || (this.journal !== null && this.journal.characters === 0));
  }

  // The player whose turn has just begun after another's, at the first
  // question of that turn, until the turn is taken here, and unless this
  // device is theirs; else null.
  /** @returns {number | null} */
  nextPlayer() {
    const reader = /** @type {QuestionReader} */ (this.reader);
    // The heading is read from the output only when asked.
    reader.read();
    if (this.session?.state !== 'waiting' || reader.heading === this.turnTaken) return null;
    const turn = turnOf(reader.heading);
    if (turn === null || (turn[0] === 1 && turn[2] === 1) || !reader.turnBegins()) return null;
    // This device's own player, in a game played apart, has the device.
    return turn[2] === this.seat() ? null : turn[2];
  }

  // Whom to offer the game to: the next player, at a hand-over, or once a
  // game played apart has finished, every player ('all'), until the next
  // game begins.
  /** @returns {number | 'all' | null} */
  sendTo() {
    const reader = /** @type {QuestionReader} */ (this.reader);
    if (this.state === 'arrived' || this.session?.state !== 'waiting') return null;
    if (reader.currentPlayer() === null) {
      return this.around.linksWork() && reader.finishedPlayers !== null && this.together === false &&
        reader.atMainMenu() ? 'all' : null;
    }
    return this.nextPlayer();
  }

  // The turn that a link made now names: the turn begun, or the end.
  linkTurn() {
    const reader = /** @type {QuestionReader} */ (this.reader);
    if (reader.currentPlayer() === null) return reader.finishedPlayers === null ? null : END_TURN;
    return turnOf(reader.heading);
  }

  // What a link to the game made now carries: its id, its build, the turn
  // it names and its lines; null where no link can name a turn.
  /** @returns {{ id: string, build: string, turn: number[], lines: string[] } | null} */
  linkGame() {
    const turn = this.linkTurn();
    if (turn === null || this.journal === null) return null;
    return { id: this.journal.id, build: this.around.build, turn, lines: this.played() };
  }

  // The dialogue as it would be saved, or null before a game.
  dialogueText() {
    return this.dialogue?.text() ?? null;
  }

  // The page starts: with the game link in its address, or else with the
  // kept games.
  begin() {
    if (!this.around.locks.work) {
      this.around.notices.note('This browser cannot keep two tabs from playing one game at once: play each game ' +
           'in one tab only.');
    }
    this.linkEvents = this.openLink().then((opened) => {
      if (!opened) return this.offerGames();
      return undefined;
    });
  }

  // A game link has come into the address of this page: it opens after any
  // before it, the game played here staying kept.
  linkArrived() {
    this.linkEvents = this.linkEvents.then(() => {
      if (this.state !== 'opening') return this.openLink().then(() => {});
      return undefined;
    });
  }

  // Opens the game link in the address, if there is one; resolves to
  // whether the page goes on with it (replaying it, or moving to the page
  // of its build). A link that cannot be opened is said so.
  async openLink() {
    const found = await readLink(this.store, this.around);
    if (found.kind === 'refused') this.around.notices.note(found.message);
    if (found.kind !== 'open') return found.kind === 'moved';
    const { link, lines, id, held, forked, origin } = found;
    // The game's lock, unless this page holds it already. Another tab that
    // holds it lets it go only once the link has come to its turn.
    const heldHere = this.journal?.id === id && this.holder !== null;
    const hold = heldHere ? null
      : await this.around.locks.hold(id, 0, { lost: () => this.lostHold(id) });
    if (forked !== undefined) this.around.notices.note(LINK_TEXTS.forked(forked));
    this.held = held;
    this.views.list.hide();
    this.opening = { link, lines, id, steal: !heldHere && hold === null, cancelPatience: () => {} };
    this.play({ id, build: this.around.build, lines, link: true, origin }, hold);
    this.opening.cancelPatience = this.around.clock.after(LINK_PATIENCE_MS, () => this.refuseLink(LINK_TEXTS.slow));
    this.views.status.set(`Opening the game from its link: ${lines.length} answers to replay.`,
                          'running');
    return true;
  }

  // A new run of the program: a new game, the kept `game` resumed, or a
  // link's game replayed; held by this page with `hold`, or by a lock
  // asked for here. A run that is left is stopped first.
  /** @param {GameToPlay | null} [game] @param {Hold | null} [hold] */
  play(game = null, hold = null) {
    this.moveTo(game === null ? 'new' : game.link ? 'opening' : 'resuming');
    this.session?.abandon();
    // A game kept by an earlier version goes on under an id of its own,
    // held by a lock of its own.
    const renamed = game?.id === 'legacy';
    const id = game === null || renamed ? this.around.newId() : game.id;
    this.takeHold(id, renamed ? null : hold, game === null || renamed);
    this.clearTerminal();
    // Backspace at the start of a row goes back to the end of the row
    // before, where a long line wrapped.
    this.term.write('\x1b[?45h');
    this.reader = new QuestionReader();
    this.dialogue = new Dialogue();
    this.latestFrom = 0;
    this.followed = { heading: '', finished: false, from: 0 };
    this.lastPlayed = null;
    this.playingAnyway = false;
    this.turnTaken = null;
    this.passedOnce = null;
    this.journal = this.newJournal(game, id);
    this.views.sender.offer(null);
    this.views.status.tell([]);
    this.turnOver();
    if (renamed) {
      this.store.remove('legacy');
      hold?.release();
    }
    this.around.tabGame.keep(id);
    const session = this.newSession(game?.lines ?? []);
    this.session = session;
    this.around.running(session);
    this.report(session);
    if (!this.touch) this.term.focus();
  }

  // Clears the terminal after what it was given before: a reset as a
  // control sequence, in line with output that it has not yet drawn (a run
  // just stopped may leave some), where reset() would act at once.
  clearTerminal() {
    this.term.write('\x1bc');
  }

  // Holds game `id` with `hold`, or, for a new game (`asks`), with a lock
  // asked for here. The lock of the game played so far is let go first, but
  // for a link that brings more of the same game: released, it could not be
  // had again at once, and another tab could take the game meanwhile.
  /** @param {string} id @param {Hold | null} hold @param {boolean} asks */
  takeHold(id, hold, asks) {
    if (hold === null && this.holder !== null && this.journal?.id === id) return;
    this.holder?.release();
    this.holder = hold;
    if (hold === null && asks) this.hold(id);
  }

  // Asks for the lock on game `id`, kept while this page plays it.
  /** @param {string} id */
  hold(id) {
    this.around.locks.hold(id, 0, { lost: () => this.lostHold(id) }).then((taken) => {
      if (this.journal?.id === id) this.holder = taken;
      else taken?.release();
    }, () => {});
  }

  // The journal of game `id`: a link's game is kept once it has come to the
  // turn the link names; a new game makes room for itself first.
  /** @param {GameToPlay | null} game @param {string} id */
  newJournal(game, id) {
    const { note, askToLetGo } = this.around.notices;
    const journal = new Journal(this.store, this.around.build, id, {
      dropped: (reason) => this.journalStopped(id, reason),
      letGo: (gone) => note(`To make room, the kept game played least recently (${describeKept(gone)}) ` +
                            'was let go.'),
      ask: (asked) => askToLetGo('To make room for this game, the kept game played least ' +
        `recently (${describeKept(asked)}) should go, and its answers are kept nowhere else. If ` +
        'you keep that game and the storage holds no more, this one is played without being kept.'),
      held: () => this.around.locks.held(),
    });
    if (game === null) void journal.makeRoom(0);
    if (game?.origin) journal.origin = game.origin;
    // A game that came by link is played apart.
    if (game?.link) journal.together = false;
    else journal.begin(game);
    return journal;
  }

  // The journal of game `id` has stopped: when another tab took the game,
  // this tab stops playing it; otherwise it says why, and the game plays on
  // here without being kept further.
  /** @param {string} id @param {string} reason */
  journalStopped(id, reason) {
    const { note } = this.around.notices;
    if (reason === 'taken') this.takenElsewhere(id);
    else if (reason === 'deleted') {
      note('This game was deleted in another tab, or with the site\'s data, so it is no longer ' +
           'kept: it plays on here, and a reload will not bring it back.');
    } else if (reason === 'long') {
      note('This game has grown longer than a kept game can be, so what comes now is not kept: ' +
           'a reload brings it back only as far as it was kept.');
    } else {
      note('The browser\'s storage is full, so this game is no longer kept: a reload brings it ' +
           'back only as far as it was kept. Deleting kept games you no longer need makes room.');
    }
  }

  /** @param {(string | null)[]} replay */
  newSession(replay) {
    const reader = /** @type {QuestionReader} */ (this.reader);
    const dialogue = /** @type {Dialogue} */ (this.dialogue);
    return this.around.newRun(this.term, (changed) => this.report(changed), {
      record: this.record,
      replay,
      listen: (bytes) => reader.add(bytes),
      handed: (line) => {
        this.lastPlayed = reader.currentPlayer();
        this.playingAnyway = false;
        this.journal?.add(line);
        // What the others did was news until this player's first answer.
        this.views.status.tell([]);
        if (this.state === 'arrived' || this.state === 'sent') this.moveTo('playing');
        this.views.sender.offer(null);
        this.latestFrom = dialogue.lineCount();
      },
      written: (/** @type {Uint8Array} */ bytes) => dialogue.add(bytes),
      // A game replayed is not new: what is new starts after its last answer.
      replayedAll: (lineEnds) => {
        this.latestFrom = dialogue.lineCount() - 1 + lineEnds;
      },
    });
  }

  // Hears each change of the run's state, and shows it.
  /** @param {Run} changed */
  report(changed) {
    // A session that was replaced may still report its end.
    if (changed !== this.session) return;
    if (this.state === 'opening' && (changed.state === 'running' || !this.settleLink(changed))) {
      return;
    }
    if (changed.state === 'failed' && this.state !== 'failed') this.moveTo('failed');
    if (changed.state === 'waiting' && (this.state === 'new' || this.state === 'resuming')) {
      this.moveTo('playing');
    }
    // The turn has passed to another player: nothing is answered here until
    // the players say how the game goes on. A kept game that waits for the
    // player it was sent to waits again instead.
    if (this.state === 'playing' && !this.waitsForSent() && this.nextPlayer() !== null) {
      this.moveTo('handing');
    } else if (this.state === 'handing' && changed.state === 'waiting' && this.nextPlayer() === null) {
      // Answers given before the hand-over have taken the turn on.
      this.moveTo('playing');
    }
    // Settled before it is shown, so that what is shown is the copy's that waits.
    if (this.waitsForSent() && this.state === 'playing') this.waitAgain();
    this.show(changed);
    // A run that has ended leaves nothing to resume.
    if (changed.state === 'ended' && this.state !== 'ended') this.endGame();
    this.views.reported(changed.state === 'waiting');
  }

  // Shows the run's state: the status, and at a question its answers,
  // the board, whose turn it is and what came since the last answer.
  /** @param {Run} changed */
  show(changed) {
    const { status, panel } = this.views;
    const reader = /** @type {QuestionReader} */ (this.reader);
    const question = changed.state === 'waiting' ? reader.question() : null;
    const shown = question?.kind === 'pause' ? 'pause' : changed.state;
    if (this.state === 'handing') {
      status.set(`Player ${this.nextPlayer()} plays next: their turn begins when they take it.`,
                 'handing');
    } else if (this.state === 'sent') {
      status.set(sentText(this.sendTo()), 'sent');
    } else {
      status.showRun(changed.state, shown, changed.error);
    }
    if (changed.state === 'waiting') {
      panel.show(question);
      const players = reader.finishedPlayers;
      this.showBoard(changed);
      // After the terminal writer has handed the dialogue this task's output.
      queueMicrotask(() => this.followTurns());
      if (this.arrivedHeading !== null && reader.heading !== this.arrivedHeading) this.turnOver();
      status.showTurn(reader.heading, players !== null);
      // After the terminal writer has handed the dialogue this task's output.
      queueMicrotask(() => this.showLatest());
    } else {
      panel.show(changed.state === 'ended' ? { kind: 'ended' } : null);
      if (changed.state === 'ended') {
        status.showTurn('');
        queueMicrotask(() => this.showLatest());
      }
    }
  }

  // What came since the last answer, and the offer to send the game on
  // that goes with it.
  showLatest() {
    if (this.dialogue === null) return;
    this.views.latest(this.dialogue, this.latestFrom, this.session?.state === 'ended');
    this.views.sender.offer(this.sendTo(), this.sendMode());
  }

  // The board: the cities of the player whose turn it is, or of this
  // device's player between their turns, or every player's at the end; and
  // whose device this is.
  /** @param {Run} changed */
  showBoard(changed) {
    const reader = /** @type {QuestionReader} */ (this.reader);
    const player = reader.currentPlayer();
    const players = reader.finishedPlayers;
    const finals = player === null && players !== null
      ? Array.from({ length: players }, (_, i) => ({ player: i + 1, report: changed.board(i) }))
      : [];
    const reported = finals.flatMap(({ player: who, report }) => (report === null ? [] : [{ player: who, report }]));
    if (finals.length > 0 && reported.length === finals.length) {
      this.views.board.showFinal(reported);
    } else {
      const whose = this.boardPlayer(player);
      this.views.board.show(whose, whose === null ? null : changed.board(whose - 1));
    }
    this.views.status.showSeat(this.seat());
  }

  // The player whose device this is in a game played apart, or null.
  seat() {
    return this.together === false ? this.journal?.seat ?? null : null;
  }

  // Whose cities the board shows while `player` has the turn: between the
  // turns of this device's player, theirs; else the player's whose turn it
  // is.
  /** @param {number | null} player */
  boardPlayer(player) {
    const seat = this.seat();
    if (seat === null || player === null || seat === player || this.playingAnyway) return player;
    return this.state === 'sent' || this.state === 'handing' ? seat : player;
  }

  // At each new heading or end, what the turns since the last one read say
  // of the game, for the list of kept games: the last turn played in a
  // line, the number of players once known, and whether the game has ended.
  followTurns() {
    const reader = /** @type {QuestionReader} */ (this.reader);
    const dialogue = /** @type {Dialogue} */ (this.dialogue);
    const finished = reader.currentPlayer() === null && reader.finishedPlayers !== null;
    const { heading } = this.followed;
    if (this.journal === null || (reader.heading === heading && finished === this.followed.finished)) {
      return;
    }
    // A resumed game needs only its last turns read, however long it is.
    const from = heading === '' ? lastTurnsStart(dialogue, this.journal.facts.players !== null)
      : this.followed.from;
    const lines = dialogue.between(from).split('\n');
    const turns = turnsOf(lines);
    // The turn of the heading on screen is under way; at the end, each is played.
    const played = finished ? turns : turns.slice(0, -1);
    /** @type {{ players?: number | null, story?: string, finished: boolean }} */
    const facts = { finished };
    const last = played[played.length - 1];
    if (last !== undefined) facts.story = storyLine(last);
    const players = finished ? reader.finishedPlayers
      : playersShown(turns) ?? playersChosen(lines);
    if (players !== undefined) facts.players = players;
    const now = turns[turns.length - 1];
    this.followed = {
      heading: reader.heading, finished, from: now === undefined ? from : Math.max(from, dialogue.dropped) + now.line,
    };
    this.journal.describe(reader.heading, facts);
    // Kept at once: a reload, or a link that comes now, finds the game as
    // it stands.
    this.journal.save();
    if (reader.heading !== heading) this.greet();
  }

  // In hot seat, the player whose turn begins is told what the others did
  // since their last turn, until their first answer.
  greet() {
    const reader = /** @type {QuestionReader} */ (this.reader);
    const turn = turnOf(reader.heading);
    if (this.together !== true || this.dialogue === null || turn === null || !reader.turnBegins()) {
      return;
    }
    const turns = turnsOf(this.dialogue.text().split('\n'));
    this.views.status.tell(turnsSince(turns, turn[2]).map(storyLine));
  }

  // A game opened from a link becomes a game of this device once its replay
  // has come to the first question of the turn the link names; otherwise it
  // is let go, with a word. Returns whether the page goes on with it.
  /** @param {Run} changed */
  settleLink(changed) {
    const opening = /** @type {NonNullable<GameLife['opening']>} */ (this.opening);
    // The run may report again while the game is being taken.
    if (opening.taking) return false;
    const { link: { turn }, lines, id } = opening;
    const z = turn[2];
    opening.cancelPatience();
    if (changed.state === 'failed') {
      // The link stays in the address, for a reload to try again.
      this.opening = null;
      return true;
    }
    // The heading is read from the output only when asked.
    const reader = /** @type {QuestionReader} */ (this.reader);
    const end = isEnd(turn);
    const there = end ? reader.currentPlayer() === null && reader.finishedPlayers !== null
      : reader.turnBegins() && turnOf(reader.heading)?.join() === turn.join();
    if (changed.state !== 'waiting' || !there) {
      this.refuseLink(end ? LINK_TEXTS.unfinished : LINK_TEXTS.refused(z));
      return false;
    }
    // The game kept here under the link's id may have been played on in
    // another tab while the link was replayed: the link then no longer
    // takes it further.
    const kept = this.store.read(id);
    if (kept !== null && !kept.damaged && linkRelation(kept.lines, lines) !== 'further') {
      this.refuseLink(LINK_TEXTS.playedMeanwhile);
      return false;
    }
    if (!opening.steal) {
      this.arrive();
      return true;
    }
    // Taken from the tab that holds it only now that the link has proved
    // to come to its turn.
    opening.taking = true;
    void this.around.locks.hold(id, 0, { steal: true, lost: () => this.lostHold(id) }).then((hold) => {
      if (this.opening !== opening) {
        hold?.release();
        return;
      }
      this.holder = hold;
      this.arrive();
      this.show(changed);
      this.views.reported(changed.state === 'waiting');
    });
    return false;
  }

  // The link's game has come to its turn, and this page holds it: it is
  // kept here from now on, and its player is told.
  arrive() {
    const opening = /** @type {NonNullable<GameLife['opening']>} */ (this.opening);
    const { link: { turn }, lines } = opening;
    const [x, y, z] = turn;
    const reader = /** @type {QuestionReader} */ (this.reader);
    this.opening = null;
    this.moveTo('arrived');
    this.around.address.dropLink();
    // A game kept here under the link's id is the same game, which the
    // link takes further: it is taken from any other writer and written
    // anew.
    const journal = /** @type {Journal} */ (this.journal);
    // The device is the seat of the player the link was sent to; the end's
    // link, sent to all, leaves the seat as it was kept here.
    const keptSeat = this.store.index(opening.id)?.seat;
    if (!isEnd(turn)) journal.markSeat(z);
    else if (Number.isInteger(keptSeat)) journal.markSeat(keptSeat);
    journal.describe(reader.heading);
    journal.replaceKept();
    journal.beginWith(lines);
    void journal.makeRoom(charactersIn(lines));
    // Once the terminal writer has handed the dialogue this task's output,
    // after what show() reads of it.
    queueMicrotask(() => queueMicrotask(() => this.journal?.save()));
    if (isEnd(turn)) {
      this.linkNotice = this.around.notices.note('This game came by link: it has ended. Every player\'s final ' +
                             'cities are below the game.');
      queueMicrotask(() => this.tellEnd());
      return;
    }
    this.linkNotice = this.around.notices.note(`This game came by link. Player ${z}, it is your turn (turn ${x} of ${y}).`);
    this.arrivedHeading = reader.heading;
    // Once the terminal writer has handed the dialogue this task's output,
    // and before what is new is shown.
    queueMicrotask(() => this.tellStory(z));
  }

  // Tells player `player`, whose turn a link has brought, what the others
  // did since their last turn; what the replay showed is not new to them,
  // but their turn's first question is.
  /** @param {number} player */
  tellStory(player) {
    const dialogue = /** @type {Dialogue} */ (this.dialogue);
    const turns = turnsOf(dialogue.text().split('\n'));
    this.views.status.tell(turnsSince(turns, player).map(storyLine));
    const now = turns[turns.length - 1];
    if (now !== undefined) this.latestFrom = dialogue.dropped + now.line;
  }

  // Tells the player of this device, whom the end's link has reached, what
  // the others did after their last turn; a device without a seat, the
  // last round.
  tellEnd() {
    if (this.dialogue === null) return;
    const turns = turnsOf(this.dialogue.text().split('\n'));
    this.views.status.tell(turnsAfter(turns, this.journal?.seat ?? null).map(storyLine));
  }

  // Lets go of the link being opened, says why, and offers the kept games
  // or a new one.
  /** @param {string} message */
  refuseLink(message) {
    if (this.state !== 'opening') return;
    this.opening?.cancelPatience();
    this.opening = null;
    this.moveTo('refused');
    this.around.address.dropLink();
    this.leaveRun(message);
  }

  // Another tab has taken game `id` from this one, which this tab learns
  // from the game's kept generation: it stops playing the game, and writes
  // to it no more.
  /** @param {string} id */
  takenElsewhere(id) {
    if (this.journal?.id !== id || !MOVES[this.state].includes('elsewhere')) return;
    this.journal = null;
    this.moveTo('elsewhere');
    this.leaveRun('Another tab took this game and plays it now, so this tab stopped playing it.');
  }

  // Another tab has taken game `id` from this one, to take it further with
  // a link: this tab stops playing it, without writing to it again.
  /** @param {string} id */
  lostHold(id) {
    if (this.journal?.id !== id) return;
    if (this.state === 'opening') {
      this.refuseLink('This game link was opened in another tab, where it is played now.');
      return;
    }
    if (!MOVES[this.state].includes('elsewhere')) return;
    this.holder = null;
    this.journal = null;
    this.moveTo('elsewhere');
    this.leaveRun('A link took this game further in another tab, where it is played now.');
  }

  // Stops the run, says why, and offers the kept games or a new one.
  /** @param {string} message */
  leaveRun(message) {
    this.around.notices.note(message);
    this.stopRun();
    this.around.tabGame.forget();
    void this.offerGames();
  }

  // The player asks for the kept games while a game is played here, or has
  // ended: the run stops, its game stays kept, and the list offers it first,
  // as this tab's own, among the others.
  otherGames() {
    if (!MOVES[this.state].includes('offering') || this.state === 'offering') return;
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
    // The text view, as the terminal, and the board no longer show the game.
    this.views.latest(new Dialogue(), 0, true);
    this.views.board.show(null, null);
    this.views.panel.show(null);
    this.views.sender.offer(null);
    this.views.status.tell([]);
    this.views.status.showTurn('');
    this.views.status.showSeat(null);
  }

  // The turn that a link brought is over: its notice goes.
  turnOver() {
    this.linkNotice();
    this.arrivedHeading = null;
  }

  endGame() {
    this.turnOver();
    this.moveTo('ended');
    this.journal?.end();
    this.holder?.release();
    this.holder = null;
    this.around.tabGame.forget();
  }

  // How the offer to send the game on is made (see sendGame.mjs): where no
  // link can be made, or the players pass the device this once, only whom
  // to pass it to.
  /** @returns {SendMode} */
  sendMode() {
    const reader = /** @type {QuestionReader | null} */ (this.reader);
    if (!this.around.linksWork() || (reader !== null && reader.heading === this.passedOnce)) return 'together';
    if (this.together === null) return 'ask';
    return this.together ? 'together' : 'apart';
  }

  // The link for the next player has gone out: the players play apart,
  // and this copy waits for the game to come back.
  linkSent() {
    this.journal?.markTogether(false);
    const player = this.sendTo();
    if ((this.state !== 'playing' && this.state !== 'handing') || typeof player !== 'number') return;
    this.turnOver();
    // The device is the seat of the player who sent the game on.
    const sender = this.lastPlayed ?? this.journal?.seat ?? null;
    if (sender !== null) this.journal?.markSeat(sender);
    this.journal?.markSent();
    this.waitForPlayer(player);
    // The seat and its cities, shown while the game is away.
    if (this.session !== null) this.showBoard(this.session);
    this.views.sender.offer(player, this.sendMode());
  }

  // A kept game resumed as it stood when its link was sent waits again for
  // the player it went to.
  waitAgain() {
    const player = this.sendTo();
    if (typeof player !== 'number') return;
    this.waitForPlayer(player);
    this.views.sender.waitFor(player);
  }

  // The game waits for `player`, to whom it was sent.
  /** @param {number} player */
  waitForPlayer(player) {
    this.moveTo('sent');
    this.views.status.tell([]);
    this.views.status.set(sentText(player), 'sent');
  }

  // The players pass this device around: no more links are offered, and
  // each turn begins with a hand-over.
  passTogether() {
    this.journal?.markTogether();
    this.greet();
    this.views.sender.offer(this.sendTo(), this.sendMode());
  }

  // The players of a game played apart pass the device for this turn.
  passOnce() {
    if (this.state !== 'handing') return;
    this.passedOnce = /** @type {QuestionReader} */ (this.reader).heading;
    this.views.sender.offer(this.sendTo(), this.sendMode());
  }

  // The next player takes the turn passed to them on this device.
  takeTurn() {
    if (this.state !== 'handing') return;
    this.turnTaken = /** @type {QuestionReader} */ (this.reader).heading;
    this.moveTo('playing');
    this.views.sender.offer(null);
    if (this.session !== null) this.show(this.session);
    this.focusAnswers();
  }

  // The player plays the game here after sending it, as a choice.
  playHere() {
    if (this.state !== 'sent') return;
    this.turnTaken = /** @type {QuestionReader} */ (this.reader).heading;
    this.moveTo('playing');
    this.playingAnyway = true;
    this.views.sender.offer(null);
    if (this.session !== null) this.show(this.session);
    this.focusAnswers();
  }

  // After a choice outside the answers, the focus goes back to them: the
  // answer buttons on a touch screen, else the terminal.
  focusAnswers() {
    if (this.touch) this.views.panel.focus();
    else this.term.focus();
  }

  // What the player types: taken by the run, or Enter after the end starts
  // a new game. While a link's game is replayed, no key is taken.
  /** @param {string} data */
  send(data) {
    if (this.session === null || this.state === 'opening' || this.state === 'sent' ||
        this.state === 'handing') {
      return;
    }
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
    if (this.state === 'opening' || this.state === 'sent' || this.state === 'handing') return true;
    if (this.session.state === 'ended') this.send(text);
    else this.session.paste(text);
    return true;
  }

  // Resumes the kept `game`, once this page holds it; `thisTab` when it is
  // this tab's own, which the page that the reload replaced may still hold
  // for a moment. A game that another choice of the list, or a link,
  // started meanwhile stands.
  /** @param {{ game: KeptGame, thisTab: boolean }} entry */
  async resume({ game, thisTab }) {
    const hold = await this.around.locks.hold(game.id, thisTab ? 3000 : 0,
                                              { lost: () => this.lostHold(game.id) });
    if (this.state !== 'offering') {
      hold?.release();
      return;
    }
    if (hold === null) {
      this.around.notices.note('That game is open in another tab.');
      void this.offerGames();
      return;
    }
    this.views.list.hide();
    this.play(game, hold);
  }

  startAnew() {
    if (this.state !== 'offering') return;
    this.views.list.hide();
    this.play();
  }

  // Deletes kept game `id`, unless another tab plays it now: the list may
  // be older than that.
  /** @param {string} id */
  async remove(id) {
    const held = await this.around.locks.held().catch(() => new Set());
    if (held.has(id)) this.around.notices.note('That game is open in another tab, so it was not deleted.');
    else this.store.remove(id);
    void this.offerGames();
  }

  // The kept games, offered to resume; none, and a new game starts. The
  // game this tab played when it was reloaded goes on at once (`goOn`), as
  // does a game handed over by the page of another version (?game=). The
  // offer is dropped if a link has opened meanwhile.
  async offerGames(goOn = true) {
    const from = this.state;
    // Without a kept game a new one starts at once, with nothing to ask the
    // browser first.
    if (this.gamesToOffer().length === 0) {
      this.views.list.hide();
      this.play();
      return;
    }
    this.held = await this.around.locks.held().catch(() => new Set());
    if (this.state !== from) return;
    const games = this.gamesToOffer();
    const tabId = this.around.tabGame.read();
    const handedOver = this.around.address.handedOver();
    const build = this.around.build;
    const next = goOn && this.session === null ? games.find((game) =>
      (game.id === handedOver || game.id === tabId) && !game.damaged && game.build === build)
      : undefined;
    if (next !== undefined) {
      const hold = await this.around.locks.hold(next.id, 3000, { lost: () => this.lostHold(next.id) });
      if (hold !== null) {
        if (this.state === from) this.play(next, hold);
        else hold.release();
        return;
      }
    }
    const entries = await listEntries(games, build, this.held, tabId, this.around.cacheOfBuild);
    if (this.state !== from) return;
    if (entries.length === 0) {
      this.views.list.hide();
      this.play();
      return;
    }
    this.moveTo('offering');
    this.views.status.askToChoose();
    this.views.list.show(entries);
  }

  // The kept games worth offering: a game without answers, holding nothing
  // to lose, is let go.
  gamesToOffer() {
    const games = [];
    for (const game of this.store.list()) {
      if (!game.damaged && game.answers === 0) this.store.remove(game.id);
      else games.push(game);
    }
    return games;
  }
}
