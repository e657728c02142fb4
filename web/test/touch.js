// The page as phones and tablets use it, in Chromium's mobile emulation with
// touch on: a 390x844 phone and an 820x1180 tablet. Transcripts are played
// with taps on the answer buttons and with text that reaches the answer
// field as on-screen keyboards send it (a growing composition then its
// commit, or a bare commit), then Enter; no other key events. The output
// must equal NAME.out byte for byte. In the game where two players buy in
// two cities each, the board must show what the city menu's checks print.
// A double tap answers one question only. At a purchase the field takes
// true, false or no alone, and after a tap the focus goes to the next
// answers.
// At 320, 360 and 390 pixels the
// page with a filled board must not scroll sideways. Screenshots of the
// phone and the tablet mid-game go to BUILD_DIR/phone.png and tablet.png.
// Usage: node touch.js BUILD_DIR TRANSCRIPTS_DIR
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');
const {
  settled, passOn, result, outputText, terminalText, withSiteInBrowser,
} = require('./browsers.js');

const [buildDir, transcripts] = process.argv.slice(2);
const site = path.join(buildDir, 'site');

const DEVICES = {
  phone: { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2 },
  tablet: { viewport: { width: 820, height: 1180 }, deviceScaleFactor: 2 },
};
const TRANSCRIPTS = ['typical_event', 'two_players_buy', 'withdrawn_purchase'];

async function touchPage(browser, url, device) {
  const context = await browser.newContext({ ...device, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(`${url}?record`);
  const cdp = await context.newCDPSession(page);
  return { context, page, cdp, errors };
}

// Puts `text` into the answer field as an on-screen keyboard does: a
// composition that grows a character at a time and is then committed, as
// Android keyboards type, or one commit, as suggestions and voice input do.
async function keyboardText(page, cdp, text, composed) {
  await page.tap('#answer');
  if (composed) {
    for (let n = 1; n <= text.length; n++) {
      await cdp.send('Input.imeSetComposition',
                     { text: text.slice(0, n), selectionStart: n, selectionEnd: n });
    }
  }
  await cdp.send('Input.insertText', { text });
}

// Answers one line: a tap on its button where the question offers one,
// else the keyboard's text in the field and Enter.
async function answer(page, cdp, line, composed) {
  const button = page.locator(`#answer-buttons button[data-answer="${line}"]`);
  if (await button.count() === 1) {
    // New buttons take a tap only once they have been in sight a moment.
    await page.waitForSelector('#answer-buttons[data-armed="true"]');
    await button.tap();
    return;
  }
  await keyboardText(page, cdp, line, composed);
  await page.keyboard.press('Enter');
}

// The board's figures as the program reports them: a card per city, each
// figure by its name, and the city marked as visited.
function boardFigures(page) {
  return page.evaluate(() => ({
    player: document.getElementById('board').dataset.player,
    cities: [...document.querySelectorAll('#board .city-card')].map((card) => Object.fromEntries(
      [...card.querySelectorAll('[data-figure]')].map((figure) => [
        /** @type {HTMLElement} */ (figure).dataset.figure, /** @type {HTMLElement} */ (figure).dataset.value,
      ]))),
    visited: [...document.querySelectorAll('#board .city-card[data-visited]')]
      .map((card) => Number(/** @type {HTMLElement} */ (card).dataset.city)),
  }));
}

// What the city menu's checks printed since `from`, as the board's figures
// name it: [figure, value].
/** @type {[RegExp, (m: RegExpMatchArray) => string, (m: RegExpMatchArray) => string][]} */
const CHECKS = [
  [/^You have: \$(\d+) in this city\.$/, () => 'money', (m) => m[1]],
  [/^The current level of building (\d) is (\d+)$/, (m) => `building-${m[1]}`, (m) => m[2]],
  [/^The current amount of soldiertype (\d) is (\d+)$/, (m) => `soldier-${m[1]}`, (m) => m[2]],
];
function checksIn(text) {
  const found = [];
  for (const line of text.split('\n')) {
    for (const [pattern, row, figure] of CHECKS) {
      const m = line.match(pattern);
      if (m) found.push([row(m), figure(m)]);
    }
  }
  return found;
}

// After a game: the turn line says it is over, the board gives its place to
// the end's charts: a line of money per player with its legend, the money's
// figures a tap away, and a row per player of bars for the buildings and the
// soldiers, whose names stay in sight when the rows scroll sideways; the
// page itself does not.
async function checkEnd(page, players) {
  assert.match(await page.textContent('#turn'), /^The game is over\./);
  await page.tap('#final .end-figures summary');
  const end = await page.evaluate(() => {
    const final = /** @type {HTMLElement} */ (document.getElementById('final'));
    const tables = /** @type {HTMLTableElement[]} */ ([...final.querySelectorAll('.end-table')]);
    for (const box of final.querySelectorAll('.end-table-box')) box.scrollLeft = box.scrollWidth;
    const inSight = (table) => {
      const box = /** @type {HTMLElement} */ (table.parentElement).getBoundingClientRect();
      return [...table.tBodies[0].rows].every((row) => {
        const name = row.cells[0].getBoundingClientRect();
        return name.width > 0 && name.left >= box.left - 1 && name.right <= box.right + 1;
      });
    };
    return {
      boardHidden: /** @type {HTMLElement} */ (document.getElementById('board')).hidden,
      lines: final.querySelectorAll('.money-chart .line').length,
      legend: [...final.querySelectorAll('.legend li')].map((item) => item.textContent?.trim()),
      rows: tables.map((table) => [...table.tBodies[0].rows].map((row) => row.cells[0].textContent)),
      columns: tables.map((table) => table.tHead?.rows[0].cells.length),
      namesInSight: tables.map(inSight),
      pageFits: document.documentElement.scrollWidth <= innerWidth,
    };
  });
  const names = Array.from({ length: players }, (_, i) => `Player ${i + 1}`);
  assert.deepStrictEqual(end, {
    boardHidden: true,
    lines: players,
    legend: names.map((name, i) => `${name} (P${i + 1})`),
    rows: [names, names, names],
    // The money at each turn's start and at the end; each building and
    // each soldier type apart.
    columns: [end.columns[0], 7, 7],
    namesInSight: [true, true, true],
    pageFits: true,
  });
}

// Plays a transcript by touch. With `compareBoard`, each check that the
// program prints is compared with the board of the city being visited, and
// after the game every player's final cities are shown.
async function playByTouch(browser, url, device, name, { compareBoard = false, screenshot = null } = {}) {
  const input = fs.readFileSync(path.join(transcripts, `${name}.in`), 'latin1');
  const expected = fs.readFileSync(path.join(transcripts, `${name}.out`));
  const { context, page, cdp, errors } = await touchPage(browser, url, device);
  let compared = 0;
  try {
    const lines = input.split('\n');
    lines.pop();
    let seen = 0;
    /** @type {number | null} */
    let city = null;
    for (const [n, line] of lines.entries()) {
      if (await settled(page) === 'ended') break;
      await passOn(page);
      const text = await outputText(page);
      if (compareBoard) {
        const board = await boardFigures(page);
        const checks = checksIn(text.slice(seen));
        // A check is made in the city visited, which its card marks.
        if (checks.length > 0) assert.deepStrictEqual(board.visited, [city + 1]);
        for (const [figure, value] of checks) {
          assert.strictEqual(board.cities[city][figure], value,
                             `player ${board.player}, city ${city + 1}, ${figure}`);
          compared++;
        }
      }
      if (compareBoard && text.slice(seen).includes('The game finished. Restarting!')) {
        await checkEnd(page, 2);
        compared++;
      }
      seen = text.length;
      if (text.endsWith('What do you want to do: ') && /^[123]$/.test(line)) city = Number(line) - 1;
      if (screenshot !== null && n === screenshot.at) {
        await page.tap('.rules summary');
        await page.evaluate(() => scrollTo(0, 0));
        await page.screenshot({ path: screenshot.path, fullPage: true });
      }
      await answer(page, cdp, line, n % 2 === 0);
    }
    const { output, exitStatus } = await result(page);
    assert.strictEqual(exitStatus, 0);
    assert.ok(Buffer.from(output).equals(expected), `${name}: the output differs from ${name}.out`);
    assert.deepStrictEqual(errors, []);
    return compared;
  } finally {
    await context.close();
  }
}

// Where `text` stands in the text view's latest part, and whether it is in
// sight; with `untilInSight`, null while it is not. Runs in the page.
function whereTextIs({ text, untilInSight }) {
  const latest = document.querySelector('#reading .latest');
  const node = latest.firstChild;
  const range = document.createRange();
  const at = node.textContent.indexOf(text);
  range.setStart(node, at);
  range.setEnd(node, at + text.length);
  const { top, bottom } = range.getBoundingClientRect();
  // Within the text view's box as well, which scrolls on its own.
  const box = document.getElementById('reading').getBoundingClientRect();
  const low = Math.max(0, box.top);
  const high = Math.min(innerHeight, box.bottom);
  const inSight = top >= low && bottom <= high;
  if (untilInSight && !inSight) return null;
  return {
    top, bottom, low, high, inSight,
    fontSize: parseFloat(getComputedStyle(latest).fontSize),
    spoken: document.getElementById('spoken').textContent,
  };
}

// At a purchase question on a 360-pixel phone whose on-screen keyboard
// takes 45% of the height, the price is on screen in text of at least 16
// pixels, and in the region that a screen reader speaks.
// With `resized`, the keyboard opens only once the question is on screen,
// shrinking the page under the text.
async function checkReadable(browser, url, resized = false) {
  const viewport = { width: 360, height: Math.round(740 * 0.55) };
  const { context, page, errors } = await touchPage(browser, url, {
    viewport: resized ? { width: 360, height: 740 } : viewport });
  try {
    await answerInField(page, ['1', '2', '1', '1', '1', '2', '3']);
    await page.focus('#answer');
    if (resized) await page.setViewportSize(viewport);
    const price = 'You will be charged $600000 .';
    await page.waitForFunction((text) => document.querySelector('#reading .latest')
      .textContent.includes(text), price);
    // The page brings the price into sight once it has heard of the new
    // size, which a busy machine tells it later; the check below says where
    // the price stood if that never comes.
    await page.waitForFunction(whereTextIs, { text: price, untilInSight: true })
      .catch(() => {});
    const seen = await page.evaluate(whereTextIs, { text: price, untilInSight: false });
    assert.ok(seen.inSight,
              `the price at ${seen.top} to ${seen.bottom}, in sight from ${seen.low} to ${seen.high}`);
    assert.ok(seen.fontSize >= 16, `the text at ${seen.fontSize} px`);
    assert.ok(seen.spoken.includes(price) && seen.spoken.endsWith('(true/false):'), seen.spoken);
    assert.strictEqual(await page.textContent('#answer-form label'),
                       `${price} Do you wish to do this (true/false):`);
    assert.deepStrictEqual(errors, []);
  } finally {
    await context.close();
  }
}

// On a tablet and a phone held sideways, at every question of a game, the
// question, the field and every answer button are in view before any tap.
async function checkInView(browser, url, viewport) {
  const { context, page, errors } = await touchPage(browser, url, { viewport });
  const lines = fs.readFileSync(path.join(transcripts, 'two_players_buy.in'), 'latin1')
    .split('\n').slice(0, -1);
  try {
    for (const line of lines) {
      if (await settled(page) === 'ended') break;
      await passOn(page);
      await page.waitForFunction(() => {
        const controls = [document.querySelector('#answer-form label'),
          document.getElementById('answer'), ...document.querySelectorAll('#answer-buttons button')];
        return controls.every((element) => {
          const { top, bottom } = element.getBoundingClientRect();
          return top >= 0 && bottom <= innerHeight;
        });
      }, null, { polling: 100 });
      // Answered without the scrolling that a tap by the test would do.
      await page.evaluate((text) => {
        /** @type {HTMLInputElement} */ (document.getElementById('answer')).value = text;
        /** @type {HTMLFormElement} */ (document.getElementById('answer-form')).requestSubmit();
      }, line);
    }
    assert.deepStrictEqual(errors, []);
  } finally {
    await context.close();
  }
}

// On a phone the terminal is built only when the player asks for it: then
// it shows the whole dialogue so far, as the saved dialogue has it, and
// goes on with the game.
async function checkTerminalOnDemand(browser, url) {
  const { context, page, errors } = await touchPage(browser, url, DEVICES.phone);
  try {
    await answerInField(page, ['1', '2', '1', '1', '1', '2', '3']);
    assert.deepStrictEqual(await page.evaluate(() => [globalThis.threeCitiesTerminal === undefined,
      document.querySelector('.xterm') === null]), [true, true], 'no terminal built before it is shown');
    await page.tap('#view-button');
    await page.waitForSelector('.xterm-screen');
    const dialogue = () => page.evaluate(() => globalThis.threeCitiesDialogue().replace(/\n+$/, ''));
    assert.strictEqual(await terminalText(page), await dialogue());
    await answerInField(page, ['false', 'true']);
    assert.strictEqual(await terminalText(page), await dialogue());
    assert.deepStrictEqual(errors, []);
  } finally {
    await context.close();
  }
}

// The cards as a building grows: the city visited marked, its picture's
// fields one more for each level of Farms, what changed told on its card,
// and the city's line in sight above the field while the keyboard is up.
async function checkCardsGrow(browser, url) {
  const { context, page, errors } = await touchPage(browser, url, { viewport: { width: 360, height: 780 } });
  try {
    const fields = () => page.evaluate(() => document.querySelectorAll(
      '#board .city-card[data-city="1"] .field:not(.unbuilt)').length);
    await answerInField(page, ['1', '2', '2']);
    assert.strictEqual(await fields(), 1);
    await answerInField(page, ['1', '1', '2']);
    await answerInField(page, ['2']);
    const line = () => page.evaluate(() => {
      const shown = /** @type {HTMLElement} */ (document.getElementById('city-line'));
      const field = /** @type {HTMLElement} */ (document.getElementById('answer')).getBoundingClientRect();
      const box = shown.getBoundingClientRect();
      return { text: shown.hidden ? null : shown.firstElementChild?.textContent,
               above: box.bottom <= field.top && box.top >= 0 };
    });
    await page.tap('#answer');
    // The keyboard takes the lower half of the screen.
    await page.setViewportSize({ width: 360, height: 400 });
    await page.waitForTimeout(300);
    assert.deepStrictEqual(await line(), { text: 'City 1: $1,000,001 · food 20 of 200 · Farms 1 of 30',
                                           above: true });
    await page.setViewportSize({ width: 360, height: 780 });
    await answerInField(page, ['true']);
    assert.strictEqual(await fields(), 3);
    assert.deepStrictEqual(await page.evaluate(() => ({
      visited: [...document.querySelectorAll('#board .city-card[data-visited]')]
        .map((card) => /** @type {HTMLElement} */ (card).dataset.city),
      changes: document.querySelector('#board .city-card[data-city="1"] .changes')?.textContent,
      picture: document.querySelector('#board .city-card[data-city="1"] svg')?.getAttribute('aria-label'),
    })), {
      visited: ['1'],
      changes: 'Since your last turn: -$400,000, +2 Farms',
      picture: 'City 1: Castle level 1 of 3; Training Camp not built; Farms 3 of 30; forges at 1, 0, 0 of 100; ' +
        '20 soldiers.',
    });
    assert.match((await line()).text ?? '', /Farms 3 of 30$/);
    await page.tap('#city-line');
    await page.waitForTimeout(300);
    assert.ok(await page.evaluate(() => {
      const { top } = /** @type {HTMLElement} */ (document.getElementById('board')).getBoundingClientRect();
      return top >= 0 && top < innerHeight;
    }), 'the board in sight at a tap');
    assert.deepStrictEqual(errors, []);
  } finally {
    await context.close();
  }
}

// Ten players' end on a phone turned to landscape: every name in sight.
async function checkTenPlayersEnd(browser, url) {
  const { context, page, errors } = await touchPage(browser, url, { viewport: { width: 780, height: 360 } });
  try {
    await answerInField(page, ['1', '10', '1', ...Array(10).fill('4'), '']);
    await checkEnd(page, 10);
    assert.deepStrictEqual(errors, []);
  } finally {
    await context.close();
  }
}

// Answers each line in the answer field, with Enter, when the program waits.
async function answerInField(page, lines) {
  for (const line of lines) {
    await settled(page);
    await passOn(page);
    await page.fill('#answer', line);
    await page.press('#answer', 'Enter');
  }
  await settled(page);
}

// How the page fits a screen `width` wide, against the device's width:
// mobile emulation widens the layout viewport (innerWidth) along with
// content that overflows it.
function fitOf(page, width) {
  return page.evaluate((deviceWidth) => ({
    scrollWidth: document.documentElement.scrollWidth,
    visibleWidth: globalThis.visualViewport?.width ?? deviceWidth,
    scale: globalThis.visualViewport?.scale ?? 1,
    panned: globalThis.visualViewport?.pageLeft ?? 0,
    screenRight: document.querySelector('.xterm-screen')?.getBoundingClientRect().right ?? 0,
    columns: globalThis.threeCitiesTerminal?.cols ?? 0,
    fontSize: globalThis.threeCitiesTerminal?.options.fontSize ?? 0,
  }), width);
}

function assertFits(fits, width, where, terminal = true) {
  assert.ok(fits.scrollWidth <= width, `${where}: scrolls to ${fits.scrollWidth}`);
  assert.strictEqual(fits.visibleWidth, width, `${where}: zoomed to a width of ${fits.visibleWidth}`);
  assert.deepStrictEqual([fits.scale, fits.panned], [1, 0], `${where}: zoomed or panned`);
  if (!terminal) return;
  assert.ok(fits.screenRight <= width, `${where}: the terminal ends at ${fits.screenRight}`);
  assert.ok(fits.columns >= 70, `${where}: ${fits.columns} columns`);
}

// No sideways scrolling, zoom or pan once the board is filled, in the text
// view and with the terminal shown, the terminal's lines within the
// screen; then the same after the phone is turned to landscape.
async function checkWidth(browser, url, width) {
  const { context, page } = await touchPage(browser, url, { viewport: { width, height: 740 } });
  try {
    await answerInField(page, ['1', '2', '1']);
    await page.waitForSelector('#board .city-card');
    assertFits(await fitOf(page, width), width, `${width} px, the text view`, false);
    await page.tap('#view-button');
    await page.waitForSelector('.xterm-screen');
    const fits = await fitOf(page, width);
    assertFits(fits, width, `${width} px`);
    await page.setViewportSize({ width: 740, height: width });
    await page.waitForFunction(() => matchMedia('(orientation: landscape)').matches);
    assertFits(await fitOf(page, 740), 740, `${width} px turned to landscape`);
    return fits;
  } finally {
    await context.close();
  }
}

// At a purchase the field takes true, false or no alone: anything else is
// refused with a word and sends nothing; a voice's "True." buys.
async function checkPurchaseWords(browser, url) {
  const { context, page, errors } = await touchPage(browser, url, DEVICES.phone);
  try {
    await answerInField(page, ['1', '2', '1', '1', '1', '2', '3']);
    const before = await outputText(page);
    assert.ok(before.endsWith('(true/false): '), before.slice(-80));
    await page.fill('#answer', 'Yes');
    await page.press('#answer', 'Enter');
    assert.strictEqual(await page.evaluate(() =>
      /** @type {HTMLInputElement} */ (document.getElementById('answer')).validationMessage),
    'Answer true (buy), false (show again) or no (don\'t buy)');
    assert.strictEqual(await outputText(page), before, 'nothing was sent');
    await page.fill('#answer', 'True.');
    await page.press('#answer', 'Enter');
    await settled(page);
    assert.ok((await page.evaluate(() => globalThis.threeCitiesDialogue()))
      .includes('(true/false): true\n'), 'sent as true');
    assert.ok((await outputText(page)).endsWith('What operation do you want to do: '));
    assert.deepStrictEqual(errors, []);
  } finally {
    await context.close();
  }
}

// What is pasted into the field is text: Ctrl-D ends nothing, and an
// escape sequence is shown whole, with what follows it.
async function checkPastedField(browser, url) {
  const { context, page, errors } = await touchPage(browser, url, DEVICES.phone);
  try {
    await answerInField(page, ['1']);
    await answerInField(page, ['\x04', '\x1b[2J\x1b[H7']);
    assert.strictEqual(await settled(page), 'waiting', 'the game goes on');
    const dialogue = await page.evaluate(() => globalThis.threeCitiesDialogue());
    assert.ok(dialogue.includes('have: ^D\n') && dialogue.includes('^[[2J^[[H7\n'), dialogue.slice(-300));
    assert.deepStrictEqual(errors, []);
  } finally {
    await context.close();
  }
}

// After a tapped answer, the focus goes to the next question's answers:
// its buttons, or the field where it has none.
async function checkFocusAfterTap(browser, url) {
  const { context, page, cdp, errors } = await touchPage(browser, url, DEVICES.phone);
  const focused = () => page.evaluate(() => {
    const element = document.activeElement;
    return element?.closest('#answer-buttons') ? 'buttons' : element?.id ?? null;
  });
  try {
    await settled(page);
    await answer(page, cdp, '1', false);
    await settled(page);
    assert.strictEqual(await focused(), 'answer', 'the field, at a free number');
    await answerInField(page, ['2', '1']);
    await answer(page, cdp, '1', false);
    await settled(page);
    assert.strictEqual(await focused(), 'buttons', 'the buttons, at a menu');
    assert.deepStrictEqual(errors, []);
  } finally {
    await context.close();
  }
}

// Two taps 150 ms apart on End Turn end one turn only: the next player is
// left at their own turn heading, which the page names.
async function checkDoubleTap(browser, url) {
  const { context, page, errors } = await touchPage(browser, url, DEVICES.phone);
  try {
    await answerInField(page, ['1', '2', '2']);
    assert.strictEqual(await page.textContent('#turn'), 'Player 1: turn 1 of 2');
    await page.waitForSelector('#answer-buttons[data-armed="true"]');
    await page.evaluate(() => new Promise((resolve) => {
      const tap = () => /** @type {HTMLElement} */ (document.querySelector('#answer-buttons button[data-answer="4"]')).click();
      tap();
      setTimeout(() => {
        tap();
        resolve();
      }, 150);
    }));
    await settled(page);
    const output = await outputText(page);
    assert.ok(output.endsWith('Turn 1 of 2 for player 2.\n\n(1-3) Visit a city.\n(4) End Turn.\n' +
                              'What do you want to do: '), output.slice(-120));
    assert.strictEqual(await page.textContent('#turn'), 'Player 2: turn 1 of 2');
    assert.deepStrictEqual(errors, []);
  } finally {
    await context.close();
  }
}

withSiteInBrowser(site, async (browser, url) => {
  for (const [device, settings] of Object.entries(DEVICES)) {
    for (const name of TRANSCRIPTS) {
      const compared = await playByTouch(browser, url, settings, name, {
        compareBoard: name === 'two_players_buy',
        screenshot: name === 'two_players_buy'
          ? { at: 35, path: path.join(buildDir, `${device}.png`) } : null,
      });
      console.log(`${device}: ${name} played by taps and the on-screen keyboard` +
                  (compared > 0 ? `, the board agreeing with ${compared} checks` : ''));
    }
  }
  for (const viewport of [{ width: 1180, height: 820 }, { width: 844, height: 390 }]) {
    await checkInView(browser, url, viewport);
    console.log(`${viewport.width}x${viewport.height}: the question, the field and every ` +
                'answer in view at every question');
  }
  await checkReadable(browser, url);
  console.log('360 px with the keyboard up: the price readable on screen and spoken');
  await checkReadable(browser, url, true);
  console.log('360 px, the keyboard opened at the question: the price still on screen');
  await checkCardsGrow(browser, url);
  console.log('a building grows: its city\'s picture and card change, the city\'s line in sight with the keyboard');
  await checkTenPlayersEnd(browser, url);
  console.log('ten players\' end in landscape: a line and a row of bars per player, every name in sight');
  await checkDoubleTap(browser, url);
  console.log('a double tap on End Turn: one turn ended, the next player named');
  await checkPurchaseWords(browser, url);
  console.log('a purchase: "Yes" refused with a word, "True." taken as true');
  await checkPastedField(browser, url);
  console.log('the field: a pasted Ctrl-D ends nothing, an escape sequence shown whole');
  await checkFocusAfterTap(browser, url);
  console.log('after a tapped answer, the focus at the next answers');
  await checkTerminalOnDemand(browser, url);
  console.log('a phone: no terminal built until asked for, then the whole dialogue in it');
  for (const width of [320, 360, 375, 390, 412]) {
    const fits = await checkWidth(browser, url, width);
    console.log(`${width} px: no sideways scrolling, zoom or pan, also turned to landscape; ` +
                `${fits.columns} columns at ${fits.fontSize} px`);
  }
});
