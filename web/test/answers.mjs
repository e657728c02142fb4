// What the answer field hands over at a purchase, under node.
// Usage: node --test test/answers.mjs
import assert from 'assert';
import { test } from 'node:test';
import { purchaseAnswer } from '../page/answers.mjs';

// [typed, handed over (null: refused, nothing sent)]
/** @type {[string, string | null][]} */
const CASES = [
  ['true', 'true'], ['false', 'false'], ['no', 'no'],
  ['True.', 'true'], [' FALSE ', 'false'], ['No.', 'no'],
  ['yes', null], ['y', null], ['n', null], ['', null], ['nope', null], ['no no', null],
  ['tru', null], ['no..', null],
];

test('a purchase takes true, false or no, in any case, and no other word', () => {
  assert.deepStrictEqual(CASES.map(([typed]) => [typed, purchaseAnswer(typed)]), CASES);
});
