// Games passed on by link, in headless Chromium: a three-player game whose
// first turn is played in one page, the second in a fresh profile on a phone
// that opened the first player's link, the third in the one-file page of a
// third profile that opened the second player's link; the whole output is
// the output of the same answers typed into one page. Links that were cut,
// blown up, made for another version or whose answers the game refuses each
// leave a word and a page to play on. A link of an earlier build plays on
// that build where the browser keeps it.
// The QR code reads back as the link. In Firefox the same, but the phone is
// a desktop profile, and the QR code and the earlier build are left to
// Chromium.
// Usage: node link.js BUILD_DIR TRANSCRIPTS_DIR [chromium|firefox]
'use strict';
const assert = require('assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const { pathToFileURL } = require('url');
const { serve } = require('../tools/serve.js');
const {
  ENGINE, PATIENCE, linkFor, open, settled, result, outputText, paste, publishNewBuild, terminalText,
  typeLines, withSiteInBrowser,
} = require('./browsers.js');

const [buildDir] = process.argv.slice(2);
const site = path.join(buildDir, 'site');
const oneFilePage = pathToFileURL(path.join(site, 'three-cities.html')).href;

// Three players, one turn: each visits a city, the first and last buy a
// level of Farms, the second looks at the money; then the game ends.
const SET_UP = ['1', '3', '1'];
const PLAYER_1 = ['1', '1', '2', '1', 'true', '7', '4'];
const PLAYER_2 = ['2', '4', '7', '4'];
const PLAYER_3 = ['3', '1', '2', '1', 'true', '7', '4'];
const END = ['', '2'];

const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

// The link that the page offers for `player`, once asked for.
async function sendLink(page, player, tap = false) {
  await page.waitForSelector('#send:not([hidden])');
  assert.strictEqual(await page.textContent('#send-button'), `Send the game to Player ${player}`);
  if (tap) await page.tap('#send-button');
  else await page.click('#send-button');
  await page.waitForFunction(() => document.querySelector('#send-status').textContent !== '');
  const { link, code } = await page.evaluate(() => ({
    link: /** @type {HTMLInputElement} */ (document.querySelector('#send-link')).value,
    code: document.querySelector('#send-code svg path') !== null,
  }));
  assert.ok(code, 'the link has a QR code');
  // Typing goes on in the terminal.
  if (!tap) await page.evaluate(() => globalThis.threeCitiesTerminal.focus());
  return link;
}

// The link for Player 2 of a game played, in a profile of its own, with
// `lines`.
async function linkAfter(browser, url, lines) {
  const context = await browser.newContext();
  const { page } = await open(context, url);
  await typeLines(page, lines);
  const link = await sendLink(page, 2);
  await context.close();
  return link;
}

// What the QR code on the page reads as, to zbarimg (package zbar-tools).
async function qrText(page) {
  const image = path.join(buildDir, 'link-qr.png');
  await page.locator('#send-code svg').screenshot({ path: image });
  return execFileSync('zbarimg', ['-q', '--raw', image], { stdio: ['ignore', 'pipe', 'ignore'] })
    .toString().replace(/\n$/, '');
}

// The page's address with ?record, and the link's fragment.
const recorded = (page, link) => `${page}?record${link.slice(link.indexOf('#'))}`;

const visible = (page, selector) => page.evaluate((chosen) =>
  document.querySelector(chosen)?.checkVisibility() ?? false, selector);

// Answers each line in the answer field, as on a phone.
async function answerInField(page, lines) {
  for (const line of lines) {
    assert.strictEqual(await settled(page), 'waiting');
    await page.fill('#answer', line);
    await page.press('#answer', 'Enter');
  }
  await settled(page);
}

// The page has opened a link at `player`'s turn, as a game it keeps.
async function checkOpenedAt(page, player, who = `Player ${player}`) {
  assert.strictEqual(await settled(page), 'waiting');
  // The page has done with the link once its game has left `opening`
  // (taking the game from a tab that holds it comes after the run waits).
  const life = await (await page.waitForFunction(() => {
    const state = document.body.dataset.life;
    return state !== undefined && state !== 'loading' && state !== 'opening' && state;
  }, null, { timeout: 60000 })).jsonValue();
  assert.strictEqual(life, 'arrived', await page.textContent('#notice'));
  assert.strictEqual(await page.textContent('#turn'), `${who}: turn 1 of 1`);
  assert.match(await page.textContent('#notice'), new RegExp(`came by link\\. ${who}, it is your turn`));
  assert.strictEqual(await page.evaluate(() => location.hash), '', 'the link leaves the address');
  assert.ok(await page.isHidden('#send'), 'no offer to send the game to its own player');
  assert.ok(await page.evaluate(() => Object.keys(localStorage)
    .some((key) => /^three-cities-game-[0-9a-f]{16}$/.test(key))), 'the game is kept');
}

// A device seated for another player in this game opens `player`'s link:
// it waits, taking no answer, until that player says the device is theirs.
async function claimSeat(page, player, device) {
  await page.waitForFunction(() => document.body.dataset.life === 'away', null, { timeout: 60000 });
  assert.ok(await page.isHidden('#answer-form'), 'no answer is taken here');
  assert.strictEqual(await page.textContent('#play-anyway'), `I am Player ${player} on this ${device}`);
  await page.click('#play-anyway');
}

// What the page tells of the other players' turns when a link opens.
const PLAYER_1_STORY = 'Player 1, turn 1 of 1: Farms to level 2 in city 1 for $200000.';
const PLAYER_3_STORY = 'Player 3, turn 1 of 1: Farms to level 2 in city 3 for $200000.';
const storyTold = (page) => page.evaluate(() => [...document.querySelectorAll('#story li')]
  .map((item) => item.textContent));
// The text that the page marks as new since the last answer, as spoken.
const latestText = (page) => page.evaluate(() => document.getElementById('spoken')?.textContent);

// The page waits for `player`, to whom the game was sent: it says so, and
// an answer typed changes nothing.
async function checkWaitsFor(page, player) {
  assert.strictEqual(await page.textContent('#send-waiting-text'),
                     `Sent to Player ${player}: waiting for their turn.`);
  const before = await outputText(page);
  await page.keyboard.type('2');
  await page.keyboard.press('Enter');
  assert.strictEqual(await outputText(page), before, 'no answer taken while sent');
}

async function checkPassedOn(browser, url) {
  const everyAnswer = [...SET_UP, ...PLAYER_1, ...PLAYER_2, ...PLAYER_3, ...END];
  const first = await open(await browser.newContext(), url);
  await typeLines(first.page, [...SET_UP, ...PLAYER_1]);
  const toSecond = await sendLink(first.page, 2);
  assert.ok(toSecond.startsWith(`${url}#game=`), toSecond);
  if (ENGINE === 'chromium') assert.strictEqual(await qrText(first.page), toSecond, 'the QR code');
  // Firefox lets a page write to the clipboard only as the player clicks,
  // which the test's click may not count as.
  assert.match(await first.page.textContent('#send-status'),
               ENGINE === 'chromium' ? /copied: send it to Player 2/ : /send it to Player 2/);
  // The sender's copy waits for Player 2, taking no answer, until its
  // player chooses to play it here anyway.
  assert.match(await first.page.textContent('#status'), /^Sent to Player 2: waiting for their turn\./);
  await checkWaitsFor(first.page, 2);
  // The sender's device is Player 1's seat, which shows Player 1's cities
  // while the game is away.
  assert.strictEqual(await first.page.textContent('#seat'), 'Your seat: Player 1');
  assert.strictEqual(await first.page.textContent('#board-heading'), 'Player 1\'s cities');
  // Playing another's turn here is a choice made knowing what it does.
  await first.page.click('#play-anyway');
  assert.strictEqual(await first.page.textContent('#send-waiting-text'), 'Player 2 may be playing this turn on ' +
                     'their device; playing it here parts this copy from theirs.');
  await first.page.click('#play-anyway');
  assert.strictEqual(await first.page.textContent('#seat'),
                     'Your seat: Player 1. Player 2\'s turn, played on this device.');
  await first.page.evaluate(() => globalThis.threeCitiesTerminal.focus());
  // The first page plays the whole game, answer after answer.
  await typeLines(first.page, everyAnswer.slice(SET_UP.length + PLAYER_1.length));
  const whole = await result(first.page);

  const onPhone = ENGINE === 'chromium';
  const phoneContext = await browser.newContext(onPhone ? PHONE : undefined);
  const phone = await phoneContext.newPage();
  const phoneErrors = [];
  phone.on('pageerror', (error) => phoneErrors.push(error.message));
  await phone.goto(recorded(url, toSecond));
  await checkOpenedAt(phone, 2);
  assert.deepStrictEqual(await storyTold(phone), [PLAYER_1_STORY]);
  // What the replay showed is not new; the turn's first question is.
  assert.strictEqual(await latestText(phone),
                     'Turn 1 of 1 for player 2.\n\n(1-3) Visit a city.\n(4) End Turn.\nWhat do you want to do:');
  assert.ok(await visible(phone, '#board .city-card'), 'the board shows');
  if (onPhone) assert.ok(await visible(phone, '#reading'), 'the text view shows');
  assert.strictEqual(await phone.textContent('#seat'), 'Your seat: Player 2');
  // A reload goes on with the game it keeps, on Player 2's seat.
  await phone.reload();
  assert.strictEqual(await settled(phone), 'waiting');
  assert.strictEqual(await phone.textContent('#seat'), 'Your seat: Player 2');
  assert.strictEqual(await phone.textContent('#turn'), 'Player 2: turn 1 of 1');
  if (onPhone) await answerInField(phone, PLAYER_2);
  else await typeLines(phone, PLAYER_2);
  const toThird = await sendLink(phone, 3, onPhone);
  if (onPhone) await phone.screenshot({ path: path.join(buildDir, 'phone-link.png') });
  const phoneOutput = await outputText(phone);
  // The next link of the game, opened where the game is kept, takes that
  // game further: still one game kept, now at the third player's turn.
  await phone.close();
  const later = await phoneContext.newPage();
  await later.goto(recorded(url, toThird));
  // Player 2's device does not become Player 3's seat by opening their link.
  await later.waitForFunction(() => document.body.dataset.life === 'away', null, { timeout: 60000 });
  assert.strictEqual(await later.textContent('#seat'), 'Your seat: Player 2');
  await claimSeat(later, 3, onPhone ? 'phone' : 'computer');
  await checkOpenedAt(later, 3);
  assert.strictEqual(await later.textContent('#seat'), 'Your seat: Player 3');
  assert.deepStrictEqual(await later.evaluate(() => Object.keys(localStorage)
    .filter((key) => /^three-cities-game-[0-9a-f]{16}$/.test(key))
    .map((key) => JSON.parse(localStorage.getItem(key)).heading)), ['Turn 1 of 1 for player 3.']);
  // The same link again, in the page that plays the game: still one game.
  await later.evaluate((fragment) => {
    location.hash = fragment;
  }, toThird.slice(toThird.indexOf('#')));
  await later.waitForFunction(() => location.hash === '' && globalThis.threeCities?.state === 'waiting');
  assert.strictEqual(await later.evaluate(() => Object.keys(localStorage)
    .filter((key) => /^three-cities-game-[0-9a-f]{16}$/.test(key)).length), 1);
  // The page goes on holding the game it plays (a lock named as the game's
  // key), so that no other tab takes it.
  const [locked, kept] = await later.evaluate(async () => [
    (await navigator.locks.query()).held.map((lock) => lock.name)
      .filter((name) => name.startsWith('three-cities-game-')),
    Object.keys(localStorage).filter((key) => /^three-cities-game-[0-9a-f]{16}$/.test(key)),
  ]);
  assert.deepStrictEqual(locked, kept, 'the page still holds the game it plays');

  const third = await open(await browser.newContext(), oneFilePage);
  await third.page.goto(recorded(oneFilePage, toThird));
  await checkOpenedAt(third.page, 3);
  assert.deepStrictEqual(await storyTold(third.page),
                         [PLAYER_1_STORY, 'Player 2, turn 1 of 1: bought nothing.']);
  await typeLines(third.page, [...PLAYER_3, ...END]);
  const passedOn = await result(third.page);

  const wholeText = String.fromCharCode(...whole.output);
  assert.ok(wholeText.includes('The game finished. Restarting!'));
  assert.strictEqual(String.fromCharCode(...passedOn.output), wholeText,
                     'the game passed on by link has the output of the game in one page');
  assert.strictEqual(passedOn.exitStatus, whole.exitStatus);
  assert.ok(wholeText.startsWith(phoneOutput), 'the phone played the start of the same game');
  assert.deepStrictEqual([...first.errors, ...phoneErrors, ...third.errors], []);
  console.log(`a game passed on by link twice, the second time to the one-file page: the ` +
              `output of one page (${whole.output.length} bytes)`);
}

// The one-file page makes links too, but its links lead to its own file:
// it says they open only on this computer, and neither draws them as a QR
// code nor shares them with another device where the browser could (as a
// phone's browser does; here a stand-in that keeps what it is given).
async function checkOneFilePageSends(browser) {
  const { page, errors } = await open(await browser.newContext(), oneFilePage);
  await typeLines(page, ['1', '2', '1', '4']);
  await page.evaluate(() => Object.defineProperty(navigator, 'share', {
    configurable: true,
    value: async (data) => {
      globalThis.shared = data;
    },
  }));
  await page.waitForSelector('#send:not([hidden])');
  await page.click('#send-button');
  await page.waitForFunction(() => document.querySelector('#send-status').textContent !== '');
  const link = await page.evaluate(() => /** @type {HTMLInputElement} */ (
    document.querySelector('#send-link')).value);
  assert.ok(link.startsWith(`${oneFilePage}#game=`), link);
  assert.strictEqual(await page.evaluate(() => globalThis.shared), undefined, 'not shared');
  assert.strictEqual(await page.evaluate(() => document.querySelector('#send-code svg')), null);
  assert.match(await page.textContent('#send-caption'), /opens only here, in a browser of this computer/);
  assert.deepStrictEqual(errors, []);
}

// A link made before a new build was published opens on its own build
// where the browser keeps it, and is refused with a word where it does not.
async function checkOtherVersion(browser) {
  const copy = fs.mkdtempSync(path.join(buildDir, 'site-copy-'));
  fs.cpSync(site, copy, { recursive: true });
  const server = await serve(copy);
  const url = `http://127.0.0.1:${server.address().port}/`;
  try {
    const { page, errors } = await open(await browser.newContext(), url);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    const made = await page.evaluate(() => globalThis.threeCitiesBuild);
    await typeLines(page, ['1', '2', '1', '4']);
    const link = await sendLink(page, 2);
    const published = publishNewBuild(copy);
    // The reload goes on with the game; a newer build is offered between
    // games, as with the kept games.
    await page.reload();
    await page.waitForSelector('#send-waiting:not([hidden])');
    await page.click('#games-button');
    await page.waitForSelector('#update-button:not([hidden])');
    await page.click('#update-button');
    await page.waitForFunction((build) => globalThis.threeCitiesBuild === build, published);
    await page.goto(recorded(url, link));
    await page.waitForFunction((build) => globalThis.threeCitiesBuild === build &&
      globalThis.threeCities?.state === 'waiting', made);
    // The sender's device stays Player 1's seat until Player 2 says otherwise.
    await claimSeat(page, 2, 'computer');
    await checkOpenedAt(page, 2);
    assert.match(await page.evaluate(() => location.href), /\?build=three-cities-\w+&record=?$/);
    // A file gone from the earlier build's cache is not found, rather than
    // served from the latest build, and the link no longer opens there.
    assert.strictEqual(await page.evaluate(async () => {
      const name = /** @type {string} */ (new URLSearchParams(location.search).get('build'));
      await (await caches.open(name)).delete('three-cities.wasm');
      return (await fetch('three-cities.wasm')).status;
    }), 404);
    await page.goto(recorded(url, link));
    await page.waitForFunction(() => document.querySelector('#notice').textContent
      .includes('made by another version of three cities'));
    assert.strictEqual(await page.evaluate(() => globalThis.threeCitiesBuild), published);
    assert.deepStrictEqual(errors, []);

    const fresh = await open(await browser.newContext(), url);
    await fresh.page.goto(recorded(url, link));
    await fresh.page.waitForSelector('#notice:not([hidden])');
    assert.match(await fresh.page.textContent('#notice'), /made by another version of three cities/);
    assert.strictEqual(await settled(fresh.page), 'waiting');
  } finally {
    server.close();
    fs.rmSync(copy, { recursive: true, force: true });
  }
  console.log('a link of an earlier build: played on it where kept, refused with a word elsewhere');
}

// A link the page refuses: the word it says, and a new game to play.
async function checkRefused(browser, url) {
  const context = await browser.newContext();
  const { page, errors } = await open(context, url);
  await settled(page);
  // Links made as the page makes them, with sound sums.
  const madeLink = (game) => linkFor(page, url, { id: '00112233445566ff', ...game });
  const sound = await madeLink({ turn: [1, 3, 2], lines: [...SET_UP, ...PLAYER_1].map((l) => `${l}\n`) });
  const fragment = sound.slice(sound.indexOf('#'));
  const cases = [
    ['cut short', fragment.slice(0, -12), /is damaged: it was cut short or changed/],
    ['changed', fragment.replace(/turn=1\.3\.2/, 'turn=1.3.3'), /is damaged/],
    ['answers the game refuses', (await madeLink({ turn: [1, 3, 2], lines: ['1\n', '3\n', 'x\n', '9\n'] }))
      .replace(/^[^#]*/, ''), /do not bring the game to Player 2's turn/],
    ['answers that end the game', (await madeLink({ turn: [1, 1, 2], lines: ['2\n'] }))
      .replace(/^[^#]*/, ''), /do not bring the game to Player 2's turn/],
    ['another version', fragment.replace(/build=\w+/, 'build=ffffffffffffffff'),
      /made by another version of three cities/],
  ];
  for (const [what, link, message] of cases) {
    await page.goto(`${url}?record${link}`);
    await page.waitForSelector('#notice:not([hidden])');
    assert.match(await page.textContent('#notice'), message, what);
    // A new game to play, and nothing of the link kept.
    await typeLines(page, ['1']);
    assert.match(await outputText(page), /^Welcome!\n[^]*how many players/, what);
    assert.strictEqual(await page.evaluate(() => location.hash), '', what);
    assert.strictEqual(await page.evaluate(() => localStorage.getItem('three-cities-game-00112233445566ff')),
                       null, what);
    // The next page starts with nothing kept.
    await page.evaluate(() => localStorage.clear());
  }
  // A link of 10 MB that arrives at an open page, which plays on. Chromium
  // takes such an address within a page (though not to open a page), and
  // Firefox refuses it outright.
  const arrived = await page.evaluate(() => {
    try {
      location.hash = `game=${'A'.repeat(10 * 1024 * 1024)}`;
      return true;
    } catch {
      return false;
    }
  });
  assert.strictEqual(arrived, ENGINE === 'chromium');
  if (arrived) {
    await page.waitForFunction(() => document.querySelector('#notice').textContent
      .includes('longer than a game link can be'));
  }
  await typeLines(page, ['3']);
  assert.match(await outputText(page), /How many turns do you want to play: $/);
  assert.deepStrictEqual(errors, []);
  console.log(`${cases.length + 1} links refused with a word, each leaving a game to play`);
}

// The ids of the games that the pages of `page`'s profile keep.
const keptIds = (page) => page.evaluate(() => Object.keys(localStorage)
  .filter((key) => /^three-cities-game-[0-9a-f]{16}$/.test(key)).sort());

// Waits until the page's notices say `pattern`.
const noticeSays = (page, pattern) => page.waitForFunction(
  (source) => new RegExp(source).test(document.getElementById('notice')?.textContent ?? ''),
  pattern.source).catch(async (error) => {
  throw new Error(`${error.message}: the notices say ${await page.textContent('#notice')}`);
});

// Opens the link `link` in the page that is already at the site.
const openHere = (page, link) => page.evaluate((fragment) => {
  location.hash = fragment;
}, link.slice(link.indexOf('#')));

// Names given at the set-up: one that holds a control character is refused
// with a word; the names kept name the players on the page (the turn, the
// offer) and travel in the link to the next player's device, where a name
// written right to left stands isolated in the turn and the seat.
async function checkNames(browser, url) {
  const devices = [await browser.newContext(), await browser.newContext()];
  const [first, second] = await Promise.all(devices.map((context) => open(context, url)));
  const { page } = first;
  // What a player writes in a name's field.
  const write = (id, text) => page.evaluate(([field, value]) => {
    /** @type {HTMLInputElement} */ (document.getElementById(field)).value = value;
  }, [id, text]);
  await typeLines(page, ['1', '2']);
  await page.waitForSelector('#names:not([hidden])');
  await write('name-1', 'Ana\t1');
  await write('name-2', 'سارا');
  await page.click('#names button[type="submit"]');
  assert.match(await page.textContent('#name-1-word'), /no control characters/);
  await write('name-1', 'Ana');
  await page.click('#names button[type="submit"]');
  assert.deepStrictEqual([await page.textContent('#names-word'), await page.textContent('#name-1-word')],
                         ['The names are kept.', '']);
  await page.evaluate(() => globalThis.threeCitiesTerminal.focus());
  await typeLines(page, ['1']);
  assert.strictEqual(await page.textContent('#turn'), '\u2068Ana\u2069: turn 1 of 1');
  await typeLines(page, ['4']);
  await page.waitForSelector('#send:not([hidden])');
  assert.ok(await page.isHidden('#names'), 'named at the set-up only');
  assert.strictEqual(await page.textContent('#send-button'), 'Send the game to \u2068سارا\u2069');
  await page.click('#send-button');
  await page.waitForFunction(() => document.querySelector('#send-status')?.textContent !== '');
  const link = await page.evaluate(() => /** @type {HTMLInputElement} */ (document.querySelector('#send-link')).value);
  await second.page.goto(recorded(url, link));
  await checkOpenedAt(second.page, 2, '\u2068سارا\u2069');
  assert.strictEqual(await second.page.textContent('#seat'), 'Your seat: \u2068سارا\u2069');
  assert.deepStrictEqual([...first.errors, ...second.errors], []);
  await Promise.all(devices.map((context) => context.close()));
  console.log('names given at the set-up: one refused with a word, the others on the page and in the link');
}

// The end of a game: every player's money over the turns, and their
// buildings and soldiers, a row per player.
const finalBoard = (page) => page.evaluate(() => ({
  heading: document.getElementById('final-heading')?.textContent,
  lines: document.querySelectorAll('#final .money-chart .line').length,
  players: [...document.querySelectorAll('#final .end-table')].map((table) =>
    [.../** @type {HTMLTableElement} */ (table).tBodies[0].rows].map((row) => row.cells[0].textContent)),
}));
const PLAYERS = ['Player 1', 'Player 2', 'Player 3'];
const FINAL_BOARD = {
  heading: 'The end of the game: every player\'s cities', lines: 3, players: [PLAYERS, PLAYERS, PLAYERS],
};

// A game played apart on three devices: the last player sends its end to
// the others, and every device shows every player's final cities.
async function checkEndSent(browser, url) {
  const devices = [await browser.newContext(), await browser.newContext(), await browser.newContext()];
  const [first, second, third] = await Promise.all(devices.map((context) => open(context, url)));
  await typeLines(first.page, [...SET_UP, ...PLAYER_1]);
  await second.page.goto(recorded(url, await sendLink(first.page, 2)));
  await checkOpenedAt(second.page, 2);
  assert.ok(!(await second.page.isHidden('#story')), 'what the others did, told');
  await typeLines(second.page, PLAYER_2.slice(0, 1));
  assert.ok(await second.page.isHidden('#story'), 'told until the first answer');
  // Then it can be read again until the turn is over, also after a reload.
  await second.page.click('#story-open');
  assert.ok(await visible(second.page, '#story'));
  await second.page.reload();
  await second.page.waitForFunction(() => document.getElementById('story')?.hidden === false, null,
    { timeout: 60000 });
  assert.deepStrictEqual(await storyTold(second.page), [PLAYER_1_STORY]);
  await second.page.evaluate(() => globalThis.threeCitiesTerminal.focus());
  await typeLines(second.page, PLAYER_2.slice(1));
  // The turn the link brought is over: its notice goes with it.
  assert.doesNotMatch(await second.page.textContent('#notice'), /it is your turn/);
  await third.page.goto(recorded(url, await sendLink(second.page, 3)));
  await checkOpenedAt(third.page, 3);
  await typeLines(third.page, PLAYER_3);
  // The last turn is over at its pause: the turn's notice goes.
  await third.page.waitForFunction(() => !/it is your turn/.test(document.getElementById('notice')?.textContent ?? ''));
  await typeLines(third.page, ['']);
  assert.deepStrictEqual(await finalBoard(third.page), FINAL_BOARD);
  await third.page.waitForSelector('#send:not([hidden])');
  assert.strictEqual(await third.page.textContent('#send-button'), 'Send the end of the game to every player');
  await third.page.click('#send-button');
  await third.page.waitForFunction(() => document.querySelector('#send-status').textContent !== '');
  const end = await third.page.evaluate(() => /** @type {HTMLInputElement} */ (
    document.querySelector('#send-link')).value);
  assert.ok(await third.page.isHidden('#send-waiting'), 'the end waits for nobody');
  // The next game's set-up is no time to send the last one's end.
  await third.page.evaluate(() => globalThis.threeCitiesTerminal.focus());
  await typeLines(third.page, ['1']);
  assert.match(await outputText(third.page), /how many players you want to have: $/);
  assert.ok(await third.page.isHidden('#send'), 'the end is offered no more once a game begins');
  // Each player learns what the others did after their last turn.
  const after = {
    1: ['Player 2, turn 1 of 1: bought nothing.', PLAYER_3_STORY],
    2: [PLAYER_3_STORY],
  };
  for (const [n, { page }] of [first, second].entries()) {
    await openHere(page, end);
    await noticeSays(page, /This game came by link: it has ended/);
    assert.strictEqual(await settled(page), 'waiting');
    assert.deepStrictEqual(await finalBoard(page), FINAL_BOARD);
    await page.waitForFunction(() => !document.getElementById('story')?.hidden);
    assert.deepStrictEqual(await storyTold(page), after[n + 1]);
  }
  assert.deepStrictEqual([...first.errors, ...second.errors, ...third.errors], []);
  await Promise.all(devices.map((context) => context.close()));
  console.log('a game played apart: its end sent to every player, whose devices show every ' +
              'player\'s final cities');
}

// The answers of each game kept in the storage, fewest first.
const keptAnswers = (page) => page.evaluate(() => {
  const counts = {};
  for (const key of Object.keys(localStorage)) {
    const chunk = key.match(/^three-cities-game-([0-9a-f]{16})-\d+$/);
    if (chunk) counts[chunk[1]] = (counts[chunk[1]] ?? 0) + JSON.parse(localStorage.getItem(key)).length;
  }
  return Object.values(counts).sort((a, b) => a - b);
});

// A link opened while a long kept game is still being replayed: the
// replay stops, the terminal holds the link's game alone, and the kept
// game keeps every answer.
async function checkReplayInterrupted(browser, url) {
  const link = await linkAfter(browser, url, [...SET_UP, ...PLAYER_1]);

  const context = await browser.newContext();
  const { page, errors } = await open(context, url);
  await settled(page);
  const answers = 3 + 4 * 15000;
  await paste(page, '1\n2\n999\n' + '1\n4\n7\n4\n'.repeat(15000));
  await page.waitForFunction(() => globalThis.threeCities.state === 'waiting' &&
    !globalThis.threeCities.hasWork(), null, { timeout: 10 * PATIENCE });
  assert.deepStrictEqual(await keptAnswers(page), [answers]);
  await page.reload();
  await page.waitForFunction(() => document.body.dataset.life === 'resuming');
  await openHere(page, link);
  await checkOpenedAt(page, 2);
  // Time for any output of the replay left to reach the terminal.
  await new Promise((resolve) => setTimeout(resolve, 500));
  const screen = await terminalText(page);
  assert.ok(!screen.includes('of 999'), 'nothing of the replayed game on the terminal');
  assert.strictEqual(screen.split('Welcome!').length, 2, 'one game on the terminal');
  assert.deepStrictEqual(await keptAnswers(page), [SET_UP.length + PLAYER_1.length, answers]);
  assert.deepStrictEqual(errors, []);
  await context.close();
  console.log('a link opened during a long replay: the replay stopped, one game on the terminal, ' +
              'the replayed game kept whole');
}

// Players who pass one device around say so at the first offer, and are
// then told whom to pass it to, with no link offered.
async function checkTogether(browser, url) {
  const context = await browser.newContext();
  const { page, errors } = await open(context, url);
  await typeLines(page, [...SET_UP, ...PLAYER_1]);
  await page.waitForSelector('#send:not([hidden])');
  assert.strictEqual(await page.textContent('#send-ask'),
                     'Player 2 plays next: pass them this keyboard, or send them the game.');
  // The hand-over stands first, above the hidden turn, its first choice
  // taking Enter.
  assert.deepStrictEqual(await page.evaluate(() => [document.activeElement?.id,
    document.getElementById('send').getBoundingClientRect().top <
      document.getElementById('terminal').getBoundingClientRect().top]), ['send-button', true]);
  await page.click('#send-together');
  assert.strictEqual(await page.textContent('#send-pass'), 'Pass the keyboard to Player 2.');
  assert.ok(await page.isHidden('#send-button'), 'no link offered');
  // A hand-over: nothing is answered here until Player 2 takes the turn.
  assert.strictEqual(await page.textContent('#send-take'), 'I am Player 2: start my turn');
  assert.strictEqual(await page.evaluate(() => document.activeElement?.id), 'send-take');
  const before = await outputText(page);
  await page.evaluate(() => globalThis.threeCitiesTerminal.focus());
  await page.keyboard.type('2');
  assert.strictEqual(await outputText(page), before, 'no answer taken at a hand-over');
  assert.strictEqual(await page.evaluate(() => {
    const { active } = globalThis.threeCitiesTerminal.buffer;
    return active.getLine(active.baseY + active.cursorY)?.translateToString(true).trimEnd();
  }), 'What do you want to do:', 'no key taken at a hand-over');
  assert.ok(await page.isHidden('#answer-form'));
  assert.strictEqual(await page.evaluate(() =>
    getComputedStyle(document.getElementById('terminal')).visibility), 'hidden', 'the turn out of sight');
  await page.click('#send-take');
  assert.ok(await page.isHidden('#send'), 'the turn taken');
  assert.strictEqual(await page.evaluate(() =>
    getComputedStyle(document.getElementById('terminal')).visibility), 'visible');
  await typeLines(page, PLAYER_2);
  await page.waitForFunction(() => document.getElementById('send-pass')?.textContent ===
    'Pass the keyboard to Player 3.');
  // The player whose turn begins is told what the others did, until closed.
  assert.deepStrictEqual(await storyTold(page), [PLAYER_1_STORY, 'Player 2, turn 1 of 1: bought nothing.']);
  assert.ok(await visible(page, '#story'));
  await page.click('#story-close');
  assert.ok(await page.isHidden('#story'), 'the account closes');
  assert.ok(await page.isHidden('#send-button'), 'no link offered, turn after turn');
  // They said it once: a reload, as a phone makes in the background, does
  // not ask them again.
  await page.reload();
  await page.waitForFunction(() => document.getElementById('send-pass')?.textContent ===
    'Pass the keyboard to Player 3.');
  assert.ok(await page.isHidden('#seat'), 'no seat on a device that all the players share');
  await page.click('#games-button');
  await page.waitForSelector('#resume-button');
  assert.match(await page.textContent('#kept-games li p'),
               /^3 players, turn 1 of 1: hot seat, Player 3 to play\. Last: Player 2, turn 1 of 1: bought nothing\. 14 moves/);
  await page.click('#resume-button');
  await page.waitForFunction(() => document.getElementById('send-pass')?.textContent ===
    'Pass the keyboard to Player 3.');
  assert.ok(await page.isHidden('#send-together'), 'not asked again');
  assert.ok(await page.isHidden('#send-button'), 'no link offered after a reload');
  assert.deepStrictEqual(errors, []);
  await context.close();
  console.log('players who pass one device: told whom to pass it to, offered no link, ' +
              'not asked again after a reload');
}

// One profile keeps one copy of a game however its links come back: a link
// opened in a new tab while another tab holds the game takes it from that
// tab, which says so; a link older than the copy kept is named and not
// opened; a link that parts from the copy is named and kept apart.
async function checkCopies(browser, url) {
  const context = await browser.newContext();
  const first = await open(context, url);
  await typeLines(first.page, [...SET_UP, ...PLAYER_1]);
  const toSecond = await sendLink(first.page, 2);
  const [game] = await keptIds(first.page);
  // A reload finds the game as it was sent: waiting for Player 2, on
  // Player 1's seat, whose cities the board shows.
  await first.page.reload();
  await first.page.waitForSelector('#send-waiting:not([hidden])');
  await checkWaitsFor(first.page, 2);
  assert.deepStrictEqual([await first.page.textContent('#seat'), await first.page.textContent('#board-heading')],
                         ['Your seat: Player 1', 'Player 1\'s cities'], 'the sender\'s seat after a reload');
  // Its entry among the kept games says whose move it is, and what came last.
  await first.page.click('#games-button');
  await first.page.waitForSelector('#resume-button');
  assert.strictEqual((await first.page.textContent('#kept-games li p')).replace(/ 10 moves,.*/, ''),
                     '3 players, turn 1 of 1: sent to Player 2, waiting. Last: ' + PLAYER_1_STORY);
  await first.page.click('#resume-button');
  await first.page.waitForSelector('#send-waiting:not([hidden])');

  const second = await open(context, url);
  await second.page.goto(recorded(url, toSecond));
  await claimSeat(second.page, 2, 'computer');
  await checkOpenedAt(second.page, 2);
  await noticeSays(first.page, /A link took this game further in another tab/);
  assert.deepStrictEqual(await keptIds(second.page), [game], 'taken over, not copied');
  await typeLines(second.page, PLAYER_2);
  // A game that came by link is played apart: its players may pass the
  // device this once instead of sending it.
  await second.page.waitForSelector('#send:not([hidden])');
  assert.ok(await second.page.isHidden('#send-together'));
  assert.strictEqual(await second.page.textContent('#send-close'), 'Pass the keyboard instead');
  await second.page.click('#send-close');
  assert.strictEqual(await second.page.textContent('#send-pass'), 'Pass the keyboard to Player 3.');
  await second.page.click('#send-take');
  assert.ok(await second.page.isHidden('#send'));

  await openHere(second.page, toSecond);
  await noticeSays(second.page, /This link is older than the game you hold \(Turn 1 of 1 for player 3, 14 moves\)/);
  assert.strictEqual(await settled(second.page), 'waiting');
  assert.strictEqual(await second.page.textContent('#turn'), 'Player 3: turn 1 of 1');
  assert.deepStrictEqual(await keptIds(second.page), [game]);

  // Elsewhere, Player 2 ends the turn at once instead.
  const elsewhere = await browser.newContext();
  const apart = await open(elsewhere, url);
  await apart.page.goto(recorded(url, toSecond));
  await checkOpenedAt(apart.page, 2);
  await typeLines(apart.page, ['4']);
  const forked = await sendLink(apart.page, 3);
  await openHere(second.page, forked);
  await noticeSays(second.page, /This game went two ways/);
  await checkOpenedAt(second.page, 3);
  const kept = await keptIds(second.page);
  assert.strictEqual(kept.length, 2, 'the link that parts is kept apart');
  assert.ok(kept.includes(game), 'beside the game kept before');
  // The same link tapped again leads to the copy it made, not to a third.
  await openHere(second.page, forked);
  await second.page.waitForFunction(() => location.hash === '');
  await checkOpenedAt(second.page, 3);
  assert.deepStrictEqual(await keptIds(second.page), kept, 'one link tapped twice makes one copy');
  assert.deepStrictEqual([...first.errors, ...second.errors, ...apart.errors], []);
  await elsewhere.close();
  await context.close();
  console.log('links to a game kept here: taken over from another tab, older ones named, ' +
              'those that part kept apart');
}

// A link that would take further the game another tab plays, but whose
// answers do not come to the turn it names, takes nothing from that tab:
// the link is refused, and the tab plays on and keeps what it plays.
async function checkRefusedLinkTakesNothing(browser, url) {
  const context = await browser.newContext();
  const playing = await open(context, url);
  await typeLines(playing.page, [...SET_UP, ...PLAYER_1]);
  const [game] = await keptIds(playing.page);
  const lines = [...SET_UP, ...PLAYER_1].map((line) => `${line}\n`);
  const link = await linkFor(playing.page, url, {
    id: game.slice('three-cities-game-'.length), turn: [1, 3, 3], lines: [...lines, '2\n'],
  });
  const other = await open(context, url);
  await other.page.goto(recorded(url, link));
  await noticeSays(other.page, /do not bring the game to Player 3's turn/);
  await typeLines(playing.page, PLAYER_2);
  assert.doesNotMatch(await playing.page.textContent('#notice'), /took this game/);
  const kept = await playing.page.evaluate((key) => localStorage.getItem(`${key}-0`), game);
  assert.deepStrictEqual(JSON.parse(kept), [...lines, ...PLAYER_2.map((line) => `${line}\n`)]);
  assert.deepStrictEqual([...playing.errors, ...other.errors], []);
  await context.close();
  console.log('a refused link took nothing from the tab that plays its game');
}

// A share sheet that the player dismisses sends nothing: the game does not
// wait for the other player, and the offer stays, to share again, copy the
// link, or say that it was sent; saying so makes the game wait.
async function checkShareDismissed(browser, url) {
  const context = await browser.newContext();
  await context.addInitScript(() => {
    Object.defineProperty(navigator, 'share', {
      configurable: true, value: () => Promise.reject(new DOMException('dismissed', 'AbortError')),
    });
  });
  const { page, errors } = await open(context, url);
  await typeLines(page, [...SET_UP, ...PLAYER_1]);
  await page.click('#send-button');
  await page.waitForSelector('#send-again:not([hidden])');
  assert.match(await page.textContent('#send-status'), /was not shared/);
  assert.ok(await page.isHidden('#send-waiting'), 'not waiting for a link never sent');
  assert.strictEqual(await page.textContent('#send-button'), 'Share again');
  assert.ok(!(await page.isHidden('#send-copy')));
  await page.click('#send-done');
  await page.waitForSelector('#send-waiting:not([hidden])');
  assert.strictEqual(await page.textContent('#send-waiting-text'), 'Sent to Player 2: waiting for their turn.');
  assert.deepStrictEqual(errors, []);
  await context.close();
  console.log('a share dismissed: not sent, offered again; sent once the player says so');
}

// A game grown past what a link may carry: the offer says it is too long to
// send, and the game stays here, not marked sent.
async function checkTooLongToSend(browser, url) {
  const context = await browser.newContext();
  const { page, errors } = await open(context, url);
  await typeLines(page, ['1']);
  // Answers the game asks again for, as long as a line may be.
  await paste(page, `${'9'.repeat(4000)}\n`.repeat(51));
  await page.waitForFunction(() => globalThis.threeCities.state === 'waiting' &&
    !globalThis.threeCities.hasWork(), null, { timeout: 10 * PATIENCE });
  await typeLines(page, ['2', '1', '4']);
  await page.waitForSelector('#send:not([hidden])');
  await page.click('#send-button');
  await page.waitForFunction(() => document.querySelector('#send-status').textContent !== '');
  assert.strictEqual(await page.textContent('#send-status'), 'This game has grown too long to send by link.');
  assert.ok(await page.isHidden('#send-waiting'), 'not sent');
  assert.ok(!(await page.isHidden('#send-together')), 'the device may still be passed');
  assert.deepStrictEqual(errors, []);
  await context.close();
  console.log('a game too long for a link: said so at the offer, and kept here');
}

// A link that comes while another is still replayed opens once that one is
// done; both games are kept, and the second is the one on screen.
async function checkLinkWhileOpening(browser, url) {
  const senders = await browser.newContext();
  // The first link's turn comes after many visits to a city: a long replay.
  const first = await open(senders, url);
  await typeLines(first.page, SET_UP);
  await paste(first.page, '1\n7\n'.repeat(1000));
  await first.page.waitForFunction(() => globalThis.threeCities.state === 'waiting' &&
    !globalThis.threeCities.hasWork(), null, { timeout: 10 * PATIENCE });
  await typeLines(first.page, ['4']);
  const long = await sendLink(first.page, 2);
  await senders.close();
  const short = await linkAfter(browser, url, ['1', '2', '1', '4']);

  const context = await browser.newContext();
  const { page, errors } = await open(context, url);
  await settled(page);
  // The second link comes as soon as the first begins to replay.
  await page.evaluate(([now, then]) => new Promise((resolve) => {
    const watch = new MutationObserver(() => {
      if (document.body.dataset.life !== 'opening') return;
      watch.disconnect();
      location.hash = then;
      resolve(undefined);
    });
    watch.observe(document.body, { attributes: true, attributeFilter: ['data-life'] });
    location.hash = now;
  }), [long, short].map((link) => link.slice(link.indexOf('#'))));
  await page.waitForFunction(() => document.body.dataset.life === 'arrived' && location.hash === '' &&
    document.getElementById('turn')?.textContent === 'Player 2: turn 1 of 1', null, { timeout: 60000 });
  assert.strictEqual((await keptIds(page)).length, 2, 'both links\' games kept');
  assert.strictEqual(await page.textContent('#seat'), 'Your seat: Player 2');
  assert.deepStrictEqual(errors, []);
  await context.close();
  console.log('a link that comes while another is replayed: opened next, both kept');
}

// A new game begun where one played apart has ended asks again, at its
// first change of player, whether the players pass the device or send it.
async function checkNextGameAsks(browser, url) {
  const link = await linkAfter(browser, url, ['1', '2', '1', '4']);
  const context = await browser.newContext();
  const { page, errors } = await open(context, url);
  await page.goto(recorded(url, link));
  await checkOpenedAt(page, 2);
  await typeLines(page, ['4', '', '1', '2', '1', '4']);
  await page.waitForSelector('#send:not([hidden])');
  assert.strictEqual(await page.textContent('#send-ask'),
                     'Player 2 plays next: pass them this keyboard, or send them the game.');
  assert.ok(!(await page.isHidden('#send-together')), 'asked again');
  assert.ok(await page.isHidden('#seat'), 'no seat yet in the new game');
  assert.deepStrictEqual(errors, []);
  await context.close();
  console.log('a new game after one played apart: asked again how it is played');
}

withSiteInBrowser(site, async (browser, url) => {
  await checkLinkWhileOpening(browser, url);
  await checkTooLongToSend(browser, url);
  await checkNextGameAsks(browser, url);
  if (ENGINE === 'chromium') await checkShareDismissed(browser, url);
  await checkPassedOn(browser, url);
  await checkCopies(browser, url);
  await checkRefusedLinkTakesNothing(browser, url);
  await checkTogether(browser, url);
  await checkEndSent(browser, url);
  await checkNames(browser, url);
  await checkReplayInterrupted(browser, url);
  await checkOneFilePageSends(browser);
  if (ENGINE === 'chromium') await checkOtherVersion(browser);
  await checkRefused(browser, url);
});
