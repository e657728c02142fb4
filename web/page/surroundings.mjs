// What the page gives the game's life of the browser (Surroundings in
// core/gameTypes.d.mts): the address, the tab's own game, the locks, the
// notices, the caches of earlier builds, the clock, new ids and runs of the
// program.
import { BUILD_ID } from './build.mjs';
import { Session } from './session.mjs';
import { linksWork } from './core/gameLink.mjs';
import { dropLink, fragment, moveToBuildPage, pageQuery } from './pageAddress.mjs';
import { hearTaken, holdGame, lockedGames } from './gameLocks.mjs';
import { askToLetGo, note } from './statusLine.mjs';
import { cacheOfBuild } from './updates.mjs';
import { gameIdOf } from './core/gameStore.mjs';

// The game this tab plays is kept for this tab alone, so that a reload of
// the tab finds it again and no other tab takes it for its own. Without the
// tab's storage, a reload lists every kept game.
const TAB_GAME = 'three-cities-game-id';

const tabGame = {
  read() {
    try {
      return sessionStorage.getItem(TAB_GAME);
    } catch {
      return null;
    }
  },
  /** @param {string} id */
  keep(id) {
    try {
      sessionStorage.setItem(TAB_GAME, id);
    } catch {
      // Kept nowhere: a reload lists the game with the others.
    }
  },
  forget() {
    try {
      sessionStorage.removeItem(TAB_GAME);
    } catch {
      // Nothing was kept.
    }
  },
};

/** @type {import('./core/gameTypes.mjs').Clock} */
export const browserClock = {
  now: () => Date.now(),
  after(ms, then) {
    const timer = setTimeout(then, ms);
    return () => clearTimeout(timer);
  },
};

function newId() {
  return gameIdOf(crypto.getRandomValues(new Uint8Array(8)));
}

/** @returns {import('./core/gameTypes.mjs').Surroundings} */
export function browserSurroundings() {
  return {
    build: BUILD_ID,
    address: {
      fragment,
      handedOver: () => pageQuery().game,
      openedFrom: () => pageQuery().build,
      dropLink,
      moveWithLink: (there) => moveToBuildPage(there, { withLink: true, replace: true }),
    },
    tabGame,
    locks: {
      work: Boolean(globalThis.navigator?.locks),
      hold: holdGame,
      held: lockedGames,
      hearTaken,
    },
    notices: { note, askToLetGo },
    cacheOfBuild,
    linksWork,
    clock: browserClock,
    newId,
    newRun: (term, report, options) => new Session(term, report, options),
    // For the tests: the program's output, exit status and state.
    // The runs are those that newRun made.
    running: (run) => { globalThis.threeCities = /** @type {Session | null} */ (run); },
  };
}
