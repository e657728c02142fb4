// The page's weight and how fast it starts: node bench.js BUILD_DIR
// - each file that a visit loads, raw and gzipped (-9), and the whole page;
// - the time from navigation to the first prompt on screen in headless
//   Chromium, each load in a fresh browser context (an empty cache), the
//   median of 9, served over http and as one file from disk;
// - the same for a second visit, served by the service worker;
// - the time to resume a game of 1,000 answers, from the choice to the
//   program waiting for the next one.
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { pathToFileURL } = require('url');
const { serve } = require('./serve.js');
const { launch } = require('./test/chromium.js');

const site = path.join(process.argv[2], 'site');
const PAGE_FILES = ['index.html', 'page.css', 'xterm.css', 'xterm.mjs',
  'terminal.js', 'session.mjs', 'byteBuffer.mjs', 'lineDiscipline.mjs', 'terminalWriter.mjs',
  'terminalFit.mjs', 'question.mjs', 'answers.mjs', 'board.mjs', 'journal.mjs',
  'dialogue.mjs', 'build.mjs', 'three-cities.js', 'three-cities.wasm',
  'manifest.webmanifest', 'icon.svg', 'sw.js'];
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
async function promptDrawn(page) {
  await page.waitForFunction(() => globalThis.threeCities?.state === 'waiting',
                             null, { polling: 'raf' });
  return page.evaluate(() => performance.now());
}

async function firstPrompt(browser, url) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(url);
  const ms = await promptDrawn(page);
  await context.close();
  return ms;
}

// The first prompt of LOADS visits after a first one, all served by the
// service worker that the first visit installed.
async function laterVisits(browser, url) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  const times = [];
  for (let i = 0; i < LOADS; i++) {
    const response = await page.reload();
    if (!response.fromServiceWorker()) throw new Error('a later visit missed the service worker');
    times.push(await promptDrawn(page));
  }
  await context.close();
  return times;
}

// A game of two players in progress after ANSWERS answers: each turn, each
// player visits city 1, checks its money, leaves it and ends the turn.
const ANSWERS = 1000;
function journalOfAnswers() {
  const lines = ['1\n', '2\n', '999\n'];
  while (lines.length < ANSWERS) lines.push('1\n', '4\n', '7\n', '4\n');
  return lines.slice(0, ANSWERS);
}

// Milliseconds from choosing to resume a game of ANSWERS answers until the
// program waits for the next one.
async function resumeTime(browser, url, build) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(url);
  // As the journal keeps it: an index, and the lines in one chunk.
  await page.evaluate(([index, lines]) => {
    localStorage.setItem('three-cities-journal', index);
    localStorage.setItem('three-cities-journal-0', lines);
  }, [JSON.stringify({ build, chunks: 1 }), JSON.stringify(journalOfAnswers())]);
  await page.reload();
  await page.waitForSelector('#resume-button', { state: 'visible' });
  const start = await page.evaluate(() => {
    const now = performance.now();
    document.getElementById('resume-button').click();
    return now;
  });
  const ms = (await promptDrawn(page)) - start;
  await context.close();
  return ms;
}

function row(name, times) {
  console.log(`| ${name} | ${median(times).toFixed(0)} ms | ` +
              `${Math.min(...times).toFixed(0)} ms | ${Math.max(...times).toFixed(0)} ms |`);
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
    row(name, times);
  }
  const served = targets['served over http'];
  row('a later visit, from the service worker', await laterVisits(browser, served));
  const build = fs.readFileSync(path.join(site, 'build.mjs'), 'utf8').match(/'(\w+)'/)[1];
  const resumes = [];
  for (let i = 0; i < LOADS; i++) resumes.push(await resumeTime(browser, served, build));
  row(`resuming ${ANSWERS} answers, from the choice to the next question`, resumes);
  await browser.close();
  server.close();
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
