// The page's weight and how fast it starts: node bench.js BUILD_DIR
// - each file that a visit loads, raw and gzipped (-9), and the whole page;
// - the time from navigation to the first prompt on screen in headless
//   Chromium, each load in a fresh browser context (an empty cache), the
//   median of 9, served over http and as one file from disk.
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { pathToFileURL } = require('url');
const { serve } = require('./serve.js');
const { launch } = require('./test/chromium.js');

const site = path.join(process.argv[2], 'site');
const PAGE_FILES = ['index.html', 'page.css', 'xterm.css', 'xterm.mjs',
  'terminal.js', 'session.mjs', 'lineDiscipline.mjs', 'terminalWriter.mjs',
  'terminalFit.mjs', 'question.mjs', 'answers.mjs', 'board.mjs',
  'three-cities.js', 'three-cities.wasm'];
const LOADS = 9;

function sizes() {
  let raw = 0;
  let gzipped = 0;
  const rows = [];
  for (const name of PAGE_FILES) {
    const data = fs.readFileSync(path.join(site, name));
    const packed = zlib.gzipSync(data, { level: 9 }).length;
    raw += data.length;
    gzipped += packed;
    rows.push([name, data.length, packed]);
  }
  rows.push(['whole page', raw, gzipped]);
  const single = fs.readFileSync(path.join(site, 'three-cities.html'));
  rows.push(['three-cities.html (one file)', single.length,
             zlib.gzipSync(single, { level: 9 }).length]);
  console.log('| file | bytes | gzipped |\n|---|---:|---:|');
  for (const [name, r, g] of rows) {
    console.log(`| ${name} | ${r.toLocaleString('en')} | ${g.toLocaleString('en')} |`);
  }
}

// Milliseconds from navigation until the first prompt has been drawn: the
// first frame after the program waits for its first answer.
async function firstPrompt(browser, url) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => globalThis.threeCities?.state === 'waiting',
                             null, { polling: 'raf' });
  const ms = await page.evaluate(() => performance.now());
  await context.close();
  return ms;
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

async function main() {
  sizes();
  const server = await serve(site);
  const browser = await launch();
  const targets = {
    'served over http': `http://127.0.0.1:${server.address().port}/`,
    'one file from disk': pathToFileURL(path.resolve(site, 'three-cities.html')).href,
  };
  console.log(`\n| page | first prompt, median of ${LOADS} | fastest | slowest |\n|---|---:|---:|---:|`);
  for (const [name, url] of Object.entries(targets)) {
    const times = [];
    for (let i = 0; i < LOADS; i++) times.push(await firstPrompt(browser, url));
    console.log(`| ${name} | ${median(times).toFixed(0)} ms | ` +
                `${Math.min(...times).toFixed(0)} ms | ${Math.max(...times).toFixed(0)} ms |`);
  }
  await browser.close();
  server.close();
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
