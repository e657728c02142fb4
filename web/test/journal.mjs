// The journal under node, with a stand-in for the browser's storage: what a
// later visit finds, the build it belongs to, its bound, and a storage that
// refuses to keep it.
// Usage: node test/journal.mjs
import assert from 'assert';
import { Journal, MAX_JOURNAL_CHARACTERS } from '../journal.mjs';

const tick = () => new Promise((resolve) => setTimeout(resolve, 0));

function fakeStorage({ quota = Infinity } = {}) {
  const items = new Map();
  return {
    getItem: (key) => items.get(key) ?? null,
    setItem: (key, value) => {
      if (value.length > quota) throw new Error('QuotaExceededError');
      items.set(key, value);
    },
    removeItem: (key) => items.delete(key),
  };
}

// Lines and the end of input are found by a later visit of the same build;
// another build finds a journal it must not play; an ended run leaves none.
{
  const storage = fakeStorage();
  const journal = new Journal(storage, 'build A');
  journal.begin();
  journal.add('1\n');
  journal.add('2\r\n');
  journal.add(null);
  await tick();
  assert.deepStrictEqual(new Journal(storage, 'build A').found(), { lines: ['1\n', '2\r\n', null] });
  assert.deepStrictEqual(new Journal(storage, 'build B').found(), { foreign: true });
  journal.clear();
  assert.strictEqual(new Journal(storage, 'build A').found(), null);
}

// A run past the bound, or one the storage refuses, is no longer kept, and
// whoever listens hears of it once.
for (const [what, storage, line] of [
  ['past the bound', fakeStorage(), 'x'.repeat(MAX_JOURNAL_CHARACTERS)],
  ['refused by the storage', fakeStorage({ quota: 100 }), 'y'.repeat(200)],
]) {
  let dropped = 0;
  const journal = new Journal(storage, 'build A', () => dropped++);
  journal.begin(['1\n']);
  journal.add(line);
  await tick();
  journal.add('2\n');
  await tick();
  assert.strictEqual(new Journal(storage, 'build A').found(), null, what);
  assert.strictEqual(dropped, 1, what);
}

// Without storage, nothing is kept and nothing fails.
{
  const journal = new Journal(null, 'build A');
  journal.begin();
  journal.add('1\n');
  await tick();
  assert.strictEqual(journal.found(), null);
}
console.log('the journal: passed');
