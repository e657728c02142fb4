// Every transcript played apart, in headless Chromium: its answers are
// typed into a page, and whenever the page offers to send the game on, the
// link is opened in a fresh browser profile, which types on from there, as
// players on their own devices would. The last page's output must equal the
// transcript's, byte for byte. Reports the games and links played, and the
// time they took: node bench-links.js BUILD_DIR TRANSCRIPTS_DIR
'use strict';
const fs = require('fs');
const path = require('path');
const { launch, open, settled, result, typeText } = require('../test/browsers.js');
const { serve } = require('./serve.js');

const [buildDir, transcripts] = process.argv.slice(2);

// Whether the page offers to send the game on and has not yet been asked to.
const offered = (page) => page.evaluate(() => {
  const shown = (id) => !document.getElementById(id)?.hidden;
  return shown('send') && shown('send-button') && !shown('send-details');
});

// Sends the game on from `page`; resolves to the link.
async function sendOn(page) {
  await page.click('#send-button');
  await page.waitForFunction(() => document.querySelector('#send-status')?.textContent !== '');
  return page.evaluate(() => /** @type {HTMLInputElement} */ (
    document.querySelector('#send-link')).value);
}

// Opens `link` in a fresh profile, with the output recorded; resolves to
// the profile and its page once the link's player is asked.
async function openApart(browser, link) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(link.replace('#', '?record#'));
  await page.waitForFunction(() => globalThis.threeCities?.state === 'waiting' &&
    /came by link/.test(document.getElementById('notice')?.textContent ?? ''), null, { timeout: 60000 });
  return { context, page };
}

// Plays transcript `name` apart; resolves to the links it took, or throws
// when the output differs.
async function playApart(browser, url, name) {
  const input = fs.readFileSync(path.join(transcripts, `${name}.in`), 'latin1');
  const expected = fs.readFileSync(path.join(transcripts, `${name}.out`));
  let context = await browser.newContext();
  let { page } = await open(context, url);
  let links = 0;
  const lines = input.split('\n');
  const last = lines.pop();
  for (const line of lines) {
    if (await settled(page) === 'ended') break;
    if (await offered(page)) {
      const link = await sendOn(page);
      await context.close();
      ({ context, page } = await openApart(browser, link));
      links++;
    }
    await typeText(page, line);
    await page.keyboard.press('Enter');
  }
  if (await settled(page) !== 'ended') {
    if (last !== '') {
      await typeText(page, last);
      await page.keyboard.press('Control+D');
    }
    if (await settled(page) !== 'ended') await page.keyboard.press('Control+D');
  }
  const { output } = await result(page);
  await context.close();
  if (!Buffer.from(output).equals(expected)) throw new Error(`${name}: the output differs`);
  return links;
}

async function main() {
  const server = await serve(path.join(buildDir, 'site'));
  const browser = await launch();
  const url = `http://127.0.0.1:${server.address().port}/`;
  const names = fs.readdirSync(transcripts).filter((file) => file.endsWith('.in'))
    .map((file) => file.slice(0, -3));
  const started = Date.now();
  let links = 0;
  for (const name of names) links += await playApart(browser, url, name);
  const seconds = (Date.now() - started) / 1000;
  await browser.close();
  server.close();
  console.log(`\nEvery transcript played apart: ${names.length} games, ${links} links, each ` +
              `opened in a fresh profile; every output byte for byte; ${seconds.toFixed(0)} s.`);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
