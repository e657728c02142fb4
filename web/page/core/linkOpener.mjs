// A game link in the page's address, read: what the page does with it is
// the game's life's to decide (gameLife.mjs); this module finds the link,
// checks it, sends it on to the page of its build, and chooses the id its
// game is kept under. What it needs of the browser it is given (see
// Surroundings in gameTypes.d.mts).
import { LINK_TEXTS, linkRelation, parseLink, unpackLink } from './gameLink.mjs';
import { describeKept } from './gameStore.mjs';

/** @typedef {import('./gameTypes.mjs').Surroundings} Surroundings */
/** @typedef {import('./gameTypes.mjs').KeptGame} KeptGame */
/** @typedef {import('./gameTypes.mjs').Link} Link */

// Moves to the page of an earlier build that the browser keeps, with the
// link; false when there is none to move to, or this page is that one.
/** @param {string} build @param {Surroundings} around */
async function moveToBuild(build, around) {
  const there = await around.cacheOfBuild(build);
  if (there === null || around.address.openedFrom() === there) return false;
  around.address.moveWithLink(there);
  return true;
}

// Where a link's game is kept: under the link's id when none is kept under
// it, or when the game kept so is the same game and the link takes it
// further; under an id of its own (`origin`, the link's id) when it parts
// from the kept game (`forked`, with the kept game's description), or when
// the kept game is damaged or of another build. A link that cannot go on in
// the game kept under its id goes on in the copy that an earlier tap of it
// made, where it takes that further, also once the game kept under its id
// is gone. A link older than the game it belongs to is not opened
// (`older`). Whether a tab holds the game is asked only when the link is
// taken, not here. `newId()` gives an id of its own.
/**
 * @param {{ read(id: string): KeptGame | null, list(): KeptGame[] }} store
 * @param {string} build this page's build
 * @param {{ id: string }} link
 * @param {string[]} lines
 * @param {() => string} newId
 * @returns {{ id: string, forked?: string, origin?: string, older?: string }}
 */
export function keptPlace(store, build, link, lines, newId) {
  const kept = store.read(link.id);
  const sound = kept !== null && !kept.damaged && kept.build === build;
  if (sound) {
    const relation = linkRelation(kept.lines, lines);
    if (relation === 'older') return { id: link.id, older: describeKept(kept) };
    if (relation === 'further') return { id: link.id };
  }
  const fork = store.list().find((game) => game.origin === link.id && !game.damaged &&
    game.build === build && linkRelation(game.lines, lines) !== 'forked');
  if (fork !== undefined) {
    return linkRelation(fork.lines, lines) === 'older'
      ? { id: fork.id, older: describeKept(fork) } : { id: fork.id, origin: link.id };
  }
  if (kept === null) return { id: link.id };
  return sound ? { id: newId(), forked: describeKept(kept), origin: link.id } : { id: newId(), origin: link.id };
}

/**
 * @typedef {{ kind: 'none' }
 *   | { kind: 'refused', message: string }
 *   | { kind: 'moved' }
 *   | { kind: 'open', link: Link, fragment: string, lines: string[], id: string,
 *       forked?: string, origin?: string }} LinkFound
 */

// Reads the game link in the address. Resolves to `none` without one;
// `refused` with the message to say (the link taken out of the address);
// `moved` when the page goes to the page of the link's build; or `open`
// with the link, the fragment it was read from, its lines and where to
// keep its game (keptPlace).
/**
 * @param {{ read(id: string): KeptGame | null, list(): KeptGame[] }} store
 * @param {Surroundings} around
 * @returns {Promise<LinkFound>}
 */
export async function readLink(store, around) {
  const fragment = around.address.fragment();
  const refused = (/** @type {unknown} */ error) => {
    around.address.dropLink(fragment);
    return { kind: /** @type {const} */ ('refused'), message: /** @type {Error} */ (error).message };
  };
  let link;
  try {
    link = parseLink(fragment);
    if (link === null) return { kind: 'none' };
    if (!around.linksWork()) throw new Error(LINK_TEXTS.unable);
  } catch (error) {
    return refused(error);
  }
  if (link.build !== around.build) {
    if (await moveToBuild(link.build, around)) return { kind: 'moved' };
    return refused(new Error(LINK_TEXTS.foreign));
  }
  /** @type {string[]} */
  let lines;
  try {
    lines = await unpackLink(link);
  } catch (error) {
    return refused(error);
  }
  const { id, forked, origin, older } = keptPlace(store, around.build, link, lines, around.newId);
  if (older !== undefined) return refused(new Error(LINK_TEXTS.older(older)));
  return { kind: 'open', link, fragment, lines, id, forked, origin };
}
