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
const { chromium } = require('playwright-core');
const { serve } = require('../serve.js');

const [buildDir, transcripts] = process.argv.slice(2);
const site = path.join(buildDir, 'site');

// Flags that keep Chromium off the network and fit a machine without a
// display or a sandbox for root.
const CHROMIUM_ARGS = ['--no-sandbox', '--disable-gpu', '--disable-quic',
  '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync'];

function launch() {
  return chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: CHROMIUM_ARGS,
  });
}

// The session's state once it is no longer running: 'waiting' or 'ended'.
async function settled(page) {
  const handle = await page.waitForFunction(() => {
    const s = globalThis.threeCities;
    return s && s.state !== 'running' && s.state;
  }, null, { timeout: 20000 });
  return handle.jsonValue();
}

// Types one line's text; a carriage return is typed literally (Ctrl-V,
// Ctrl-M), as in a console.
async function typeText(page, text) {
  for (const part of text.split(/(\r)/)) {
    if (part === '\r') {
      await page.keyboard.press('Control+V');
      await page.keyboard.press('Control+M');
    } else if (part !== '') {
      await page.keyboard.type(part);
    }
  }
}

// Types the input as a player at a console would: each line when the program
// waits, and Ctrl-D at its end (twice after a last line without a line end:
// the first hands that line over).
async function typeInput(page, input) {
  const lines = input.split('\n');
  const last = lines.pop();
  for (const line of lines) {
    if (await settled(page) === 'ended') return;
    await typeText(page, line);
    await page.keyboard.press('Enter');
  }
  if (await settled(page) === 'ended') return;
  if (last !== '') {
    await typeText(page, last);
    await page.keyboard.press('Control+D');
    if (await settled(page) === 'ended') return;
  }
  await page.keyboard.press('Control+D');
}

async function result(page) {
  await page.waitForFunction(() => globalThis.threeCities.state === 'ended',
                             null, { timeout: 20000 });
  return page.evaluate(() => ({
    output: globalThis.threeCities.output,
    exitStatus: globalThis.threeCities.exitStatus,
  }));
}

async function newPage(browser, url) {
  const context = await browser.newContext({ viewport: { width: 1000, height: 760 } });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(url);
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

function outputText(page) {
  return page.evaluate(() => String.fromCharCode(...globalThis.threeCities.output));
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
    await page.evaluate((text) => {
      const data = new DataTransfer();
      data.setData('text/plain', text);
      document.querySelector('.xterm-helper-textarea').dispatchEvent(
        new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
    }, '2\n1\n2\n1\n2\n3\n');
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

async function main() {
  const server = await serve(site);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launch();
  let failed = 0;
  try {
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
    const single = pathToFileURL(path.resolve(site, 'three-cities.html')).href;
    const problem = await playTranscript(browser, single, 'typical_event');
    if (problem !== null) {
      failed++;
      console.log(`FAILED the one-file page from disk: ${problem}`);
    } else {
      console.log('the one-file page from disk: passed');
    }
  } finally {
    await browser.close();
    server.close();
  }
  process.exit(failed === 0 ? 0 : 1);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
