// The page's side of the service worker (sw.js): it registers the worker,
// offers a newer build between games, tells the worker which builds the kept
// games need, and finds the cache that holds an earlier build.
import { BUILD_ID } from './build.mjs';
import { pageQuery } from './pageAddress.mjs';
import { note } from './statusLine.mjs';

const served = location.protocol.startsWith('http');
// The cache in which the pages list the builds of their kept games for the
// service worker, and it lists the build of each of its caches for them.
const KEEP_CACHE = 'three-cities-keep';

// The files that every build's page needs, whatever its modules are named.
const BUILD_FILES = ['./', 'three-cities.js', 'three-cities.wasm'];

// The service worker's cache that holds the page of `build` whole, or null:
// the worker lists which build each of its caches holds (sw.js).
/** @param {string} build @returns {Promise<string | null>} */
export async function cacheOfBuild(build) {
  if (!served || !globalThis.caches) return null;
  try {
    const listed = await (await caches.open(KEEP_CACHE)).match('cache-builds');
    /** @type {Record<string, string | null>} */
    const builds = listed ? await listed.json() : {};
    const name = Object.keys(builds).find((cached) => builds[cached] === build);
    // A cache let go since it was listed is not made anew by opening it.
    if (name === undefined || !(await caches.has(name))) return null;
    const cache = await caches.open(name);
    const found = await Promise.all(BUILD_FILES.map((file) => cache.match(file)));
    return found.every(Boolean) ? name : null;
  } catch {
    // No cache can be read: the game cannot be resumed on its version.
  }
  return null;
}

// Tells the service worker which builds the kept games, and the game about to
// be kept, need, so that it keeps their files.
/** @param {Iterable<string>} kept */
function publishBuilds(kept) {
  if (!served || !globalThis.caches) return;
  const builds = new Set([BUILD_ID, ...kept]);
  caches.open(KEEP_CACHE)
    .then((cache) => cache.put('builds-in-use', new Response(JSON.stringify([...builds]))))
    .catch(() => {});
}

// The offer of a newer build: shown when its worker waits, with its button
// only while `betweenGames()`.
class UpdateOffer {
  /** @param {() => boolean} betweenGames */
  constructor(betweenGames) {
    this.betweenGames = betweenGames;
    this.box = /** @type {HTMLElement} */ (document.getElementById('update'));
    this.text = /** @type {HTMLElement} */ (document.getElementById('update-text'));
    this.useIt = /** @type {HTMLButtonElement} */ (document.getElementById('update-button'));
    /** @type {ServiceWorker | null} */
    this.waiting = null;
    this.taking = false;
    this.useIt.addEventListener('click', () => {
      this.taking = true;
      this.waiting?.postMessage('take over');
    });
  }

  /** @param {ServiceWorker} worker */
  ready(worker) {
    if (navigator.serviceWorker.controller === null) return;
    this.waiting = worker;
    this.refresh();
  }

  refresh() {
    if (this.waiting === null) return;
    const now = this.betweenGames();
    this.text.textContent = now
      ? 'A newer version of three cities is ready.'
      : 'A newer version of three cities is ready; it is offered again when this game ends.';
    this.useIt.hidden = !now;
    this.box.hidden = false;
  }

  /** @param {ServiceWorkerRegistration} registration */
  watch(registration) {
    if (registration.waiting) this.ready(registration.waiting);
    registration.addEventListener('updatefound', () => {
      const worker = registration.installing;
      worker?.addEventListener('statechange', () => {
        if (worker.state === 'installed') this.ready(worker);
      });
    });
  }
}

// The served page keeps its files in a service worker. A newer build's
// worker waits; the page offers to take it into use between games, and
// reloads when it has. Returns `start()`, which the page calls once the
// player has something to do: after that is drawn, the worker is registered
// (once the page has loaded, so that its fetching of the whole site does not
// slow the first visit's start) and hears which builds the kept games need
// (`builds()`), as it does again at each `publish()` from then on; and
// `refresh()`, which shows the offer again as the game allows
// (`betweenGames()`) and looks for a newer build. A page opened from disk
// cannot have a worker, and one opened to finish a game of an earlier build
// (?build=) leaves the worker alone.
/**
 * @param {() => boolean} betweenGames @param {() => Iterable<string>} builds
 * @returns {{ start(): void, refresh(): void, publish(): void }}
 */
export function watchForUpdates(betweenGames, builds) {
  let started = false;
  /** @type {{ refresh(): void } | null} */
  let worker = null;
  const withWorker = 'serviceWorker' in navigator && served && pageQuery().build === null;
  // Said from the start, so that nothing moves the page once it is drawn.
  /** @type {HTMLElement} */ (document.getElementById('install')).hidden = !withWorker;
  return {
    start() {
      if (started) return;
      started = true;
      requestAnimationFrame(() => setTimeout(() => {
        publishBuilds(builds());
        if (withWorker) worker = registerWorker(betweenGames);
      }));
    },
    refresh() {
      worker?.refresh();
    },
    publish() {
      if (started) publishBuilds(builds());
    },
  };
}

// Registers the worker once the page has loaded, and watches it for newer
// builds; `refresh()` as above.
/** @param {() => boolean} betweenGames */
function registerWorker(betweenGames) {
  const offer = new UpdateOffer(betweenGames);
  const hadWorker = navigator.serviceWorker.controller !== null;
  /** @type {ServiceWorkerRegistration | null} */
  let registration = null;
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    if (offer.taking) {
      location.reload();
    } else if (hadWorker) {
      note('A newer version of three cities was taken into use in another tab. This page ' +
           'plays on with its own version; reload it to play the new one.');
    }
  });
  const register = () => navigator.serviceWorker.register('sw.js').then((found) => {
    registration = found;
    offer.watch(found);
    // A page that came from the network says which program it plays, for
    // the worker to go on serving it the files of that build.
    return navigator.serviceWorker.ready.then((ready) => ready.active?.postMessage({ page: BUILD_ID }));
  }).catch(() => {});
  if (document.readyState === 'complete') void register();
  else addEventListener('load', () => { void register(); }, { once: true });
  return {
    refresh() {
      offer.refresh();
      if (betweenGames()) registration?.update().catch(() => {});
    },
  };
}
