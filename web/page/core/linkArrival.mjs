// A game link opened by the game's life (gameLife.mjs): its game is
// replayed to the turn the link names while nothing is answered, then taken
// as a game of this device, or let go with a word. What a link being
// opened needs lives here, and only while it is opened (`life.opening`).
import { lostHold, refuseLink } from './gameLeaving.mjs';
import { charactersIn } from './gameStore.mjs';
import { LINK_TEXTS, isEnd, linkRelation } from './gameLink.mjs';
import { NOTICES } from './lifeWording.mjs';
import { playerName } from './playerNames.mjs';
import { turnKey } from './lifeRules.mjs';
import { readLink } from './linkOpener.mjs';
import { storyLine, turnsOf, turnsSince } from './story.mjs';

/** @typedef {import('./gameLife.mjs').GameLife} GameLife */
/** @typedef {import('./gameTypes.mjs').Link} Link */
/** @typedef {import('./gameTypes.mjs').Run} Run */

// How long the replay of a game link may take before the page gives up on
// it: many times what the longest link takes on a slow phone.
export const LINK_PATIENCE_MS = 60000;

// Opens the game link in the address, if there is one; resolves to whether
// the page goes on with it (replaying it, or moving to the page of its
// build). A link that cannot be opened is said so.
/** @param {GameLife} life */
export async function openLink(life) {
  const { around } = life;
  const found = await readLink(life.store, around);
  if (found.kind === 'refused') around.notices.note(found.message);
  if (found.kind !== 'open') return found.kind === 'moved';
  const { lines, id, forked, origin } = found;
  // The game's lock, unless this page holds it already. Another tab that
  // holds it lets it go only once the link has come to its turn.
  const heldHere = life.journal?.id === id && life.holder !== null;
  const hold = heldHere ? null : await around.locks.hold(id, 0, { lost: () => lostHold(life, id) });
  if (forked !== undefined) around.notices.note(LINK_TEXTS.forked(forked));
  life.entries = null;
  const opening = new LinkArrival(life, found, !heldHere && hold === null);
  life.opening = opening;
  life.play({ id, build: around.build, lines, link: true, origin }, hold);
  return true;
}

export class LinkArrival {
  /**
   * @param {GameLife} life
   * @param {{ link: Link, fragment: string, lines: string[], id: string }} found the link, the
   *   fragment it was read from, its answers, and where its game is kept
   * @param {boolean} steal whether another tab holds that game, which the
   *   link takes from it once it has come to its turn
   */
  constructor(life, { link, fragment, lines, id }, steal) {
    this.life = life;
    this.link = link;
    this.fragment = fragment;
    this.lines = lines;
    this.id = id;
    this.steal = steal;
    // Whether the game is being taken from the tab that holds it.
    this.taking = false;
    this.cancelPatience = () => {};
  }

  // The link's game becomes a game of this device once its replay has come
  // to the first question of the turn the link names; otherwise it is let
  // go, with a word. Returns whether the page goes on with it now.
  /** @param {Run} changed */
  settle(changed) {
    const { life, link: { turn }, lines, id } = this;
    // The run may report again while the game is being taken.
    if (this.taking) return false;
    this.cancelPatience();
    // The link stays in the address, for a reload to try again.
    if (changed.state === 'failed') return true;
    const played = /** @type {NonNullable<GameLife['game']>} */ (life.game);
    const { reader } = played;
    const end = isEnd(turn);
    const there = end ? reader.currentPlayer() === null && reader.finishedPlayers !== null
      : reader.turnBegins() && turnKey(played.turn()) === turnKey(turn);
    if (changed.state !== 'waiting' || !there) {
      refuseLink(life, end ? LINK_TEXTS.unfinished : LINK_TEXTS.refused(turn[2]));
      return false;
    }
    // The game kept here under the link's id may have been played on in
    // another tab while the link was replayed: the link then no longer
    // takes it further.
    const kept = life.store.read(id);
    if (kept !== null && !kept.damaged && linkRelation(kept.lines, lines) !== 'further') {
      refuseLink(life, LINK_TEXTS.playedMeanwhile);
      return false;
    }
    if (!this.steal) {
      this.arrive();
      return true;
    }
    // Taken from the tab that holds it only now that the link has proved
    // to come to its turn.
    this.taking = true;
    void life.around.locks.hold(id, 0, { steal: true, lost: () => lostHold(life, id) }).then((hold) => {
      if (life.opening !== this) {
        hold?.release();
        return;
      }
      life.holder = hold;
      this.arrive();
      life.show(changed);
      life.views.reported(changed.state === 'waiting');
    });
    return false;
  }

  // The link's game has come to its turn, and this page holds it: it is
  // kept here from now on, and its player is told.
  arrive() {
    const { life, link: { turn }, lines } = this;
    const reader = /** @type {NonNullable<GameLife['reader']>} */ (life.reader);
    const journal = /** @type {NonNullable<GameLife['journal']>} */ (life.journal);
    // The device is the seat of the player the link was sent to, unless it
    // is another's seat in this game, which changes only when its player
    // says so; the end's link, sent to all, leaves the seat as it was.
    const keptSeat = life.store.index(this.id)?.seat;
    const seat = keptSeat ?? (isEnd(turn) ? null : turn[2]);
    if (seat !== null) journal.markSeat(seat);
    life.dispatch('arrived');
    // A game kept here under the link's id is the same game, which the
    // link takes further: it is taken from any other writer and written
    // anew.
    journal.describe(reader.heading, { names: this.link.names });
    journal.replaceKept();
    journal.beginWith(lines);
    void journal.makeRoom(charactersIn(lines));
    // Once the terminal writer has handed the dialogue this task's output,
    // after what show() reads of it.
    queueMicrotask(() => queueMicrotask(() => life.journal?.save()));
    if (isEnd(turn)) {
      // The end stands as it was sent to every player: a reload finds it so.
      journal.markSent();
      // What came after this player's turn is told as the end is read
      // (greet in turnNews.mjs).
      life.linkNotice = life.around.notices.note(NOTICES.linkEnded);
      return;
    }
    if (life.state !== 'away') {
      life.linkNotice = life.around.notices.note(NOTICES.linkTurn(turn, playerName(this.link.names, turn[2])));
    }
    /** @type {NonNullable<GameLife['game']>} */ (life.game).arrivedTurn = turnKey(turn);
    // Once the terminal writer has handed the dialogue this task's output,
    // and before what is new is shown.
    queueMicrotask(() => tellStory(life, turn[2]));
  }
}

// Tells player `player`, whose turn a link has brought, what the others did
// since their last turn; what the replay showed is not new to them, but
// their turn's first question is.
/** @param {GameLife} life @param {number} player */
function tellStory(life, player) {
  if (life.game === null) return;
  const { dialogue } = life.game;
  const turns = turnsOf(dialogue.text().split('\n'));
  life.tell(turnsSince(turns, player).map(storyLine));
  const now = turns[turns.length - 1];
  if (now !== undefined) life.game.latestFrom = dialogue.dropped + now.line;
}
