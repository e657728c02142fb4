// The offer to send the game on when a turn has passed to another player:
// "Send the game to Player N" makes the game's link, shares it where the
// browser can share, and copies it otherwise; the link also stands in a
// field to copy by hand, and as a QR code for a player in the same room
// (drawn by lean-qr, an npm package).

import { generate } from './lean-qr.mjs';

const SVG = 'http://www.w3.org/2000/svg';

// Light modules around the code, as readers expect.
const QUIET_ZONE = 4;

// The link as a QR code (an SVG element), or null when it is too long for
// one.
function qrCode(text) {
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

export class GameSender {
  // `elements` holds the panel's parts: container, button, details, status,
  // field, code and caption. `makeLink()` resolves to the game's link, or
  // null when the game is too long to send. `sent()` hears that a link was
  // made and offered to the player.
  constructor(elements, makeLink, sent = () => {}) {
    this.elements = elements;
    this.makeLink = makeLink;
    this.sent = sent;
    this.player = null;
    // Each offer has its number, so that a link made for an earlier one
    // is not shown for the next.
    this.offers = 0;
    elements.button.addEventListener('click', () => this.send());
  }

  // Offers to send the game to `player`, or withdraws the offer (null).
  offer(player) {
    if (player === this.player) return;
    this.player = player;
    this.offers++;
    const { container, button, details } = this.elements;
    container.hidden = player === null;
    details.hidden = true;
    if (player !== null) button.textContent = `Send the game to Player ${player}`;
  }

  async send() {
    const { player, offers } = this;
    const { details, status, field, code, caption } = this.elements;
    const link = await this.makeLink();
    if (offers !== this.offers) return;
    details.hidden = false;
    if (link === null) {
      status.textContent = 'This game has grown too long to send by link.';
      field.value = '';
      code.replaceChildren();
      caption.textContent = '';
      return;
    }
    field.value = link;
    this.sent();
    const svg = qrCode(link);
    svg?.setAttribute('aria-label', `The link as a QR code, for Player ${player} to scan`);
    code.replaceChildren(...(svg === null ? [] : [svg]));
    caption.textContent = svg === null
      ? 'The link is too long for a QR code: send it instead.'
      : `Or let Player ${player} scan this code.`;
    status.textContent = await this.share(link, player);
    if (offers === this.offers) details.scrollIntoView({ block: 'nearest' });
  }

  // Shares the link where the browser can, else copies it; says what
  // became of it.
  async share(link, player) {
    if (typeof navigator.share === 'function') {
      try {
        await navigator.share({
          title: 'three cities',
          text: `Your turn in three cities, Player ${player}.`,
          url: link,
        });
        return `The link was shared: Player ${player} opens it to play the turn.`;
      } catch {
        // Not shared: the field and the code remain.
      }
    } else {
      try {
        await navigator.clipboard.writeText(link);
        return `The link is copied: send it to Player ${player}, who opens it to play the turn.`;
      } catch {
        // Not copied: the field remains.
      }
    }
    this.elements.field.select();
    return `Copy the link below and send it to Player ${player}, who opens it to play the turn.`;
  }
}
