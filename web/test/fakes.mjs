// Stand-ins for what the browser gives the page, shared by the node tests.
import { randomBytes } from 'node:crypto';
import { GameStore, gameIdOf } from '../page/core/gameStore.mjs';

// A new game id, as the page makes one.
export const newGameId = () => gameIdOf(randomBytes(8));

// A store of kept games in `storage`, dated by the machine's clock.
/** @param {any} storage @param {any} [events] */
export const gameStore = (storage, events = {}) => new GameStore(storage, { now: Date.now, ...events });

// A clock that moves only when told: `advance(ms)` runs the timers due by then.
export function fakeClock(start = Date.UTC(2027, 0, 1)) {
  let time = start;
  /** @type {{ at: number, then: () => void }[]} */
  let timers = [];
  return {
    now: () => time,
    /** @param {number} ms @param {() => void} then */
    after(ms, then) {
      const timer = { at: time + ms, then };
      timers.push(timer);
      return () => { timers = timers.filter((kept) => kept !== timer); };
    },
    /** @param {number} ms */
    advance(ms) {
      time += ms;
      const due = timers.filter(({ at }) => at <= time);
      timers = timers.filter(({ at }) => at > time);
      due.forEach(({ then }) => then());
    },
    pending: () => timers.length,
  };
}

// A storage that holds at most `quota` characters in all.
// `full` is the error it throws then, as one browser or another does.
export function fakeStorage({ quota = Infinity, full = { name: 'QuotaExceededError' } } = {}) {
  const items = new Map();
  const used = () => [...items.values()].reduce((sum, value) => sum + value.length, 0);
  return {
    get length() { return items.size; },
    key: (i) => [...items.keys()][i] ?? null,
    getItem: (key) => items.get(key) ?? null,
    setItem: (key, value) => {
      if (used() - (items.get(key)?.length ?? 0) + value.length > quota) {
        throw Object.assign(new Error('the quota is exceeded'), full);
      }
      items.set(key, value);
    },
    removeItem: (key) => items.delete(key),
    items,
  };
}
