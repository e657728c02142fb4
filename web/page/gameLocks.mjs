// What keeps one game to one tab, as the browser offers it: the page's
// storage, a lock per game played (Web Locks), and word to the other tabs
// when a game is taken from them (a broadcast channel). The kept games'
// rules (core/journal.mjs) are given these, and work without them.
import { LEGACY, PREFIX } from './core/gameStore.mjs';
import { isGameId } from './core/keptIndex.mjs';

// The browser's storage, or null where the page is given none (some
// browsers refuse it to a page opened from disk).
export function pageStorage() {
  try {
    const storage = globalThis.localStorage;
    storage.getItem(LEGACY);
    return storage;
  } catch {
    return null;
  }
}


// Holds the game `id` for this page while it plays it, so that no other
// tab plays it at the same time: resolves to a holder with release(), or to
// null when another page holds it (for `wait` milliseconds, as the page that
// a reload replaces lets go of its games only as it goes). With `steal`,
// the game is taken from the page that holds it; a page whose hold is taken
// so hears of it through `lost`. Where the browser has no locks, every page
// may hold every game.
/**
 * @param {string} id
 * @param {number} [wait]
 * @param {{ steal?: boolean, lost?: () => void }} [options]
 * @returns {Promise<{ release(): void } | null>}
 */
export function holdGame(id, wait = 0, { steal = false, lost = () => {} } = {}) {
  const locks = globalThis.navigator?.locks;
  if (!locks) return Promise.resolve({ release() {} });
  const options = steal ? { steal: true }
    : wait > 0 ? { signal: AbortSignal.timeout(wait) } : { ifAvailable: true };
  return new Promise((resolve) => {
    let granted = false;
    locks.request(`${PREFIX}${id}`, options, (lock) => {
      if (lock === null) {
        resolve(null);
        return undefined;
      }
      granted = true;
      return new Promise((release) => resolve({ release: () => release(undefined) }));
    }).catch(() => {
      if (granted) lost();
      else resolve(null);
    });
  });
}

// Tells the other tabs at once that game `id` was taken at `generation`,
// where they can hear it: a tab that plays the game under an earlier one
// stops, also where the browser has no locks.
/** @param {string} id @param {number} generation */
export function announceTaken(id, generation) {
  const Channel = globalThis.BroadcastChannel;
  if (typeof Channel !== 'function') return;
  const channel = new Channel(`${PREFIX}taken`);
  channel.postMessage({ id, generation });
  channel.close();
}

// Calls `taken(id, generation)` for each game that another tab takes, as
// announceTaken() says it; returns what stops listening.
/** @param {(id: string, generation: number) => void} taken @returns {() => void} */
export function hearTaken(taken) {
  const Channel = globalThis.BroadcastChannel;
  if (typeof Channel !== 'function') return () => {};
  const channel = new Channel(`${PREFIX}taken`);
  channel.onmessage = ({ data }) => {
    if (isGameId(data?.id) && Number.isSafeInteger(data?.generation)) taken(data.id, data.generation);
  };
  return () => channel.close();
}

// The ids of the games whose locks are held now, by this page or another.
export async function lockedGames() {
  const locks = globalThis.navigator?.locks;
  if (!locks) return new Set();
  const { held = [] } = await locks.query();
  return new Set(held.map((lock) => lock.name ?? '')
    .filter((name) => name.startsWith(PREFIX)).map((name) => name.slice(PREFIX.length)));
}
