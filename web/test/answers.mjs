// What the answer field hands over at a purchase, under node.
// Usage: node --test test/answers.mjs
import assert from 'assert';
import { test } from 'node:test';
import { AnswerPanel, purchaseAnswer } from '../page/answers.mjs';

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

// A field, its form and its buttons, as far as the panel uses them.
function fakePanel() {
  /** @type {Record<string, (event: any) => void>} */
  const heard = {};
  const input = { value: '', inputMode: '', addEventListener() {}, setCustomValidity() {}, reportValidity() {}, focus() {} };
  const form = { addEventListener: (/** @type {string} */ type, /** @type {any} */ hear) => { heard[type] = hear; },
    querySelector: () => ({ textContent: '' }) };
  const buttons = { dataset: {}, replaceChildren() {}, querySelector: () => null, append() {} };
  /** @type {string[][]} */
  const handed = [];
  const panel = new AnswerPanel(/** @type {any} */ (form), /** @type {any} */ (input), /** @type {any} */ (buttons),
    (keys) => handed.push(['keys', keys]), (text) => handed.push(['paste', text]));
  const submit = (/** @type {string} */ value) => {
    input.value = value;
    heard.submit({ preventDefault() {} });
  };
  return { panel, handed, submit, input };
}

test('the field hands its text over as a paste, whatever controls were pasted into it, then Enter', () => {
  const { panel, handed, submit, input } = fakePanel();
  clearTimeout(panel.arming);
  submit('\x04');
  submit('12\x1b[2J\x15');
  assert.deepStrictEqual(handed, [['paste', '\x04'], ['keys', '\r'], ['paste', '12\x1b[2J\x15'], ['keys', '\r']]);
  assert.strictEqual(input.value, '');
});
