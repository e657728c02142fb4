// The names the players may give themselves on the page: at most 24
// characters each, of text alone. A name stands wherever the page says
// "Player N" of its own (never in the program's dialogue), isolated, so
// that a name written right to left does not reorder the words around it.
// Nothing here needs a browser.

export const MAX_NAME = 24;

// Characters a name may not hold: control characters, and those that steer
// the direction of text, which would undo the isolation.
const REFUSED = /[\p{Cc}\u061c\u200e\u200f\u202a-\u202e\u2066-\u2069]/u;

// What the page says of a name it does not take.
export const NAME_TEXTS = {
  long: `A name may be at most ${MAX_NAME} characters long.`,
  control: 'A name may hold letters, digits, spaces and signs, but no control characters.',
};

// The name in `text`, trimmed (null for none), or why it is refused.
/** @param {string} text @returns {{ name: string | null } | { refused: string }} */
export function checkName(text) {
  const name = text.trim();
  if (REFUSED.test(name)) return { refused: NAME_TEXTS.control };
  if ([...name].length > MAX_NAME) return { refused: NAME_TEXTS.long };
  return { name: name === '' ? null : name };
}

// The names of a game read from outside (a link, the storage): a list of
// one name or null for each player, each sound; undefined when it is not.
/** @param {unknown} value @returns {(string | null)[] | undefined} */
export function readNames(value) {
  if (!Array.isArray(value) || value.length < 1 || value.length > 10) return undefined;
  const names = value.map((name) => {
    if (name === null) return null;
    if (typeof name !== 'string') return undefined;
    const checked = checkName(name);
    return 'name' in checked && checked.name === name ? name : undefined;
  });
  return names.includes(undefined) ? undefined : /** @type {(string | null)[]} */ (names);
}

// How the page names `player` (1 to 10): by the name given, isolated from
// the text around it, or else as "Player N".
/** @param {(string | null)[] | null | undefined} names @param {number} player */
export function playerName(names, player) {
  const name = names?.[player - 1];
  return name ? `\u2068${name}\u2069` : `Player ${player}`;
}
