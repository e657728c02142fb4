// What the page's tests and benchmark share: the browsers, Debian's Chromium
// started headless by playwright-core and Debian's Firefox ESR by
// puppeteer-core behind the same calls (firefox.js; nothing downloads a
// browser), the ways to read the state of the game in a page, and a new
// build published into a copy of the site.
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const { pathToFileURL } = require('url');
const { chromium } = require('playwright-core');
const { serve } = require('../tools/serve.js');
const { writeServiceWorker } = require('../tools/build-site.js');

// Flags that keep Chromium off the network and fit a machine without a
// display or a sandbox for root.
const CHROMIUM_ARGS = ['--no-sandbox', '--disable-gpu', '--disable-quic',
  '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync'];

// Chromium's options, with `args` added to the flags above.
/** @param {string[]} args */
const chromiumOptions = (args) => ({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: [...CHROMIUM_ARGS, ...args],
});

function launch() {
  return chromium.launch(chromiumOptions([]));
}

// Chromium with a profile of its own in folder `profile`, which outlives
// the browser: a later launch with it finds what this one kept.
/** @param {string} profile @param {string[]} [args] */
function launchWithProfile(profile, args = []) {
  return chromium.launchPersistentContext(profile, chromiumOptions(args));
}

// How long a test waits for the page before it calls it a hang: long enough
// for a machine busy with other work.
const PATIENCE = 60000;

// The session's state once it is no longer running: 'waiting' or 'ended'.
async function settled(page) {
  const handle = await page.waitForFunction(() => {
    const s = globalThis.threeCities;
    return s && s.state !== 'running' && s.state;
  }, null, { timeout: PATIENCE });
  return handle.jsonValue();
}

// The program's recorded output and exit status, once it has ended.
async function result(page) {
  await page.waitForFunction(() => globalThis.threeCities.state === 'ended',
                             null, { timeout: PATIENCE });
  return page.evaluate(() => ({
    output: globalThis.threeCities.output,
    exitStatus: globalThis.threeCities.exitStatus,
  }));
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

// At a hand-over the players pass the device, and the next player takes the
// turn: the page takes no answer before.
async function passOn(page) {
  const choice = await page.evaluate(() => {
    if (document.body.dataset.life !== 'handing') return null;
    const shown = (id) => !document.getElementById(id)?.hidden;
    return ['send-together', 'send-close', 'send-take'].find(shown) ?? null;
  });
  if (choice === null) return;
  await page.click(`#${choice}`);
  if (choice !== 'send-take') await page.click('#send-take');
}

// Types the input as a player at a console would: each line when the program
// waits, and Ctrl-D at its end (twice after a last line without a line end:
// the first hands that line over).
async function typeInput(page, input) {
  const lines = input.split('\n');
  const last = lines.pop();
  for (const line of lines) {
    if (await settled(page) === 'ended') return;
    await passOn(page);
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

// A new page of `context` at `url`, asked to record the program's output,
// with the page's errors gathered in `errors`.
async function open(context, url) {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(`${url}?record`);
  return { page, errors };
}

// Types whole lines, each when the program waits.
async function typeLines(page, lines) {
  for (const line of lines) {
    const state = await settled(page);
    if (state !== 'waiting') throw new Error(`the game is ${state}, not waiting for "${line}"`);
    await passOn(page);
    await typeText(page, line);
    await page.keyboard.press('Enter');
  }
  await settled(page);
}

// Pastes `text` into the terminal as the browser does. Returns the page's
// clock when the paste has been handed over.
function paste(page, text) {
  return page.evaluate((pasted) => {
    const data = new DataTransfer();
    data.setData('text/plain', pasted);
    const event = new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true });
    // Firefox gives the event a data transfer of its own, empty.
    if (event.clipboardData.getData('text/plain') !== pasted) {
      event.clipboardData.setData('text/plain', pasted);
    }
    const taken = performance.now();
    document.querySelector('.xterm-helper-textarea').dispatchEvent(event);
    return taken;
  }, text);
}

function outputText(page) {
  return page.evaluate(() => String.fromCharCode(...globalThis.threeCities.output));
}

// The terminal's text: every line of its scrollback and screen, without
// trailing blanks, and without the empty lines below the last one written;
// read once the terminal has drawn all it was given, which a run that waits
// again may not have yet after a long output.
async function terminalText(page) {
  await page.waitForFunction(() => {
    const writer = globalThis.threeCities?.writer;
    return !writer || (writer.inFlight === 0 && writer.pending() === 0);
  }, null, { timeout: PATIENCE });
  return page.evaluate(() => {
    const buffer = globalThis.threeCitiesTerminal.buffer.active;
    const lines = [];
    for (let i = 0; i < buffer.length; i++) lines.push(buffer.getLine(i).translateToString(true));
    while (lines.length > 0 && lines[lines.length - 1] === '') lines.pop();
    return lines.join('\n');
  });
}

// Publishes a new build of the program into the site `dir`: the same game
// with a custom section added to its WebAssembly, so that its bytes, and so
// its build, differ.
function publishNewBuild(dir) {
  const wasm = path.join(dir, 'three-cities.wasm');
  const name = Buffer.from('published');
  const section = Buffer.concat([Buffer.from([0, name.length + 1, name.length]), name]);
  fs.writeFileSync(wasm, Buffer.concat([fs.readFileSync(wasm), section]));
  const build = crypto.createHash('sha256').update(fs.readFileSync(wasm)).digest('hex').slice(0, 16);
  const module = path.join(dir, 'build.mjs');
  fs.writeFileSync(module, fs.readFileSync(module, 'utf8').replace(/'\w+'/, `'${build}'`));
  writeServiceWorker(dir);
  return build;
}

// Makes each violation of the page's content security policy an error of
// the page, which every test counts among the page's errors.
function reportPolicyViolations() {
  addEventListener('securitypolicyviolation', (event) => {
    setTimeout(() => {
      throw new Error(`content security policy: ${event.violatedDirective} blocked ` +
                      `${event.blockedURI || 'inline code'}`);
    });
  });
}

// The engine that a test program drives: its fourth argument, 'chromium'
// (the default) or 'firefox'.
const ENGINE = process.argv[4] ?? 'chromium';

// Serves `site` on this machine and starts the browser of ENGINE for
// `body(browser, url)`, then stops both. The process ends with the status
// that `body` returns (0 when none), or 1 on an error.
function withSiteInBrowser(site, body) {
  (async () => {
    const server = await serve(site);
    const browser = ENGINE === 'firefox' ? await require('./firefox.js').launchFirefox()
      : await launch();
    // Every wait of the tests gets the same patience as their own waits,
    // and a page error for what the page's content security policy blocks.
    const newContext = browser.newContext.bind(browser);
    browser.newContext = async (options) => {
      const context = await newContext(options);
      context.setDefaultTimeout(PATIENCE);
      await context.addInitScript(reportPolicyViolations);
      return context;
    };
    try {
      return await body(browser, `http://127.0.0.1:${server.address().port}/`);
    } finally {
      await browser.close();
      server.close();
    }
  })().then((status) => process.exit(status ?? 0), (error) => {
    console.error(error);
    process.exit(1);
  });
}

// A game link to the page at `base`, made as the page makes them, for the
// build that `page` plays: `game` holds the id, the turn and the lines.
/** @param {import('playwright-core').Page} page @param {string} base @param {any} game */
async function linkFor(page, base, game) {
  const { makeLink } = await import(pathToFileURL(path.join(__dirname, '../page/core/gameLink.mjs')).href);
  const build = await page.evaluate(() => globalThis.threeCitiesBuild);
  return makeLink(base, { build, ...game });
}

module.exports = {
  linkFor, ENGINE, PATIENCE, launch, launchWithProfile, open, settled, passOn, result, outputText, paste, typeText,
  typeLines, typeInput, terminalText, publishNewBuild,
  withSiteInBrowser,
};
