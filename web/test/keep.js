// Keeping the game, in headless Chromium or Firefox: a game resumed after a reload,
// byte for byte and screen for screen; a new start after a reload; the
// manifest and installability; playing offline from the service worker's
// cache, and a changed build taken up; the saved dialogue.
// Usage: node keep.js BUILD_DIR TRANSCRIPTS_DIR [chromium|firefox]
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');
const { pathToFileURL } = require('url');
const { serve } = require('../tools/serve.js');
const { writeServiceWorker } = require('../tools/build-site.js');
const {
  ENGINE, launchWithProfile, PATIENCE, open, settled, result, outputText, typeLines, typeInput,
  terminalText, withSiteInBrowser,
} = require('./browsers.js');

const [buildDir, transcripts] = process.argv.slice(2);

function transcript(name) {
  return {
    input: fs.readFileSync(path.join(transcripts, `${name}.in`), 'latin1'),
    expected: fs.readFileSync(path.join(transcripts, `${name}.out`)),
  };
}

// Half a game, a reload, which goes on with the game unasked, the rest: the
// program's output over the whole run equals NAME.out, and the screen after
// the reload is the screen before it.
async function checkResume(browser, url, name) {
  const { input, expected } = transcript(name);
  const lines = input.split('\n');
  const half = Math.floor((lines.length - 1) / 2);
  const context = await browser.newContext({ viewport: { width: 1000, height: 760 } });
  try {
    const { page, errors } = await open(context, url);
    await typeLines(page, lines.slice(0, half));
    const before = await terminalText(page);
    const latest = () => page.textContent('#reading .latest');
    const latestBefore = await latest();
    await page.reload();
    assert.strictEqual(await settled(page), 'waiting');
    assert.ok(await page.isHidden('#resume'), `${name}: the tab's own game goes on unasked`);
    assert.strictEqual(await terminalText(page), before, `${name}: the screen after resuming`);
    // What came since the last answer is what is new, as before the reload,
    // not the whole game replayed.
    await page.waitForFunction((text) => document.querySelector('#reading .latest')?.textContent === text,
                               latestBefore, { timeout: 5000 }).catch(() => {});
    assert.strictEqual(await latest(), latestBefore, `${name}: what is new after resuming`);
    await typeInput(page, lines.slice(half).join('\n'));
    const { output, exitStatus } = await result(page);
    assert.strictEqual(exitStatus, 0);
    assert.ok(Buffer.from(output).equals(expected), `${name}: the output differs from ${name}.out`);
    // The run has ended: nothing is left to resume.
    await page.reload();
    assert.strictEqual(await settled(page), 'waiting');
    assert.ok(await page.isHidden('#resume'));
    assert.deepStrictEqual(errors, []);
  } finally {
    await context.close();
  }
}

// The kept games in their groups, each opened with its own word, and the
// tab's title that counts the games whose turn is played here.
async function checkGroups(browser, url) {
  const context = await browser.newContext();
  // The app's badge, where the browser has one, as the page sets it.
  await context.addInitScript(() => {
    const badges = /** @type {number[]} */ ([]);
    Object.assign(globalThis, { badges });
    Object.assign(navigator, {
      setAppBadge: (/** @type {number} */ count) => Promise.resolve(badges.push(count)),
      clearAppBadge: () => Promise.resolve(badges.push(0)),
    });
  });
  const badge = (page) => page.evaluate(() => /** @type {any} */ (globalThis).badges.at(-1));
  try {
    const { page, errors } = await open(context, url);
    await typeLines(page, ['1', '2', '1', '4', '4', '']);
    assert.strictEqual(await page.evaluate(() => document.title), 'three cities', 'an ended game waits for nobody');
    assert.strictEqual(await badge(page), 0);
    await page.click('#games-button');
    await page.click('#anew-button');
    await typeLines(page, ['1', '2', '1']);
    assert.strictEqual(await page.evaluate(() => document.title), '(1) Your turn: three cities');
    assert.strictEqual(await badge(page), 1);
    await page.click('#games-button');
    await page.waitForSelector('#resume-button');
    const groups = await page.$$eval('#kept-games .kept-group', (sections) => sections.map((section) => [
      section.querySelector('h2')?.textContent,
      ...[...section.querySelectorAll('li')].map((item) => item.querySelector('button')?.textContent),
    ]));
    assert.deepStrictEqual(groups, [['Your turn', 'Resume'], ['Ended', 'See its end']]);
    assert.strictEqual(await page.evaluate(() => document.title), '(1) Your turn: three cities');
    assert.deepStrictEqual(errors, []);
  } finally {
    await context.close();
  }
}

// A browser that refuses the page its storage (site data blocked, some
// private windows): the page says once that games are played unkept, and
// what to do, and the game plays.
async function checkNoStorage(browser, url) {
  const context = await browser.newContext();
  await context.addInitScript(() => {
    Object.defineProperty(globalThis, 'localStorage', {
      get() {
        throw new DOMException('The operation is insecure.', 'SecurityError');
      },
    });
  });
  try {
    const { page, errors } = await open(context, url);
    await settled(page);
    assert.match(await page.textContent('#notice'), /gives this page no storage.*Save the dialogue/);
    await typeLines(page, ['1', '2', '1', '1', '4']);
    assert.ok((await outputText(page)).includes('You have: $1000001 in this city.'));
    assert.deepStrictEqual(errors, []);
  } finally {
    await context.close();
  }
}

// Kept games from a game: Start anew gives the cities their starting state,
// and the game before stays kept, listed after the new one, which a reload
// goes on with.
async function checkAnew(browser, url) {
  const context = await browser.newContext();
  try {
    const { page, errors } = await open(context, url);
    await typeLines(page, ['1', '2', '1', '1', '1', '2', '3', 'true']);
    await page.click('#games-button');
    await page.click('#anew-button');
    await typeLines(page, ['1', '2', '1', '1', '4']);
    assert.ok((await outputText(page)).includes('You have: $1000001 in this city.'));
    await page.reload();
    assert.strictEqual(await settled(page), 'waiting');
    assert.ok((await outputText(page)).includes('You have: $1000001 in this city.'),
              'a reload goes on with the new game');
    await page.click('#games-button');
    await page.waitForSelector('#resume-button');
    assert.ok(await page.isHidden('#save-button'), 'nothing to save while the games are offered');
    const kept = await page.$$eval('#kept-games li p', (items) => items.map((p) => p.textContent));
    assert.strictEqual(kept.length, 2);
    assert.match(kept[0], /5 moves.*The game of this tab/);
    assert.match(kept[1], /8 moves/);
    // The first Resume has the focus, and each button is named for its game.
    assert.strictEqual(await page.evaluate(() => document.activeElement?.id), 'resume-button');
    const names = await page.$$eval('#kept-games button', (buttons) =>
      buttons.map((button) => button.getAttribute('aria-label')));
    assert.strictEqual(names.length, 4);
    assert.match(names[0], /^Resume: .*5 moves/);
    assert.match(names[1], /^Delete: .*5 moves/);
    assert.match(names[2], /^Resume: .*8 moves/);
    assert.match(names[3], /^Delete: .*8 moves/);
    assert.deepStrictEqual(errors, []);
  } finally {
    await context.close();
  }
}

// The saved dialogue is the terminal's text, with a dated name.
async function checkSave(browser, url) {
  const context = await browser.newContext({ acceptDownloads: true });
  try {
    const { page } = await open(context, url);
    // An answer typed and erased leaves written blanks, as on screen.
    await settled(page);
    await page.keyboard.type('9');
    await page.keyboard.press('Backspace');
    await typeLines(page, ['1', '2', '1', '1', '1', '2', 'x', '3', '1\r', 'true']);
    const [download] = await Promise.all([page.waitForEvent('download'),
                                          page.click('#save-button')]);
    assert.match(download.suggestedFilename(), /^three-cities-\d{4}-\d\d-\d\d-\d{4}\.txt$/);
    const saved = fs.readFileSync(await download.path(), 'utf8');
    assert.strictEqual(saved.replace(/\n+$/, ''), await terminalText(page));
  } finally {
    await context.close();
  }
}

// The page installs: Chromium parses the manifest, and finds nothing that
// keeps the page from installing (in a profile of its own, since a plain
// context counts as incognito).
async function checkInstallable(url) {
  const profile = fs.mkdtempSync(path.join(buildDir, 'profile-'));
  const context = await launchWithProfile(profile);
  context.setDefaultTimeout(PATIENCE);
  try {
    const page = context.pages()[0] ?? await context.newPage();
    await page.goto(url);
    await page.evaluate(() => navigator.serviceWorker.ready);
    const cdp = await context.newCDPSession(page);
    const manifest = await cdp.send('Page.getAppManifest');
    assert.deepStrictEqual(manifest.errors, []);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepStrictEqual(installabilityErrors, []);
  } finally {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

// Once visited, the page loads from the service worker and plays offline;
// a changed build is offered on the next visit, and taken into use when the
// player asks.
async function checkOffline(browser, site) {
  const copy = fs.mkdtempSync(path.join(buildDir, 'site-copy-'));
  fs.cpSync(site, copy, { recursive: true });
  let server = await serve(copy);
  const { port } = server.address();
  const url = `http://127.0.0.1:${port}/`;
  const context = await browser.newContext();
  try {
    const { page, errors } = await open(context, url);
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    await page.reload();
    assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null),
              'the second visit comes from the service worker');
    // The page has loaded its program before the network goes: a request
    // cut short by the next navigation is no fault of the page.
    await settled(page);

    // Offline: the server is gone.
    await new Promise((resolve) => server.close(resolve));
    await page.reload();
    const { input, expected } = transcript('typical_event');
    await typeInput(page, input);
    const { output, exitStatus } = await result(page);
    assert.strictEqual(exitStatus, 0);
    assert.ok(Buffer.from(output).equals(expected), 'typical_event offline');
    server = await serve(copy, port);

    const index = path.join(copy, 'index.html');
    fs.writeFileSync(index, fs.readFileSync(index, 'utf8')
      .replace('<head>', '<head>\n<meta name="build-variant" content="changed">'));
    writeServiceWorker(copy);
    // The new build waits until the page, between games, takes it into use.
    const variant = () => page.evaluate(() =>
      /** @type {HTMLMetaElement | null} */ (document.querySelector('meta[name="build-variant"]'))?.content ?? null);
    await page.reload();
    await settled(page);
    assert.strictEqual(await variant(), null);
    await page.click('#update-button');
    await page.waitForFunction(() => document.querySelector('meta[name="build-variant"]'));
    assert.strictEqual(await variant(), 'changed');
    assert.deepStrictEqual(errors, []);
  } finally {
    await context.close();
    server.close();
    fs.rmSync(copy, { recursive: true, force: true });
  }
}

// A new build published by copying its files over the served folder.
// While the copy is half done (the new worker's list beside a file of the
// old build), the new build is not installed at all; once the copy is
// whole, it is offered. A page of the old build that stays open goes on
// with its own files once another page has taken the new build into use:
// its terminal, built only when asked for on a narrow screen, is the old
// build's.
async function checkDeploy(browser, site) {
  const copy = fs.mkdtempSync(path.join(buildDir, 'site-deploy-'));
  fs.cpSync(site, copy, { recursive: true });
  const server = await serve(copy);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const context = await browser.newContext({ viewport: { width: 360, height: 740 } });
  // Looks for a newer worker and waits for its install to end, kept or
  // failed; says what the registration holds then.
  const registration = (page) => page.evaluate(async () => {
    const found = /** @type {ServiceWorkerRegistration} */ (await navigator.serviceWorker.getRegistration());
    await found.update().catch(() => {});
    const worker = found.installing;
    if (worker !== null) {
      await new Promise((resolve) => {
        const ended = () => {
          if (worker.state !== 'installing') resolve(undefined);
        };
        worker.addEventListener('statechange', ended);
        ended();
      });
    }
    return { installing: Boolean(found.installing), waiting: Boolean(found.waiting) };
  });
  try {
    const { page: old, errors } = await open(context, url);
    await old.waitForFunction(() => navigator.serviceWorker.controller !== null);
    await settled(old);
    const xterm = path.join(copy, 'xterm.mjs');
    const oldXterm = fs.readFileSync(xterm);
    fs.appendFileSync(xterm, '\nglobalThis.xtermOfBuild = \'new\';\n');
    const index = path.join(copy, 'index.html');
    fs.writeFileSync(index, fs.readFileSync(index, 'utf8')
      .replace('<head>', '<head>\n<meta name="build-variant" content="changed">'));
    writeServiceWorker(copy);
    // Half copied: the new list, and still the old xterm.mjs.
    const newXterm = fs.readFileSync(xterm);
    fs.writeFileSync(xterm, oldXterm);
    const { page: other } = await open(context, url);
    await settled(other);
    assert.deepStrictEqual(await registration(other), { installing: false, waiting: false },
                           'a build of mixed files is not installed');
    assert.ok(await other.isHidden('#update'), 'nor offered');
    await other.close();
    // The copy is whole: the new build is installed and offered.
    fs.writeFileSync(xterm, newXterm);
    const { page: taker } = await open(context, url);
    await settled(taker);
    await taker.waitForSelector('#update-button:not([hidden])', { timeout: 60000 });
    await taker.click('#update-button');
    await taker.waitForFunction(() => document.querySelector('meta[name="build-variant"]'), null,
                                { timeout: 60000 });
    // The old page shows its terminal only now.
    await old.click('#view-button');
    await old.waitForSelector('.xterm-screen');
    assert.strictEqual(await old.evaluate(() => /** @type {any} */ (globalThis).xtermOfBuild ?? 'old'), 'old');
    assert.ok(await taker.evaluate(async () => (await (await fetch('xterm.mjs')).text()).includes('xtermOfBuild')),
              'the new build\'s page has the new build\'s files');
    assert.deepStrictEqual(errors, []);
  } finally {
    await context.close();
    server.close();
    fs.rmSync(copy, { recursive: true, force: true });
  }
}

const site = path.join(buildDir, 'site');
withSiteInBrowser(site, async (browser, url) => {
  const chromium = ENGINE === 'chromium';
  for (const name of ['typical_event', 'crlf_line_ends']) {
    await checkResume(browser, url, name);
    console.log(`${name}: resumed after a reload, byte for byte and screen for screen`);
  }
  // Chromium and Firefox give a page opened from disk storage of its own.
  await checkResume(browser, pathToFileURL(path.resolve(site, 'three-cities.html')).href,
                    'typical_event');
  console.log('the one-file page from disk: resumed after a reload');
  await checkAnew(browser, url);
  console.log('start anew, with the game before kept: passed');
  await checkGroups(browser, url);
  await checkNoStorage(browser, url);
  console.log('a browser that refuses the storage: said once, with what to do, and the game played');
  console.log('kept games in groups: your turn, then ended, each opened by its own word; the title counts turns here');
  // Saving watches the browser's download, and installability asks
  // Chromium's own protocol: neither is there in puppeteer's Firefox.
  if (chromium) {
    await checkSave(browser, url);
    console.log('the saved dialogue is the terminal\'s text: passed');
    await checkInstallable(url);
    console.log('the manifest parses and the page installs: passed');
  } else {
    console.log(`the saved dialogue and installability: tested in Chromium alone, not in ${ENGINE}`);
  }
  await checkOffline(browser, site);
  console.log('the second visit from the service worker, offline play, a new build taken up: passed');
  await checkDeploy(browser, site);
  console.log('a deploy copied over the folder: not installed while half copied, then taken up; ' +
              'an open page of the old build kept to its own files');
});
