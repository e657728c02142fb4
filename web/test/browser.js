// The page in headless Chromium or Firefox (see browsers.js;
// nothing downloads a browser). Every transcript is typed into the page with
// real key events, one line at a time and only when the program waits for
// input; the program's output must equal NAME.out byte for byte, with exit
// status 0. Then the line editing, Ctrl-D, playing again, and the one-file
// page opened from disk. A screenshot of a game in progress is saved to
// BUILD_DIR/screenshot.png (screenshot-firefox.png in Firefox).
// Usage: node browser.js BUILD_DIR TRANSCRIPTS_DIR [chromium|firefox]
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');
const { pathToFileURL } = require('url');
const {
  ENGINE, PATIENCE, settled, result, outputText, paste, typeInput, typeLines, withSiteInBrowser,
} = require('./browsers.js');

const [buildDir, transcripts] = process.argv.slice(2);
// The screenshot of a game in progress, by engine.
const SCREENSHOT = ENGINE === 'chromium' ? 'screenshot.png' : `screenshot-${ENGINE}.png`;
const site = path.join(buildDir, 'site');

// The page's bounds on its work: a slice of input handed over at once, the
// slices one task feeds, and a piece of output written to the terminal.
const MAX_SLICE = 4096;
const MAX_SLICES_PER_TASK = 4096;
const MAX_PIECE = 1024;

async function newPage(browser, url) {
  const context = await browser.newContext({ viewport: { width: 1000, height: 760 } });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  // The page keeps the program's output for the tests only when asked.
  await page.goto(`${url}?record`);
  return { context, page, errors };
}

async function playTranscript(browser, url, name) {
  const input = fs.readFileSync(path.join(transcripts, `${name}.in`), 'latin1');
  const expected = fs.readFileSync(path.join(transcripts, `${name}.out`));
  const { context, page, errors } = await newPage(browser, url);
  try {
    await typeInput(page, input);
    const { output, exitStatus } = await result(page);
    const actual = Buffer.from(output);
    if (exitStatus !== 0 || !actual.equals(expected) || errors.length > 0) {
      fs.writeFileSync(path.join(buildDir, `${name}.browser.actual`), actual);
      return `status ${exitStatus}, errors ${JSON.stringify(errors)}, ` +
             `output in ${buildDir}/${name}.browser.actual`;
    }
    return null;
  } finally {
    await context.close();
  }
}

// The last `count` lines of the terminal's screen that hold any text.
function lastScreenLines(page, count) {
  return page.evaluate((n) => [...document.querySelectorAll('.xterm-rows > div')]
    .map((row) => row.textContent.replace(/\s+$/, ''))
    .filter((row) => row !== '')
    .slice(-n), count);
}

// Waits until the last lines of the screen with text are `lines`, as the
// terminal draws them in frames of its own; fails with what it last saw.
async function screenEndsWith(page, lines) {
  const giveUp = Date.now() + PATIENCE;
  let seen = await lastScreenLines(page, lines.length);
  while (JSON.stringify(seen) !== JSON.stringify(lines) && Date.now() < giveUp) {
    await new Promise((resolve) => setTimeout(resolve, 50));
    seen = await lastScreenLines(page, lines.length);
  }
  assert.deepStrictEqual(seen, lines);
}

// Waits for the session to reach `state`; a paste of a million lines may take
// long on a busy machine, and the time-out only catches a hang.
function reaches(page, state) {
  return page.waitForFunction((wanted) => globalThis.threeCities.state === wanted,
                              state, { timeout: 10 * PATIENCE });
}

// The page's own counts of how it handed input to the program and output to
// the terminal.
function counts(page) {
  return page.evaluate(() => ({
    ...globalThis.threeCities.counts,
    largestPiece: globalThis.threeCities.writer.largestPiece,
  }));
}

// A paste of 2 MB of lines at the main menu is played through across many
// tasks; a line of 16 MB is capped and read as one word; both in bounded
// slices and terminal writes; then "2" and Enter before 1 MB of lines ends the program
// at once, and nothing after the end is shown. How long these take is
// measured by the benchmark, not here.
async function checkLargePastes(browser, url) {
  const { context, page, errors } = await newPage(browser, url);
  try {
    assert.strictEqual(await settled(page), 'waiting');
    const lines = 1 << 20;
    await paste(page, '3\n'.repeat(lines));
    await reaches(page, 'waiting');
    const afterPaste = await counts(page);
    assert.ok(afterPaste.feedTasks >= lines / MAX_SLICES_PER_TASK,
              `a million lines fed in ${afterPaste.feedTasks} tasks`);
    await paste(page, 'x'.repeat(16 << 20) + '\n');
    await reaches(page, 'waiting');
    await screenEndsWith(page, ['Please enter a whole number.', 'Please choose an option:']);
    const afterLine = await counts(page);
    assert.ok(afterLine.mostSlicesInTask <= MAX_SLICES_PER_TASK, JSON.stringify(afterLine));
    assert.ok(afterLine.longestSlice <= MAX_SLICE, JSON.stringify(afterLine));
    assert.ok(afterLine.largestPiece <= MAX_PIECE, JSON.stringify(afterLine));
    await paste(page, '2\n' + '3\n'.repeat(1 << 19));
    await reaches(page, 'ended');
    await screenEndsWith(page, ['Please choose an option: 2']);
    assert.deepStrictEqual(errors, []);
  } finally {
    await context.close();
  }
}


// Backspace (also across a wrapped line), Ctrl-U, keys a line has no use
// for, several lines at once, the screenshot mid-game, Ctrl-D, and playing
// again.
async function checkEditing(browser, url) {
  const { context, page, errors } = await newPage(browser, url);
  try {
    assert.strictEqual(await settled(page), 'waiting');
    // Backspace erases across the rows that a long line wrapped onto.
    const columns = await page.evaluate(() => globalThis.threeCitiesTerminal.cols);
    await page.keyboard.type('a'.repeat(columns + 10));
    for (let i = 0; i < columns + 10; i++) await page.keyboard.press('Backspace');
    await screenEndsWith(page, ['(2) Exit', 'Please choose an option:']);
    assert.strictEqual(await page.evaluate(() => document.getElementById('terminal').scrollLeft), 0,
                       'the terminal stays in place');
    await page.keyboard.type('3');
    await page.keyboard.press('Backspace');
    await page.keyboard.type('x9');
    await page.keyboard.press('Control+U');
    for (const key of ['ArrowUp', 'ArrowLeft', 'Tab', 'Home', 'F1']) {
      await page.keyboard.press(key);
    }
    await page.keyboard.type('1');
    await page.keyboard.press('Enter');
    assert.strictEqual(await settled(page), 'waiting');
    assert.ok((await outputText(page)).endsWith(
      'Please choose an option: \nPlease choose how many players you want to have: '),
      'the edited line reads as 1');
    // Several lines at once, pasted.
    await paste(page, '2\n1\n2\n1\n2\n3\n');
    await page.waitForFunction(() => globalThis.threeCities.state === 'waiting' &&
      String.fromCharCode(...globalThis.threeCities.output).endsWith('(true/false): '));
    await page.screenshot({ path: path.join(buildDir, SCREENSHOT) });
    // Ctrl-D on an empty line ends the input, and the program with it.
    await page.keyboard.press('Control+D');
    const { output, exitStatus } = await result(page);
    assert.strictEqual(exitStatus, 0);
    assert.ok(String.fromCharCode(...output).endsWith('(true/false): \n'));
    assert.match(await page.textContent('#status'), /ended/);
    // Enter plays again, from a fresh start.
    await page.keyboard.press('Enter');
    assert.strictEqual(await settled(page), 'waiting');
    assert.strictEqual(await outputText(page),
      'Welcome!\n\n(1) Play the Game\n(2) Exit\nPlease choose an option: ');
    assert.deepStrictEqual(errors, []);
  } finally {
    await context.close();
  }
}

// Keys whose echo the terminal once placed otherwise than the line
// discipline counted, with the line the program gets from them: bidi
// isolates and marks, combining marks of the newer blocks, a mark that was
// once enclosing, and wide marks. A character of no width goes with the
// one before it, and Backspace erases them together.
const WIDTH_CASES = [
  ['1', '2', '\u2066', '\x7f', '\x7f', '4', '4'],
  ['5', '\u061c', '0', '\x15', '7', '7'],
  ['1', '\u06de', '\x7f', '2', '12'],
  ['a', '\u180e', '\u2069', 'b', '\x7f', 'c', 'a\u180e\u2069c'],
  ['x', '\u1ab0', '\u1add', '\u1dcb', '\u1dfd', 'y', '\x7f', 'x\u1ab0\u1add\u1dcb\u1dfd'],
  ['\u302e', '\u302f', '9', '\x7f', '\x7f', '8', '8'],
  ['\u4e2d', '\u0301', '\x7f', 'e', '\u0301', 'e\u0301'],
];
// What random keys are drawn from: those above, weighted toward marks,
// with wide characters, an emoji sequence, Backspace and Ctrl-U.
const WIDTH_KEYS = ['\u2066', '\u2067', '\u2068', '\u2069', '\u061c', '\u180e', '\u06de',
  '\u302e', '\u302f', '\u1ab0', '\u1ac1', '\u1add', '\u1dcb', '\u1de7', '\u1dfd', '\u0301',
  '\u200d', '\u00ad', 'a', '7', '\u4e2d', '\u{1f600}', '\x7f', '\x7f', '\x7f', '\x15'];

// The line being typed, as the screen shows it after the prompt and as the
// line discipline would hand it over; waits for the two to agree, as the
// terminal draws in frames of its own.
async function typedLine(page, prompt) {
  const read = () => page.evaluate((start) => {
    const buffer = globalThis.threeCitiesTerminal.buffer.active;
    // Erased columns hold spaces, which the screen does not tell from none.
    const row = buffer.getLine(buffer.baseY + buffer.cursorY).translateToString(true)
      .replace(/ +$/, '');
    const typed = row === start.trimEnd() ? '' : row;
    return { screen: typed.startsWith(start) ? typed.slice(start.length) : typed,
             program: globalThis.threeCities.discipline.lineText() };
  }, prompt);
  const giveUp = Date.now() + PATIENCE;
  let seen = await read();
  while (seen.screen !== seen.program && Date.now() < giveUp) {
    await new Promise((resolve) => setTimeout(resolve, 20));
    seen = await read();
  }
  return seen;
}

// Whatever is typed and erased, the screen shows the line that the
// program will get: each case of the table, then random keys from a fixed
// seed.
async function checkWidths(browser, url) {
  const { context, page, errors } = await newPage(browser, url);
  const prompt = 'Please choose an option: ';
  const type = (keys) => page.evaluate((all) => {
    for (const key of all) globalThis.threeCitiesTerminal.input(key, true);
  }, keys);
  try {
    assert.strictEqual(await settled(page), 'waiting');
    for (const keys of WIDTH_CASES) {
      const expected = keys.pop();
      await type(keys);
      assert.deepStrictEqual(await typedLine(page, prompt), { screen: expected, program: expected },
                             JSON.stringify(keys));
      await type(['\x15']);
    }
    let seed = 2026;
    const random = () => {
      seed = (Math.imul(seed, 1103515245) + 12345) >>> 0;
      return seed / 2 ** 32;
    };
    for (let round = 0; round < 40; round++) {
      const keys = Array.from({ length: 24 }, () => WIDTH_KEYS[Math.floor(random() * WIDTH_KEYS.length)]);
      await type(keys);
      const seen = await typedLine(page, prompt);
      assert.strictEqual(seen.screen, seen.program, JSON.stringify(keys));
      await type(['\x15']);
    }
    assert.deepStrictEqual(errors, []);
  } finally {
    await context.close();
  }
}

// Where the parts of the page stand on a 1280x720 desktop: each bottom
// within the screen, without scrolling.
function bottoms(page, selectors) {
  return page.evaluate((names) => Object.fromEntries(names.map((name) => {
    const box = document.querySelector(name)?.getBoundingClientRect();
    return [name, box === undefined || box.height === 0 ? 'absent' : box.bottom <= innerHeight];
  })), selectors);
}

// A 1280x720 desktop holds the dialogue, the status line and the board in
// one screen; at a hand-over, the offer with the account of the turn just
// played, the next turn taking no room; at the end, the end's charts.
async function checkDesktopScreen(browser, url) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  try {
    await page.goto(`${url}?record`);
    await typeLines(page, ['1', '2', '1', '1', '1', '2', '2', 'true']);
    const inSight = (selectors) => bottoms(page, selectors).then((found) =>
      assert.deepStrictEqual(found, Object.fromEntries(selectors.map((name) => [name, true]))));
    await inSight(['#terminal', '#status', '#games-button', '#board .city-card[data-visited]', '#board .figure:last-child']);
    // The city's picture grew a field for each level of Farms bought.
    assert.strictEqual(await page.evaluate(() => document.querySelectorAll(
      '#board .city-card[data-city="1"] .field:not(.unbuilt)').length), 3);
    await page.keyboard.type('7\r4\r');
    await page.waitForSelector('#send:not([hidden])');
    await inSight(['#send', '#board .changes']);
    assert.deepStrictEqual(await page.evaluate(() => ({
      focus: document.activeElement?.id,
      terminal: document.getElementById('terminal')?.getBoundingClientRect().height,
      changes: document.querySelector('#board .changes')?.textContent,
      account: document.getElementById('send-account')?.textContent,
    })), {
      focus: 'send-button', terminal: 0, changes: 'Player 1\'s turn: -$400,000, +2 Farms',
      account: 'Player 1, turn 1 of 1: Farms to level 3 in city 1 for $400000.',
    });
    await inSight(['#send-account']);
    await typeLines(page, ['4', '']);
    await page.waitForSelector('#final .money-chart');
    await inSight(['#final .money-chart', '#final .end-table-box:last-child']);
    assert.deepStrictEqual(errors, []);
  } finally {
    await context.close();
  }
}

withSiteInBrowser(site, async (browser, url) => {
  let failed = 0;
  const names = fs.readdirSync(transcripts).filter((f) => f.endsWith('.in'))
    .map((f) => f.slice(0, -3));
  for (const name of names) {
    const problem = await playTranscript(browser, url, name);
    if (problem !== null) {
      failed++;
      console.log(`FAILED ${name}: ${problem}`);
    }
  }
  console.log(`${names.length - failed} of ${names.length} transcripts passed in ${ENGINE}`);
  await checkEditing(browser, url);
  console.log('line editing, Ctrl-D and playing again: passed');
  await checkWidths(browser, url);
  console.log('what the screen shows is what the program gets: passed');
  await checkLargePastes(browser, url);
  console.log('large pastes: passed');
  await checkDesktopScreen(browser, url);
  console.log('1280x720: the game, its board, a hand-over and the end\'s charts each in one screen');
  const single = pathToFileURL(path.resolve(site, 'three-cities.html')).href;
  const problem = await playTranscript(browser, single, 'typical_event');
  if (problem !== null) {
    failed++;
    console.log(`FAILED the one-file page from disk: ${problem}`);
  } else {
    console.log('the one-file page from disk: passed');
  }
  return failed === 0 ? 0 : 1;
});
