// The question on screen as the page reads it from the program's output,
// under node: a table of output tails and what each asks for.
// Usage: node --test test/question.mjs
import assert from 'assert';
import { test } from 'node:test';
import { QuestionReader } from '../page/core/question.mjs';

const encoder = new TextEncoder();
const MAIN_MENU = '\n(1) Play the Game\n(2) Exit\nPlease choose an option: ';

// [what it shows, output, kind, answers offered]
/** @type {[string, string, string, string[]][]} */
const CASES = [
  ['the main menu', `Welcome!\n${MAIN_MENU}`, 'menu', ['1', '2']],
  ['a menu asked again after a word', `${MAIN_MENU}\nPlease enter a whole number.\nPlease choose an option: `,
   'menu', ['1', '2']],
  ['ranges of a menu', '(1-3) Visit a city.\n(4) End Turn.\nWhat do you want to do: ', 'menu',
   ['1', '2', '3', '4']],
  ['a menu from 0', '(0) Castle\n(1) Training Camp\n(2) Farms\n(3-5) Blacksmiths\nWhat building do you want to upgrade: ',
   'menu', ['0', '1', '2', '3', '4', '5']],
  ['a free number after a menu question', '(2) Farms\n(3-5) Blacksmiths\nWhat building do you want to upgrade: \nHow many levels do you want to upgrade the building by: ',
   'number', []],
  ['the number of players', 'Please choose an option: \nPlease choose how many players you want to have: ', 'number', []],
  ['the confirmation', 'You will have 2 levels in your Farms\nDo you wish to do this (true/false): ', 'confirm',
   ['true', 'false', 'no']],
  ['the pause after the last turn', 'What do you want to do: \n', 'pause', []],
  ['a first line that only starts like a heading', `Turn around\n${MAIN_MENU}`, 'menu', ['1', '2']],
];

for (const [what, output, kind, answers] of CASES) {
  test(what, () => {
    const reader = new QuestionReader();
    // In two pieces, split inside a line, as output comes.
    const bytes = encoder.encode(output);
    reader.add(bytes.subarray(0, 7));
    reader.add(bytes.subarray(7));
    const question = reader.question();
    const got = question.answers.map((a) => a.answer);
    assert.deepStrictEqual([question.kind, got], [kind, answers]);
  });
}

// Whose turn it is, from the headings, and nobody's after the game; then
// how many played the game that finished, read in the same piece of output
// as its last heading or in a later one, until another game's turn.
test('whose turn it is, and who played the game that finished', () => {
  const reader = new QuestionReader();
  assert.strictEqual(reader.finishedPlayers, null);
  reader.add(encoder.encode('Turn 1 of 2 for player 3.\n\n(1-3) Visit a city.\n'));
  assert.strictEqual(reader.currentPlayer(), 3);
  reader.add(encoder.encode('\nThe game finished. Restarting!\n'));
  assert.strictEqual(reader.currentPlayer(), null);
  assert.strictEqual(reader.finishedPlayers, 3);
  reader.add(encoder.encode('Turn 2 of 2 for player 4.\n\nThe game finished. Restarting!\n'));
  reader.read();
  assert.strictEqual(reader.finishedPlayers, 4);
  reader.add(encoder.encode('Turn 1 of 1 for player 1.\n'));
  reader.read();
  assert.strictEqual(reader.finishedPlayers, null);
});
// The first question of a turn, and the same menu later in the turn.
const TURN_MENU = '(1-3) Visit a city.\n(4) End Turn.\nWhat do you want to do: ';
/** @type {[string, string, boolean][]} */
const TURNS = [
  ['a turn begins', `How many turns do you want to play: \nTurn 1 of 3 for player 2.\n\n${TURN_MENU}`, true],
  ['the turn menu after a city', `(7) Exit City\nWhat operation do you want to do: \n${TURN_MENU}`, false],
  ['the turn menu after a wrong answer',
   `Turn 1 of 3 for player 2.\n\n${TURN_MENU}\nYou entered a number that was not available, please try again.\n${TURN_MENU}`,
   false],
  ['the main menu', `Welcome!\n${MAIN_MENU}`, false],
];
for (const [what, output, begins] of TURNS) {
  test(`whether a turn begins: ${what}`, () => {
    const turnReader = new QuestionReader();
    turnReader.add(encoder.encode(output));
    assert.strictEqual(turnReader.turnBegins(), begins, what);
  });
}


test('a menu of many numbers, and lines that only look like options', () => {
  const reader = new QuestionReader();
  reader.add(encoder.encode('Pick one.\n(1-12) Visit a city.\n(13) End Turn.\nWhat do you want to do: '));
  const question = reader.question();
  assert.deepStrictEqual(question.answers.map((a) => a.answer),
                         Array.from({ length: 13 }, (_, i) => String(i + 1)));
  assert.deepStrictEqual([question.answers[11].label, question.answers[12].label],
                         ['Visit a city.', 'End Turn.']);
  const notOptions = new QuestionReader();
  notOptions.add(encoder.encode('Say (1) Visit.\nHow many: '));
  assert.strictEqual(notOptions.question().kind, 'number');
});

test('a purchase offers true to buy, false to see it again and no to withdraw it, with its price', () => {
  const reader = new QuestionReader();
  reader.add(encoder.encode('If you do this:\nYou will be charged $600000 .\n' +
                            'The level will be 2.\nDo you wish to do this (true/false): '));
  const question = reader.question();
  assert.deepStrictEqual(question.answers, [{ answer: 'true', label: 'buy' },
    { answer: 'false', label: 'show again' }, { answer: 'no', label: 'don\'t buy' }]);
  assert.deepStrictEqual([question.kind, 'charge' in question && question.charge],
                         ['confirm', 'You will be charged $600000 .']);
  const unpriced = new QuestionReader();
  unpriced.add(encoder.encode('Do you wish to do this (true/false): '));
  const asked = unpriced.question();
  assert.deepStrictEqual([asked.kind, 'charge' in asked && asked.charge], ['confirm', '']);
});

test('the heading of a turn: whole lines alone, the last one, kept until the game ends', () => {
  const read = (output) => {
    const reader = new QuestionReader();
    reader.add(encoder.encode(output));
    return [reader.currentPlayer(), reader.heading];
  };
  assert.deepStrictEqual(read('Turn 12 of 30 for player 10.\n'), [10, 'Turn 12 of 30 for player 10.']);
  assert.deepStrictEqual(read('Turn 1 of 2 for player 3.'), [3, 'Turn 1 of 2 for player 3.']);
  assert.deepStrictEqual(read('xTurn 1 of 2 for player 3.\n'), [null, '']);
  assert.deepStrictEqual(read('Turn 1 of 2 for player 3.x\n'), [null, '']);
  assert.deepStrictEqual(read('Turn 1 of 2 for player 3.\nTurn around\n'), [3, 'Turn 1 of 2 for player 3.']);
  const reader = new QuestionReader();
  reader.add(encoder.encode('Turn 1 of 2 for player 3.\n'));
  assert.strictEqual(reader.currentPlayer(), 3);
  reader.add(encoder.encode('(1-3) Visit a city.\nWhat do you want to do: '));
  assert.strictEqual(reader.currentPlayer(), 3, 'until another heading or the end');
});

test('a turn begins only right below its heading and an empty line', () => {
  const begins = (output) => {
    const reader = new QuestionReader();
    reader.add(encoder.encode(output));
    return reader.turnBegins();
  };
  const MENU = '(1-3) Visit a city.\n(4) End Turn.\nWhat do you want to do: ';
  assert.strictEqual(begins(`Turn 1 of 3 for player 2.\n\n${MENU}`), true);
  assert.strictEqual(begins(MENU), false, 'no heading');
  assert.strictEqual(begins(`Turn 1 of 3 for player 2.\n${MENU}`), false, 'no empty line');
  assert.strictEqual(begins(`Welcome!\n\n${MENU}`), false, 'another line above');
  assert.strictEqual(begins('Turn 1 of 3 for player 2.\n\nHow many: '), false, 'no menu');
});
