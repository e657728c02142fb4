// The page's own words about a game's life: its status line, whose turn and
// whose device it is, its notices, and the hand-over of the game to the
// next player, by the device or by link. The game's own words are the
// program's (gameWording.mjs reads them); a refused link's are its own
// (gameLink.mjs).

// What the status line says of the run; a touch screen offers no Ctrl key,
// and its players answer in the field or by tapping.
export const RUN_TEXTS = {
  touch: {
    running: 'Running.',
    waiting: 'Waiting for your answer: tap its button, or type it in the field and press Enter.',
    ended: 'The game has ended. Tap Play again to start anew.',
    pause: 'The last turn is over. Tap Continue to end the game.',
  },
  keys: {
    running: 'Running.',
    waiting: 'Waiting for your input: type an answer and press Enter (Ctrl-D ends the input).',
    ended: 'The game has ended. Press Enter to play again.',
    pause: 'The last turn is over. Press Enter to end the game.',
  },
};

// A player as the page names them: "Player N", or the name given (see
// playerNames.mjs), which the callers pass in its place.
/** @param {number | string | null} player */
const who = (player) => (typeof player === 'string' ? player : `Player ${player}`);

export const STATUS_TEXTS = {
  choosing: 'Resume a kept game or start anew.',
  // Said before what the run waits for, after a purchase was withdrawn.
  withdrawn: 'You withdrew the purchase: nothing was bought and nothing was charged.',
  /** @param {number} answers */
  opening: (answers) => `Opening the game from its link: ${answers} answers to replay.`,
  /** @param {number | string | null} player */
  handing: (player) => `${who(player)} plays next: their turn begins when they take it.`,
  /** @param {number | string | null} player */
  sent: (player) => `Sent to ${who(player)}: waiting for their turn. To play it on this ` +
    'device instead, choose Play it here anyway.',
  /** @param {number | string | null} player @param {number | string | null} seat */
  away: (player, seat) => `This link brings ${who(player)}'s turn, and this device is ${who(seat)}'s ` +
    `seat: nothing is played here until ${who(player)} says it is theirs.`,
};

// Whose turn it is, whose device this is, and the end of a game.
/** @param {number[]} turn [turn, of turns, player] @param {number | string} [z] the player, or their name */
export const turnText = ([x, y, player], z = player) => `${who(z)}: turn ${x} of ${y}`;
/** @param {number | string} seat */
export const seatText = (seat) => `Your seat: ${who(seat)}`;
// Another player's turn played on this device, beside its seat.
/** @param {number | string} player */
export const guestText = (player) => `${who(player)}'s turn, played on this device.`;
// The tab's title, which says outside the page how many games wait for a
// move on this device.
/** @param {number} waiting */
export const titleText = (waiting) => (waiting > 0 ? `(${waiting}) Your turn: three cities` : 'three cities');
export const GAME_OVER_TEXT = 'The game is over. ';
export const FINAL_CITIES_TEXT = 'See every player\'s final cities';

export const NOTICES = {
  noLocks: 'This browser cannot keep two tabs from playing one game at once: play each game ' +
    'in one tab only.',
  deleted: 'This game was deleted in another tab, or with the site\'s data, so it is no longer ' +
    'kept: it plays on here, and a reload will not bring it back.',
  long: 'This game has grown longer than a kept game can be, so what comes now is not kept: ' +
    'a reload brings it back only as far as it was kept.',
  full: 'The browser\'s storage is full, so this game is no longer kept: a reload brings it ' +
    'back only as far as it was kept. Deleting kept games you no longer need makes room; ' +
    'Save the dialogue keeps its answers meanwhile.',
  unkept: 'This browser gives this page no storage (its site data may be blocked, or a private ' +
    'window refuse it), so games are played here without being kept: a reload loses them. ' +
    'Save the dialogue to keep a game\'s answers.',
  /** @param {string} gone the game let go, described */
  letGo: (gone) => `To make room, the kept game played least recently (${gone}) was let go.`,
  /** @param {string} asked the game that would go, described */
  askRoom: (asked) => 'To make room for this game, the kept game played least ' +
    `recently (${asked}) should go, and its answers are kept nowhere else. If ` +
    'you keep that game and the storage holds no more, this one is played without being kept.',
  linkEnded: 'This game came by link: it has ended. Every player\'s final cities are below the game.',
  /** @param {number[]} turn [turn, of turns, player] @param {number | string} [z] the player, or their name */
  linkTurn: ([x, y, player], z = player) => `This game came by link. ${who(z)}, it is your turn (turn ${x} of ${y}).`,
  takenElsewhere: 'Another tab took this game and plays it now, so this tab stopped playing it.',
  linkElsewhere: 'This game link was opened in another tab, where it is played now.',
  furtherElsewhere: 'A link took this game further in another tab, where it is played now.',
  openElsewhere: 'That game is open in another tab.',
  notDeleted: 'That game is open in another tab, so it was not deleted.',
};

// The device that a player owns, as the hand-over names what players pass
// around: a phone, or the computer whose keyboard they pass.
/** @param {string} device */
const owned = (device) => (device === 'keyboard' ? 'computer' : device);

// The hand-over: what is said of whom the game goes to next (a player, or
// every player when a link brings the end of the game), on a `device`
// that the players may pass around.
export const HAND_OVER = {
  /** @param {number | string} player @param {string} device */
  ask: (player, device) => `${who(player)} plays next: pass them this ${device}, or send them the game.`,
  /** @param {number | string} player @param {string} device */
  pass: (player, device) => `Pass the ${device} to ${who(player)}.`,
  /** @param {number | string} player */
  take: (player) => `I am ${who(player)}: start my turn`,
  /** @param {string} device */
  together: (device) => `We pass the ${device}`,
  /** @param {number | string} player @param {string} device */
  close: (player, device) => (player === 'all' ? 'Close' : `Pass the ${device} instead`),
  /** @param {number | string} player */
  waiting: (player) => `Sent to ${who(player)}: waiting for their turn.`,
  /** @param {number | string} player @param {string} device */
  away: (player, device) => `${who(player)}'s turn: the link was for them. If this ${owned(device)} is ` +
    'theirs now, say so; else send the link on to them.',
  /** @param {number | string} player @param {string} device */
  claim: (player, device) => `I am ${who(player)} on this ${owned(device)}`,
  anyway: 'Play it here anyway',
  /** @param {number | string} guest @param {number | string} player */
  guest: (guest, player) => `This copy played ${who(guest)}'s turn here: if ${who(guest)} played it on ` +
    `their own device too, the copy you send to ${player === 'all' ? 'every player' : who(player)} ` +
    'parts from theirs.',
  /** @param {number | string} player @param {string} device */
  anywayAsk: (player, device) => `${who(player)} may be playing this turn on their ` +
    `${device === 'phone' ? 'phone' : 'device'}; playing it here parts this copy from theirs.`,
  /** @param {number | string} player */
  anywaySure: (player) => `Play ${who(player)}'s turn here`,
  tooLong: 'This game has grown too long to send by link.',
  codeLabel: 'The link as a QR code, to scan',
  codeTooLong: 'The link is too long for a QR code: send it instead.',
  local: 'This page is a file on this computer, so its link opens only here, in a ' +
    'browser of this computer. To play apart on other devices, use the page served from the web.',
  shareAgain: 'Share again',
  notCopied: 'The link could not be copied: select it below and copy it.',
  /** @param {number | string} player */
  copied: (player) => `The link is copied: send it to ${linkTexts(player).opens}.`,
  /** @param {number | string} player */
  shared: (player) => `The link was shared with ${linkTexts(player).opens}.`,
  /** @param {number | string} player */
  notShared: (player) => 'The link was not shared. Share it again or copy it, ' +
    `and send it to ${linkTexts(player).opens}.`,
  /** @param {number | string} player */
  copyByHand: (player) => `Copy the link below and send it to ${linkTexts(player).opens}.`,
};

// What a link to `player` says of itself: its button, the text it is
// shared with, whom it opens for, and the QR code's caption.
/** @param {number | string} player */
export function linkTexts(player) {
  if (player === 'all') {
    return {
      button: 'Send the end of the game to every player',
      shared: 'The end of our game of three cities.',
      opens: 'every player, who opens it to see the end',
      scan: 'Or let the other players scan this code.',
    };
  }
  return {
    button: `Send the game to ${who(player)}`,
    shared: `Your turn in three cities, ${who(player)}.`,
    opens: `${who(player)}, who opens it to play the turn`,
    scan: `Or let ${who(player)} scan this code.`,
  };
}
