// Draws the page from the snapshots of a game's life (core/lifePresenter.mjs):
// each part of the page is drawn again only when its part of the snapshot
// has changed, so that a screen reader does not hear it again and a tap
// armed on an answer stays armed. The page's style reads the snapshot's
// marks from the body's attributes.

/** @typedef {import('./core/gameTypes.mjs').Snapshot} Snapshot */

/** @param {unknown} a @param {unknown} b */
const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);

// Says outside the page how many games wait here: in the tab's title, and
// as an installed app's badge where the browser has one.
/** @param {Snapshot['waiting']} waiting */
function showWaiting({ count, title }) {
  document.title = title;
  const badges = /** @type {{ setAppBadge?: (n: number) => Promise<void>, clearAppBadge?: () => Promise<void> }} */ (
    navigator);
  // A browser may refuse a badge to a page not installed.
  const done = count > 0 ? badges.setAppBadge?.(count) : badges.clearAppBadge?.();
  done?.catch(() => {});
}

export class PageView {
  /**
   * @param {{ status: import('./statusLine.mjs').StatusLine, panel: import('./answers.mjs').AnswerPanel,
   *   board: import('./board.mjs').Board, list: import('./keptGames.mjs').KeptGames,
   *   names: import('./namesForm.mjs').NamesForm,
   *   sender: import('./sendGame.mjs').GameSender, body: HTMLElement }} parts
   */
  constructor(parts) {
    this.parts = parts;
    /** @type {Snapshot | null} */
    this.last = null;
  }

  /** @param {Snapshot} snapshot */
  show(snapshot) {
    const { status, panel, board, list, sender, names, body } = this.parts;
    const last = this.last;
    this.last = snapshot;
    const { marks } = snapshot;
    body.dataset.game = marks.game;
    body.dataset.answers = marks.answers;
    body.toggleAttribute('data-turn-hidden', marks.turnHidden);
    body.toggleAttribute('data-choosing', marks.choosing);
    if (snapshot.status !== null) status.set(snapshot.status.text, snapshot.status.kind);
    if (last === null || last.waiting.count !== snapshot.waiting.count) showWaiting(snapshot.waiting);
    status.showTurn(snapshot.turn.turn, snapshot.turn.over, snapshot.names);
    status.showSeat(snapshot.seat, snapshot.guest, snapshot.names);
    if (last === null || !same(last.story, snapshot.story) || last.storyOpen !== snapshot.storyOpen) {
      status.tell(snapshot.story, snapshot.storyOpen);
    }
    if (last === null || last.asked !== snapshot.asked || !same(last.question, snapshot.question)) {
      panel.show(snapshot.question);
    }
    if (last === null || !same(last.board, snapshot.board)) {
      board.show(snapshot.board);
    }
    if (last === null || last.cityLine !== snapshot.cityLine) board.showLine(snapshot.cityLine);
    sender.show(snapshot.offer, snapshot.names);
    sender.showAccount(snapshot.account);
    names.show(snapshot.naming);
    if (last === null || last.list !== snapshot.list) {
      if (snapshot.list === null) list.hide();
      else list.show(snapshot.list);
    }
  }
}
