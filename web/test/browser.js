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
  ENGINE, PATIENCE, settled, result, outputText, paste, typeInput, withSiteInBrowser,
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
  await checkLargePastes(browser, url);
  console.log('large pastes: passed');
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
