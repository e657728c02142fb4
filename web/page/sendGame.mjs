// The offer to send the game on when a turn has passed to another player:
// "Send the game to Player N" makes the game's link, shares it where the
// browser can share, and copies it otherwise; the link also stands in a
// field to copy by hand, and as a QR code for a player in the same room
// (drawn by lean-qr, an npm package). Players who pass one device around
// say so at the first offer; from then on each turn begins with a hand-over:
// whom to pass the device to, and a button for that player to take the
// turn. Players who play apart may also pass the device for one turn.
// The game counts as sent once the share or the copy has gone through, or
// the player says they sent it; a share sheet dismissed sends nothing, and
// the offer stays. Once sent, the game waits for the other player here
// until this player chooses to play it here anyway.

import { HAND_OVER, linkTexts } from './core/lifeWording.mjs';
import { playerName } from './core/playerNames.mjs';

const SVG = 'http://www.w3.org/2000/svg';

// Light modules around the code, as readers expect.
const QUIET_ZONE = 4;

// The link as a QR code (an SVG element), or null when it is too long for
// one. The encoder is loaded with the first link made: most pages make none.
/** @param {string} text */
async function qrCode(text) {
  const { generate } = await import('./lean-qr.mjs');
  let code;
  try {
    code = generate(text);
  } catch {
    return null;
  }
  const count = code.size;
  let path = '';
  for (let y = 0; y < count; y++) {
    for (let x = 0; x < count; x++) {
      if (code.get(x, y)) path += `M${x + QUIET_ZONE} ${y + QUIET_ZONE}h1v1h-1z`;
    }
  }
  const size = count + 2 * QUIET_ZONE;
  const svg = document.createElementNS(SVG, 'svg');
  svg.setAttribute('viewBox', `0 0 ${size} ${size}`);
  svg.setAttribute('role', 'img');
  svg.setAttribute('shape-rendering', 'crispEdges');
  const background = document.createElementNS(SVG, 'rect');
  background.setAttribute('width', String(size));
  background.setAttribute('height', String(size));
  background.setAttribute('fill', '#fff');
  const modules = document.createElementNS(SVG, 'path');
  modules.setAttribute('d', path);
  modules.setAttribute('fill', '#000');
  svg.append(background, modules);
  return svg;
}

/** @typedef {import('./core/gameTypes.mjs').SendMode} SendMode */

// Whether `link` went to the clipboard.
/** @param {string} link */
async function copyToClipboard(link) {
  try {
    await navigator.clipboard.writeText(link);
    return true;
  } catch {
    return false;
  }
}

export class GameSender {
  // `elements` holds the panel's parts: container, ask, account (what the
  // player who has just played did), pass, take (the
  // next player's button), choices (the buttons together, close and
  // button), details, status, again (the
  // buttons copy and done, for a link not yet sent), field, code, caption,
  // and waiting with its waitingText and its button anyway. `makeLink()`
  // resolves to the game's link, or null when the game is too long to
  // send. `linkSent()` hears that the link went out (shared, copied, or
  // said to be sent), `together()` that the players pass the
  // device, `passOnce()` that players who play apart pass it this once,
  // `take()` that the next player takes the turn, `playHere()` that the
  // player plays on here after sending, `claim()` that the player a link
  // brought says this device is theirs, and `closed()` that the offer of
  // the end was closed.
  /**
   * @param {Record<'container' | 'ask' | 'account' | 'pass' | 'take' | 'choices' | 'together' | 'close' | 'button' |
   *   'details' | 'status' | 'again' | 'copy' | 'done' | 'code' | 'caption' | 'waiting' |
   *   'waitingText' | 'anyway', HTMLElement> &
   *   { field: HTMLInputElement }} elements
   * @param {{ makeLink: () => Promise<string | null>, linkSent: () => void,
   *   together: () => void, passOnce: () => void, take: () => void, playHere: () => void, claim: () => void,
   *   closed: () => void, device: string, local: boolean }} hooks `device` names the
   *   device players pass around;
   *   `local` tells a page opened from a file
   */
  constructor(elements, {
    makeLink, linkSent, together, passOnce, take, playHere, claim, closed, device, local,
  }) {
    this.elements = elements;
    this.makeLink = makeLink;
    this.linkSent = linkSent;
    this.device = device;
    this.local = local;
    /** @type {number | 'all' | null} */
    this.player = null;
    /** @type {SendMode} */
    this.mode = 'ask';
    // The link made for this offer, once made.
    /** @type {string | null} */
    this.link = null;
    // Each offer has its number, so that a link made for an earlier one
    // is not shown for the next.
    this.offers = 0;
    // The offer last brought into sight.
    this.shownOffer = 0;
    // Whether the player was told what playing the sent turn here does, and
    // whose turn this copy played here for them.
    this.asked = false;
    /** @type {number | null} */
    this.guest = null;
    // The players' names, where they gave them.
    /** @type {(string | null)[] | null} */
    this.names = null;
    elements.button.addEventListener('click', () => { void this.send(); });
    elements.copy.addEventListener('click', () => { void this.copyAgain(); });
    elements.done.addEventListener('click', () => this.delivered());
    elements.together.addEventListener('click', () => {
      together();
      this.focusTake();
    });
    elements.take.addEventListener('click', () => take());
    // Closes the end's offer; at a turn, passes the device this once.
    elements.close.addEventListener('click', () => {
      if (this.player !== 'all') {
        passOnce();
        this.focusTake();
        return;
      }
      elements.container.hidden = true;
      closed();
    });
    // Another's turn is played here only once the player has read what
    // that does.
    elements.anyway.addEventListener('click', () => {
      if (this.mode !== 'claim' && !this.asked) {
        this.asked = true;
        elements.waitingText.textContent = HAND_OVER.anywayAsk(this.who(/** @type {number} */ (this.player)), this.device);
        elements.anyway.textContent = HAND_OVER.anywaySure(this.who(/** @type {number} */ (this.player)));
        return;
      }
      elements.waiting.hidden = true;
      if (this.mode === 'claim') claim();
      else playHere();
    });
  }

  // Offers to send the game to `player` as `mode` asks, or its end to every
  // player ('all'), or withdraws the offer (null).
  // A copy that played another's turn here (`guest`) says so with the offer.
  /** @param {number | 'all' | null} player @param {SendMode} [mode] @param {number | null} [guest] */
  offer(player, mode = 'ask', guest = null, renamed = false) {
    if (player === this.player && mode === this.mode && guest === this.guest && !renamed) return;
    this.guest = guest;
    const {
      container, ask, pass, take, choices, together, close, button, details, waiting,
    } = this.elements;
    if (player !== this.player) {
      this.offers++;
      this.link = null;
      details.hidden = true;
      this.elements.again.hidden = true;
      waiting.hidden = true;
      choices.hidden = false;
      container.hidden = player === null;
    }
    this.player = player;
    this.mode = mode;
    if (player === null) return;
    const played = guest !== null && guest !== player;
    const who = this.who(player);
    ask.textContent = played ? HAND_OVER.guest(this.who(guest), who) : HAND_OVER.ask(who, this.device);
    pass.textContent = HAND_OVER.pass(who, this.device);
    take.textContent = HAND_OVER.take(who);
    button.textContent = linkTexts(who).button;
    together.textContent = HAND_OVER.together(this.device);
    close.textContent = HAND_OVER.close(player, this.device);
    ask.hidden = mode !== 'ask' && !played;
    together.hidden = mode !== 'ask';
    pass.hidden = mode !== 'together';
    take.hidden = mode !== 'together' || player === 'all';
    button.hidden = mode === 'together';
    close.hidden = mode !== 'apart';
    if (mode === 'together') details.hidden = true;
    // A turn passed to another player brings its offer into sight, with
    // the focus on its first choice, so that Enter takes it: the terminal
    // that had the focus is hidden by the hand-over.
    if (typeof player === 'number' && container.hidden === false && this.offers !== this.shownOffer) {
      this.shownOffer = this.offers;
      container.scrollIntoView({ block: 'nearest' });
      const first = [...container.querySelectorAll('button')].find((choice) => choice.checkVisibility());
      first?.focus({ preventScroll: true });
    }
  }

  // Shows the offer as the game's life stands (see Offer in
  // core/gameTypes.d.mts): made, withdrawn, or, for a game that waits for
  // the player it was sent to, waiting, as a reload finds it; the offer
  // that has just been sent to that player waits already.
  /** @param {import('./core/gameTypes.mjs').Offer} offer @param {(string | null)[] | null} [names] */
  show({ to, mode, waiting, guest }, names = null) {
    const renamed = JSON.stringify(names) !== JSON.stringify(this.names);
    this.names = names;
    if (waiting && typeof to === 'number') {
      if (to !== this.player || (mode === 'claim') !== (this.mode === 'claim') || renamed) this.waitFor(to, mode);
      return;
    }
    this.offer(to, mode, guest, renamed);
  }

  // How the offer names `player`: by the name they gave, or as "Player N";
  // every player stays 'all'.
  /** @param {number | 'all'} player */
  who(player) {
    return player === 'all' ? 'all' : playerName(this.names, player);
  }

  // Says what the player who has just played did, at a hand-over (null
  // for nothing).
  /** @param {string | null} text */
  showAccount(text) {
    const { account } = this.elements;
    account.textContent = text ?? '';
    account.hidden = text === null;
  }

  // Gives the focus to the button that takes the turn, once it shows.
  focusTake() {
    if (!this.elements.take.hidden) this.elements.take.focus();
  }

  // Shows that the game waits for `player`, to whom it was sent; as a
  // reload finds it, without the link, which an earlier page made. In
  // `claim` mode the game is that player's turn brought here by link, to
  // play once they say this device is theirs.
  /** @param {number} player @param {SendMode} [mode] */
  waitFor(player, mode = 'apart') {
    const { container, ask, pass, take, choices, details } = this.elements;
    this.offers++;
    this.player = player;
    this.mode = mode;
    container.hidden = false;
    for (const part of [ask, pass, take, choices, details]) part.hidden = true;
    this.showWaiting(player);
  }

  /** @param {number} player */
  showWaiting(player) {
    const { waiting, waitingText, anyway } = this.elements;
    this.asked = false;
    const claim = this.mode === 'claim';
    waiting.hidden = false;
    const who = this.who(player);
    waitingText.textContent = claim ? HAND_OVER.away(who, this.device) : HAND_OVER.waiting(who);
    anyway.textContent = claim ? HAND_OVER.claim(who, this.device) : HAND_OVER.anyway;
  }

  async send() {
    const { player, offers } = this;
    const { details, status, field, code, caption } = this.elements;
    if (player === null) return;
    const link = this.link ?? await this.makeLink();
    if (offers !== this.offers) return;
    details.hidden = false;
    if (link === null) {
      status.textContent = HAND_OVER.tooLong;
      field.value = '';
      code.replaceChildren();
      caption.textContent = '';
      return;
    }
    this.link = link;
    field.value = link;
    // The link of a page opened from a file leads to that file, which no
    // other device has: it is neither drawn for another to scan nor shared.
    const svg = this.local ? null : await qrCode(link);
    if (offers !== this.offers) return;
    svg?.setAttribute('aria-label', HAND_OVER.codeLabel);
    code.replaceChildren(...(svg === null ? [] : [svg]));
    if (this.local) caption.textContent = HAND_OVER.local;
    else if (svg === null) caption.textContent = HAND_OVER.codeTooLong;
    else caption.textContent = linkTexts(this.who(player)).scan;
    const { shared, text } = await this.share(link, player);
    if (offers !== this.offers) return;
    status.textContent = text;
    if (shared) this.delivered();
    else this.notYetSent();
    details.scrollIntoView({ block: 'nearest' });
  }

  // The link has not gone out: the offer stays, to share it again, copy it,
  // or say that it was sent another way (the code scanned, say).
  notYetSent() {
    const { button, again } = this.elements;
    if (typeof navigator.share === 'function' && !this.local) button.textContent = HAND_OVER.shareAgain;
    again.hidden = false;
  }

  // Copies the link that did not go out, which sends it as far as the page
  // can tell.
  async copyAgain() {
    const { offers, link, player } = this;
    if (link === null || player === null) return;
    const copied = await copyToClipboard(link);
    if (offers !== this.offers) return;
    this.elements.status.textContent = copied
      ? HAND_OVER.copied(this.who(player)) : HAND_OVER.notCopied;
    if (copied) this.delivered();
    else this.elements.field.select();
  }

  // The link went out: the offer is made, and the link stays to copy
  // again. A game sent on waits for its player; its end waits for nobody.
  delivered() {
    const { player } = this;
    if (player === null) return;
    this.elements.choices.hidden = true;
    this.elements.again.hidden = true;
    this.linkSent();
    if (player !== 'all') this.showWaiting(player);
  }

  // Shares the link where the browser can, else copies it; resolves to
  // whether it went out, and what to say of it.
  /** @param {string} link @param {number | 'all'} player */
  async share(link, player) {
    const who = this.who(player);
    if (typeof navigator.share === 'function' && !this.local) {
      try {
        await navigator.share({ title: 'three cities', text: linkTexts(who).shared, url: link });
        return { shared: true, text: HAND_OVER.shared(who) };
      } catch {
        return { shared: false, text: HAND_OVER.notShared(who) };
      }
    }
    if (await copyToClipboard(link)) return { shared: true, text: HAND_OVER.copied(who) };
    this.elements.field.select();
    return { shared: false, text: HAND_OVER.copyByHand(who) };
  }
}

