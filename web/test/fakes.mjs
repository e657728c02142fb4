// Stand-ins for what the browser gives the page, shared by the node tests.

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
