// What the page's tests and benchmark share: Debian's Chromium, started
// headless by playwright-core (nothing downloads a browser), and the ways to
// read the state of the game in a page.
'use strict';
const { chromium } = require('playwright-core');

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

// The program's recorded output and exit status, once it has ended.
async function result(page) {
  await page.waitForFunction(() => globalThis.threeCities.state === 'ended',
                             null, { timeout: 20000 });
  return page.evaluate(() => ({
    output: globalThis.threeCities.output,
    exitStatus: globalThis.threeCities.exitStatus,
  }));
}

function outputText(page) {
  return page.evaluate(() => String.fromCharCode(...globalThis.threeCities.output));
}

module.exports = { CHROMIUM_ARGS, launch, settled, result, outputText };
