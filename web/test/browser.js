// The page in headless Chromium (Debian's chromium, driven by playwright-core;
// nothing downloads a browser). Every transcript is typed into the page with
// real key events, one line at a time and only when the program waits for
// input; the program's output must equal NAME.out byte for byte, with exit
// status 0. Then the line editing, Ctrl-D, playing again, and the one-file
// page opened from disk. A screenshot of a game in progress is saved to
// BUILD_DIR/screenshot.png.
// Usage: node browser.js BUILD_DIR TRANSCRIPTS_DIR
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');
const { pathToFileURL } = require('url');
const { settled, result, outputText, typeInput, withSiteInChromium } = require('./chromium.js');

const [buildDir, transcripts] = process.argv.slice(2);
const site = path.join(buildDir, 'site');

// Keeps the browser's reports of tasks over 50 ms, as [start, duration].
function watchLongTasks() {
  globalThis.longTasks = [];
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) {
      globalThis.longTasks.push([entry.startTime, entry.duration]);
    }
  }).observe({ type: 'longtask', buffered: true });
}

// The longest task that started at `since` or later.
function longestTaskSince(page, since) {
  return page.evaluate((from) => Math.max(0, ...globalThis.longTasks
    .filter(([start]) => start >= from).map(([, duration]) => duration)), since);
}

async function newPage(browser, url) {
  const context = await browser.newContext({ viewport: { width: 1000, height: 760 } });
  await context.addInitScript(watchLongTasks);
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

// Pastes `text` into the terminal as the browser does. Returns the page's
// clock when the paste has been taken, after the test's own work of handing
// the text over.
function paste(page, text) {
  return page.evaluate((pasted) => {
    const data = new DataTransfer();
    data.setData('text/plain', pasted);
    const taken = performance.now();
    document.querySelector('.xterm-helper-textarea').dispatchEvent(
      new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
    return taken;
  }, text);
}

// The last `count` lines of the terminal's screen that hold any text.
function lastScreenLines(page, count) {
  return page.evaluate((n) => [...document.querySelectorAll('.xterm-rows > div')]
    .map((row) => row.textContent.replace(/\s+$/, ''))
    .filter((row) => row !== '')
    .slice(-n), count);
}

// A paste of 2 MB of lines at the main menu is played through in short
// tasks; then "2" and Enter before 1 MB of lines ends the program at once,
// and nothing after the end is shown.
async function checkLargePastes(browser, url) {
  const { context, page, errors } = await newPage(browser, url);
  try {
    assert.strictEqual(await settled(page), 'waiting');
    let started = Date.now();
    const pasted = await paste(page, '3\n'.repeat(1 << 20));
    await page.waitForFunction(() => globalThis.threeCities.state === 'waiting',
                               null, { timeout: 120000 });
    const seconds = (Date.now() - started) / 1000;
    const longest = await longestTaskSince(page, pasted);
    const heap = await page.evaluate(() => performance.memory.usedJSHeapSize);
    // A line of 16 MB is capped and read as one word.
    started = Date.now();
    const pastedLine = await paste(page, 'x'.repeat(16 << 20) + '\n');
    await page.waitForFunction(() => globalThis.threeCities.state === 'waiting',
                               null, { timeout: 120000 });
    const lineSeconds = (Date.now() - started) / 1000;
    const lineLongest = await longestTaskSince(page, pastedLine);
    await page.waitForTimeout(200);
    assert.deepStrictEqual(await lastScreenLines(page, 2),
                           ['Please enter a whole number.', 'Please choose an option:']);
    started = Date.now();
    await paste(page, '2\n' + '3\n'.repeat(1 << 19));
    await page.waitForFunction(() => globalThis.threeCities.state === 'ended',
                               null, { timeout: 20000 });
    const endSeconds = (Date.now() - started) / 1000;
    console.log(`a 2 MB paste: waiting again after ${seconds.toFixed(1)} s, ` +
                `longest task ${longest.toFixed(0)} ms, script heap ` +
                `${(heap / 1e6).toFixed(1)} MB; a 16 MB line: ${lineSeconds.toFixed(1)} s, ` +
                `longest task ${lineLongest.toFixed(0)} ms; ` +
                `"2" before 1 MB: ended after ${endSeconds.toFixed(2)} s`);
    assert.ok(longest <= 100, `a task held the main thread for ${longest} ms`);
    assert.ok(lineLongest <= 100, `a task held the main thread for ${lineLongest} ms`);
    assert.ok(endSeconds <= 1, `the end took ${endSeconds} s`);
    await page.waitForTimeout(200);
    assert.deepStrictEqual(await lastScreenLines(page, 1), ['Please choose an option: 2']);
    assert.deepStrictEqual(errors, []);
  } finally {
    await context.close();
  }
}


// Backspace, Ctrl-U, keys a line has no use for, several lines at once, the
// screenshot mid-game, Ctrl-D, and playing again.
async function checkEditing(browser, url) {
  const { context, page, errors } = await newPage(browser, url);
  try {
    assert.strictEqual(await settled(page), 'waiting');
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
    await page.screenshot({ path: path.join(buildDir, 'screenshot.png') });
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

withSiteInChromium(site, async (browser, url) => {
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
  console.log(`${names.length - failed} of ${names.length} transcripts passed in Chromium`);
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
