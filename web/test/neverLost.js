// No kept game is lost or changed, in headless Chromium: a build published
// in the middle of a game, two pages of one profile, damaged and foreign
// games in the storage, the whole dialogue saved after a resume and a paste,
// pasted control characters, a program that cannot be loaded, and a browser
// without Web Locks.
// Usage: node neverLost.js BUILD_DIR TRANSCRIPTS_DIR
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');
const { serve } = require('../tools/serve.js');
const {
  open, settled, result, paste, publishNewBuild, typeLines, typeInput, terminalText,
  withSiteInBrowser,
} = require('./browsers.js');

const [buildDir, transcripts] = process.argv.slice(2);
const site = path.join(buildDir, 'site');

// The texts of the kept games that the page lists, once it lists them.
async function keptGames(page) {
  await page.waitForSelector('#resume:not([hidden])');
  return page.$$eval('#kept-games li p', (items) => items.map((item) => item.textContent));
}

// The kept games after a reload, which goes on with the tab's own game
// where it can: asked for from that game.
async function keptGamesAfterReload(page) {
  await page.waitForFunction(() => ['offering', 'playing', 'sent', 'ended']
    .includes(document.body.dataset.life ?? ''));
  if (await page.evaluate(() => document.body.dataset.life !== 'offering')) {
    await page.click('#games-button');
  }
  return keptGames(page);
}

// Half a game, then a new build is published and taken into use: the game
// ends on the build it started on, with the output of the whole transcript.
async function checkNewBuildMidGame(browser) {
  const copy = fs.mkdtempSync(path.join(buildDir, 'site-copy-'));
  fs.cpSync(site, copy, { recursive: true });
  const server = await serve(copy);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const context = await browser.newContext();
  try {
    const { page, errors } = await open(context, url);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    const input = fs.readFileSync(path.join(transcripts, 'typical_event.in'), 'latin1');
    const expected = fs.readFileSync(path.join(transcripts, 'typical_event.out'));
    const lines = input.split('\n');
    const half = Math.floor((lines.length - 1) / 2);
    await typeLines(page, lines.slice(0, half));
    const started = await page.evaluate(() => globalThis.threeCitiesBuild);
    const published = publishNewBuild(copy);

    await page.reload();
    await keptGamesAfterReload(page);
    await page.click('#update-button');
    await page.waitForFunction((build) => globalThis.threeCitiesBuild === build, published);
    const [listed] = await keptGames(page);
    assert.match(listed, /kept by another version/);
    await page.click('text=Resume on its version');
    await page.waitForFunction((build) => globalThis.threeCitiesBuild === build &&
      globalThis.threeCities?.state === 'waiting', started);
    await typeInput(page, lines.slice(half).join('\n'));
    const { output, exitStatus } = await result(page);
    assert.strictEqual(exitStatus, 0);
    assert.ok(Buffer.from(output).equals(expected), 'the output of the whole game');
    assert.deepStrictEqual(errors, []);
  } finally {
    await context.close();
    server.close();
    fs.rmSync(copy, { recursive: true, force: true });
  }
}

// Two pages of one profile: each plays a game of its own, the second sees
// the first's as open in another tab, and reloading the first goes on with
// the first's game.
async function checkTwoPages(browser, url) {
  const context = await browser.newContext();
  try {
    const a = await open(context, url);
    await typeLines(a.page, ['1', '2', '1', '1', '1', '2', '3', 'true']);
    const before = await terminalText(a.page);
    const b = await open(context, url);
    assert.match((await keptGames(b.page))[0], /8 moves.*open in another tab/);
    await b.page.click('#anew-button');
    await typeLines(b.page, ['1', '3', '2']);
    await a.page.reload();
    assert.strictEqual(await settled(a.page), 'waiting');
    assert.strictEqual(await terminalText(a.page), before);
    assert.deepStrictEqual([...a.errors, ...b.errors], []);
  } finally {
    await context.close();
  }
}

// Games in the storage that cannot be resumed here are listed with what is
// wrong, at once, whatever they hold; their answers can be saved, and only
// the player deletes them.
async function checkDamagedAndForeign(browser, url) {
  const context = await browser.newContext({ acceptDownloads: true });
  try {
    const { page, errors } = await open(context, url);
    await settled(page);
    await page.evaluate(() => {
      localStorage.setItem('three-cities-game-0000000000000001',
                           JSON.stringify({ build: 'damaged', chunks: 1e9, updated: 2 }));
      localStorage.setItem('three-cities-game-0000000000000002',
                           JSON.stringify({ build: 'another build', chunks: 1, updated: 1 }));
      localStorage.setItem('three-cities-game-0000000000000002-0', '["1\\n","2\\n"]');
    });
    await page.reload();
    const listed = await keptGames(page);
    assert.match(listed[0], /damaged and cannot be resumed/);
    assert.match(listed[1], /2 moves.*kept by another version/);
    const [download] = await Promise.all([page.waitForEvent('download'),
                                          page.click('button:has-text("Save its answers")')]);
    assert.strictEqual(fs.readFileSync(await download.path(), 'utf8'), '1\n2\n');
    // Delete asks first; Keep it stands where Delete stood.
    await page.click('text=Delete >> nth=0');
    await page.click('text=Keep it');
    assert.strictEqual((await keptGames(page)).length, 2);
    await page.click('text=Delete >> nth=0');
    await page.click('text=Delete for good');
    // The list is shown anew once the storage has been read again.
    await page.waitForFunction(() => document.querySelectorAll('#kept-games li').length === 1);
    await page.click('text=Delete');
    await page.click('text=Delete for good');
    assert.strictEqual(await settled(page), 'waiting');
    assert.deepStrictEqual(errors, []);
  } finally {
    await context.close();
  }
}

// Two players who each visit city 1, check its money, leave and end the
// turn, again and again: ANSWERS answers, over 1,030 lines of dialogue.
function manyAnswers(answers) {
  const lines = ['1', '2', '999'];
  while (lines.length < answers) lines.push('1', '4', '7', '4');
  return `${lines.slice(0, answers).join('\n')}\n`;
}

const dialogueText = (page) => page.evaluate(() => globalThis.threeCitiesDialogue());

// The saved dialogue is the whole dialogue: after a resume, the same as
// before the reload, and after a paste of 1,000 answers, every line of it.
// A paste of control characters is shown, not obeyed.
async function checkWholeDialogue(browser, url) {
  const context = await browser.newContext({ viewport: { width: 1000, height: 760 } });
  try {
    const { page, errors } = await open(context, url);
    assert.strictEqual(await settled(page), 'waiting');
    await paste(page, manyAnswers(300));
    assert.strictEqual(await settled(page), 'waiting');
    const before = await dialogueText(page);
    assert.ok(before.split('\n').length > 1030, 'a long dialogue');
    await page.reload();
    assert.strictEqual(await settled(page), 'waiting');
    assert.strictEqual(await dialogueText(page), before);

    const count = (text) => text.split('Please enter a whole number.').length - 1;
    await paste(page, 'x\n'.repeat(1000));
    assert.strictEqual(await settled(page), 'waiting');
    assert.strictEqual(count(await dialogueText(page)) - count(before), 1000);

    const screen = await terminalText(page);
    await paste(page, '\u009b2J\u009b?1049h\u009d0;PWNED\u009c\n');
    assert.strictEqual(await settled(page), 'waiting');
    const after = await terminalText(page);
    // The lines above the prompt stay where they were.
    assert.ok(after.includes(screen.split('\n').slice(-25, -1).join('\n')), 'the screen kept');
    assert.ok(after.includes('\ufffd2J\ufffd?1049h\ufffd0;PWNED\ufffd'), 'the paste shown');
    assert.notStrictEqual(await page.title(), 'PWNED');

    // Pasted C0 controls and DEL are characters of the answer: a Ctrl-D on
    // an empty line does not end the game, nor do the editing keys edit.
    const refusedBefore = count(await dialogueText(page));
    await paste(page, '\x04');
    await paste(page, '\n9\x7f1\n55\x157\n\x16\x04x\n');
    assert.strictEqual(await settled(page), 'waiting');
    assert.strictEqual(count(await dialogueText(page)) - refusedBefore, 4, 'four answers refused');
    const shownControls = await terminalText(page);
    for (const line of ['^D', '9^?1', '55^U7', '^V^Dx']) {
      assert.ok(shownControls.includes(line), `${line} shown`);
    }
    assert.deepStrictEqual(errors, []);
  } finally {
    await context.close();
  }
}

// A program that cannot be loaded is reported, with what to do.
async function checkProgramMissing(browser) {
  const copy = fs.mkdtempSync(path.join(buildDir, 'site-copy-'));
  fs.cpSync(site, copy, { recursive: true });
  fs.rmSync(path.join(copy, 'three-cities.wasm'));
  const server = await serve(copy);
  const context = await browser.newContext();
  try {
    const page = await context.newPage();
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    await page.waitForFunction(() => globalThis.threeCities?.state === 'failed');
    assert.match(await page.textContent('#status'), /could not be loaded.*reload the page/);
  } finally {
    await context.close();
    server.close();
    fs.rmSync(copy, { recursive: true, force: true });
  }
}

// Where the browser has no Web Locks (a page served over plain http from
// another machine), the page says that it cannot keep two tabs apart; the
// notices that follow stand beside it, until closed.
async function checkWithoutLocks(browser, url) {
  const context = await browser.newContext();
  await context.addInitScript(() => {
    Object.defineProperty(Navigator.prototype, 'locks', { get: () => undefined });
  });
  try {
    const { page, errors } = await open(context, url);
    await settled(page);
    const notices = () => page.$$eval('#notice p', (lines) => lines.map((line) => line.textContent));
    assert.deepStrictEqual(await notices(), ['This browser cannot keep two tabs from playing one ' +
      'game at once: play each game in one tab only.']);
    await page.evaluate(() => { location.hash = 'game=cut'; });
    await page.waitForFunction(() => document.querySelectorAll('#notice p').length === 2);
    assert.match((await notices())[1], /is damaged/);
    await page.click('#notice-close');
    assert.ok(await page.isHidden('#notice'));
    assert.deepStrictEqual(await notices(), []);
    assert.deepStrictEqual(errors, []);
  } finally {
    await context.close();
  }
}

// Another script of the site fills the storage: the page lets none of its
// kept games go for it, and says once that the game played no longer fits.
async function checkStorageFilledByOthers(browser, url) {
  const context = await browser.newContext();
  try {
    const { page, errors } = await open(context, url);
    await typeLines(page, ['1', '2']);
    await page.reload();
    await keptGamesAfterReload(page);
    await page.click('#anew-button');
    await typeLines(page, ['1', '3']);
    await page.reload();
    assert.strictEqual((await keptGamesAfterReload(page)).length, 2);
    await page.click('#anew-button');
    await settled(page);
    await page.evaluate(() => {
      // As much as the storage takes, in pieces that halve until none fits.
      for (let size = 1 << 22, n = 0; size >= 16; size >>= 1) {
        try {
          for (;;) localStorage.setItem(`another-script-${n++}`, 'x'.repeat(size));
        } catch {
          // Full at this size: smaller pieces may still fit.
        }
      }
    });
    await typeLines(page, ['1', '2', '1', ...Array(40).fill('4')]);
    const notices = await page.$$eval('#notice p', (lines) => lines.map((line) => line.textContent));
    assert.deepStrictEqual(notices.filter((text) => /storage is full/.test(text)).length, 1, notices.join('\n'));
    assert.ok(!notices.some((text) => /To make room/.test(text)), notices.join('\n'));
    await page.evaluate(() => Object.keys(localStorage).filter((key) => key.startsWith('another-script-'))
      .forEach((key) => localStorage.removeItem(key)));
    await page.reload();
    assert.strictEqual((await keptGamesAfterReload(page)).length, 2, 'both kept games are still there');
    assert.deepStrictEqual(errors, []);
  } finally {
    await context.close();
  }
}

// Twenty kept games, none sent by link, and an older one damaged, whose
// index says its link went out with as many answers as can be read: a new
// game asks before the oldest sound game goes to make room, keeps every
// game when the player says so, and never lets the damaged one go.
async function checkRoomAsked(browser, url) {
  const context = await browser.newContext();
  try {
    const { page, errors } = await open(context, url);
    await settled(page);
    const oldest = await page.evaluate(() => {
      localStorage.setItem('three-cities-game-00000000000000ff', JSON.stringify({
        build: 'another build', chunks: 2, started: 0, updated: 0, heading: '', sent: 1,
      }));
      localStorage.setItem('three-cities-game-00000000000000ff-0', '["1\\n"]');
      const ids = [];
      for (let n = 0; n < 20; n++) {
        const id = (0x100 + n).toString(16).padStart(16, '0');
        localStorage.setItem(`three-cities-game-${id}`, JSON.stringify({
          build: 'another build', chunks: 1, started: n + 1, updated: n + 1, heading: '',
        }));
        localStorage.setItem(`three-cities-game-${id}-0`, '["1\\n"]');
        ids.push(id);
      }
      return ids[0];
    });
    await page.reload();
    assert.strictEqual((await keptGames(page)).length, 21);
    await page.click('#anew-button');
    await page.waitForSelector('#room:not([hidden])');
    assert.match(await page.textContent('#room-text'),
                 /^To make room for this game, the kept game played least recently \(before the first turn, 1 move\) should go, and its answers are kept nowhere else\./);
    await page.click('#room-keep');
    assert.ok(await page.isHidden('#room'));
    await typeLines(page, ['1']);
    await page.reload();
    assert.strictEqual((await keptGamesAfterReload(page)).length, 22, 'every game kept, the new one too');
    await page.click('#anew-button');
    await page.waitForSelector('#room:not([hidden])');
    await page.click('#room-let-go');
    await page.waitForFunction(() => /was let go/.test(document.getElementById('notice')?.textContent ?? ''));
    assert.strictEqual(await page.evaluate((id) => localStorage.getItem(`three-cities-game-${id}`), oldest),
                       null, 'the oldest went');
    assert.notStrictEqual(await page.evaluate(() => localStorage.getItem('three-cities-game-00000000000000ff')),
                          null, 'the damaged game stays');
    assert.deepStrictEqual(errors, []);
  } finally {
    await context.close();
  }
}

// A game of two storage chunks, and three pages: the first leaves the game
// for the list, the others draw their lists, then the first resumes the
// game. The third page's list follows: the game is open in another tab. A
// delete from the second's list, which missed the change (as a tab whose
// events wait may), deletes nothing: the game is open in the first, which
// plays on and keeps every answer.
async function checkStaleDelete(browser, url) {
  const context = await browser.newContext();
  try {
    const a = await open(context, url);
    await settled(a.page);
    await paste(a.page, 'x\n'.repeat(1500));
    assert.strictEqual(await settled(a.page), 'waiting');
    await a.page.reload();
    await keptGamesAfterReload(a.page);
    const stale = await context.newPage();
    await stale.addInitScript(() => addEventListener('storage', (event) => event.stopImmediatePropagation()));
    await stale.goto(`${url}?record`);
    const b = { page: stale, errors: [] };
    stale.on('pageerror', (error) => b.errors.push(error.message));
    assert.match((await keptGames(b.page))[0], /1500 moves/);
    const c = await open(context, url);
    assert.match((await keptGames(c.page))[0], /1500 moves/);
    await a.page.click('#resume-button');
    assert.strictEqual(await settled(a.page), 'waiting');
    await c.page.waitForFunction(() => /It is open in another tab\./
      .test(document.getElementById('kept-games')?.textContent ?? ''));
    assert.strictEqual(await c.page.locator('#kept-games >> text=Delete').count(), 0);
    await b.page.click('text=Delete >> nth=0');
    await b.page.click('text=Delete for good');
    await b.page.waitForFunction(() => /open in another tab, so it was not deleted/
      .test(document.getElementById('notice')?.textContent ?? ''));
    await typeLines(a.page, ['1']);
    await a.page.reload();
    assert.match((await keptGamesAfterReload(a.page))[0], /1501 moves/);
    assert.deepStrictEqual([...a.errors, ...b.errors, ...c.errors], []);
  } finally {
    await context.close();
  }
}

// Without Web Locks, two pages resume one game: the second takes it, and
// the first, told at once, stops playing it and writes nothing more, so the
// kept game is the second's alone.
async function checkTwoWritersWithoutLocks(browser, url) {
  const context = await browser.newContext();
  await context.addInitScript(() => {
    Object.defineProperty(Navigator.prototype, 'locks', { get: () => undefined });
  });
  try {
    const a = await open(context, url);
    await typeLines(a.page, ['1', '2']);
    await a.page.reload();
    assert.strictEqual(await settled(a.page), 'waiting');
    const b = await open(context, url);
    await keptGames(b.page);
    await b.page.click('#resume-button');
    assert.strictEqual(await settled(b.page), 'waiting');
    await a.page.waitForFunction(() => /Another tab took this game/
      .test(document.getElementById('notice')?.textContent ?? ''));
    assert.strictEqual(await a.page.evaluate(() => globalThis.threeCities), null, 'the first stopped');
    await typeLines(b.page, ['3']);
    const [key] = await b.page.evaluate(() => Object.keys(localStorage)
      .filter((name) => /^three-cities-game-[0-9a-f]{16}$/.test(name)));
    assert.deepStrictEqual(JSON.parse(await b.page.evaluate((name) => localStorage.getItem(`${name}-0`), key)),
                           ['1\n', '2\n', '3\n']);
    assert.deepStrictEqual([...a.errors, ...b.errors], []);
  } finally {
    await context.close();
  }
}

// A paste that takes the game past what a kept game holds: what was kept
// before stays, and as much of the paste as fits, and a reload resumes it
// there.
async function checkLargePaste(browser, url) {
  const context = await browser.newContext();
  try {
    const { page, errors } = await open(context, url);
    await typeLines(page, ['1', '2']);
    // 110,000 answers of three characters each, with their line ends: more
    // than the 200,000 characters a kept game holds.
    await paste(page, 'xx\n'.repeat(110000));
    assert.strictEqual(await settled(page), 'waiting');
    const notices = await page.$$eval('#notice p', (lines) => lines.map((line) => line.textContent));
    assert.ok(notices.some((text) => /only as far as it was kept/.test(text)), notices.join('\n'));
    await page.reload();
    const [listed] = await keptGamesAfterReload(page);
    // The two answers typed (three characters each, as the journal counts a
    // line and its end) and as many of the paste's as fit.
    const fitting = 2 + Math.floor((200000 - 6) / 4);
    assert.match(listed, new RegExp(`\\b${fitting} moves`));
    await page.click('#resume-button');
    assert.strictEqual(await settled(page), 'waiting');
    const screen = (await terminalText(page)).trimEnd().split('\n');
    assert.match(screen[screen.length - 1], /^How many turns do you want to play: ?$/);
    assert.deepStrictEqual(errors, []);
  } finally {
    await context.close();
  }
}

withSiteInBrowser(site, async (browser, url) => {
  await checkNewBuildMidGame(browser);
  console.log('a new build published mid-game: the game ended on its own build');
  await checkTwoPages(browser, url);
  console.log('two pages of one profile: each kept its own game');
  await checkDamagedAndForeign(browser, url);
  console.log('damaged and foreign games: listed at once, saved, deleted only by the player');
  await checkWholeDialogue(browser, url);
  console.log('the whole dialogue saved after a resume and a paste; pasted controls shown');
  await checkProgramMissing(browser);
  console.log('a program that cannot be loaded: reported');
  await checkWithoutLocks(browser, url);
  console.log('without Web Locks: said so, and later notices stand beside it');
  await checkStorageFilledByOthers(browser, url);
  console.log('a storage filled by another script: no kept game let go, said once');
  await checkStaleDelete(browser, url);
  console.log('a resume elsewhere: followed by a list, and a delete from a list older than it refused');
  await checkTwoWritersWithoutLocks(browser, url);
  console.log('without Web Locks, two pages resuming one game: the first stops, the second keeps it');
  await checkLargePaste(browser, url);
  console.log('a paste past what a game keeps: kept as far as it fits, and resumed there');
  await checkRoomAsked(browser, url);
  console.log('twenty kept games: the player asked before the oldest went, and every game kept ' +
              'when the player said so');
});
