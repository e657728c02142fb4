// The page checked by axe-core (pinned by the lock file) in each state a
// player meets, on a phone (touch, the answer field) and on a desktop (the
// keyboard): the main menu, the resume offer, the turn menu, the city menu,
// a purchase question, the offer to send the game on and its link with the
// QR code, the pause after the last turn, and the end. Any violation fails.
// Usage: node accessibility.js BUILD_DIR
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');
const { settled, typeText, withSiteInBrowser } = require('./browsers.js');

const [buildDir] = process.argv.slice(2);
const site = path.join(buildDir, 'site');
const AXE = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

const DEVICES = {
  phone: { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true },
  desktop: { viewport: { width: 1280, height: 720 } },
};

// The lines that lead to each state, from the one before: a game of two
// players and one turn, in which player 1 buys a level of Farms.
/** @type {[string, string[] | 'send' | 'anyway'][]} */
const STATES = [
  ['turn menu', ['1', '2', '1']],
  ['city menu', ['1']],
  ['purchase question', ['1', '2', '1']],
  ['offer to send the game on', ['true', '7', '4']],
  ['link to send, with its QR code', 'send'],
  ['played here anyway', 'anyway'],
  ['pause after the last turn', ['4']],
  ['main menu again', ['']],
  ['end', ['2']],
];

const LABELS = {
  'pause after the last turn': /^The last turn is over: Continue ends the game\.$/,
  end: /^The game has ended: Play again starts a new one\.$/,
};

async function violations(page) {
  await page.evaluate(AXE);
  return page.evaluate(() => globalThis.axe.run(document).then((result) => result.violations
    .map((v) => `${v.id}: ${v.nodes.map((node) => node.target.join(' ')).join(', ')}`)));
}

async function answer(page, line, touch) {
  if (touch) {
    await page.fill('#answer', line);
    await page.press('#answer', 'Enter');
  } else {
    await typeText(page, line);
    await page.keyboard.press('Enter');
  }
  await settled(page);
}

async function checkDevice(browser, url, device) {
  const context = await browser.newContext(DEVICES[device]);
  const found = [];
  try {
    const page = await context.newPage();
    await page.goto(url);
    await settled(page);
    found.push(['main menu', await violations(page)]);
    await answer(page, '1', device === 'phone');
    await page.reload();
    await settled(page);
    await page.click('#games-button');
    await page.waitForSelector('#resume-button');
    found.push(['resume offer', await violations(page)]);
    await page.click('#resume-button');
    await settled(page);
    for (const [state, lines] of STATES) {
      if (lines === 'send') {
        await page.click('#send-button');
        await page.waitForSelector('#send-code svg');
      } else if (lines === 'anyway') {
        await page.click('#play-anyway');
        await page.click('#play-anyway');
        if (device !== 'phone') await page.evaluate(() => globalThis.threeCitiesTerminal.focus());
      } else {
        for (const line of lines) await answer(page, line, device === 'phone');
      }
      found.push([state, await violations(page)]);
      // On a desktop, whose turn it is in sight with the prompt.
      if (state === 'turn menu' && device === 'desktop') {
        const [turn, prompt, height] = await page.evaluate(() => [
          document.getElementById('turn').getBoundingClientRect().bottom,
          document.querySelector('.xterm-helper-textarea').getBoundingClientRect().bottom,
          innerHeight]);
        assert.ok(turn <= height && prompt <= height, `turn to ${turn}, prompt to ${prompt}`);
      }
      // What the field's label says where there is no question.
      if (LABELS[state] && device === 'phone') {
        assert.match(await page.textContent('#answer-form label'), LABELS[state], state);
      }
    }
  } finally {
    await context.close();
  }
  return found;
}

withSiteInBrowser(site, async (browser, url) => {
  let failed = 0;
  for (const device of Object.keys(DEVICES)) {
    for (const [state, problems] of await checkDevice(browser, url, device)) {
      if (problems.length > 0) {
        failed++;
        console.log(`FAILED ${device}, ${state}: ${problems.join('; ')}`);
      }
    }
  }
  assert.strictEqual(failed, 0, 'axe-core found violations');
  console.log(`axe-core: no violation in ${1 + 1 + STATES.length} states, on a phone and a desktop`);
});
