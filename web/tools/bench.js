// The page's weight and how fast it starts: node bench.js BUILD_DIR
// - each file that a visit loads, raw and gzipped (-9), and the whole page;
// - the time from navigation to the first prompt on screen in headless
//   Chromium, each load in a fresh browser context (an empty cache), the
//   median of 9, served over http and as one file from disk;
// - the same for a second visit, served by the service worker;
// - the time to resume a game of 1,000 answers, from the choice to the
//   program waiting for the next one, and the longest task while a game of
//   60,000 answers resumes;
// - large pastes: how long the page takes to play them through, and the
//   longest task while it does;
// - on an emulated phone, also with the CPU slowed 4x, the first question
//   on screen and a tap to the next question drawn;
// - on a 360-pixel phone with the CPU slowed 4x, the first question drawn on
//   a fresh visit, a second visit and from a link, and the main thread's
//   busy time to it as a ratio to a bare page that runs the program alone
//   into a <pre>, measured in the same run;
// - a game link's length after about 100 and 1,000 answers, and the time
//   from opening a link of 1,000 answers to its player's question drawn, in
//   a browser that has visited the page and in a fresh one;
// - whether a return to the page finds the program compiled, in the same
//   browser and after the browser is started again.
// Each figure is reported against its budget.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { pathToFileURL } = require('url');
const { serve } = require('./serve.js');
const { SITE_MODULES } = require('./build-site.js');
const { launch, launchWithProfile, linkFor, paste } = require('../test/browsers.js');

const site = path.join(process.argv[2], 'site');
const PAGE_FILES = ['index.html', 'page.css', 'xterm.css', 'page.mjs', ...SITE_MODULES,
  'three-cities.js', 'three-cities.wasm', 'manifest.webmanifest', 'icon.svg', 'sw.js'];
const LOADS = 9;

const KB = 1000;
const BUDGETS = {
  page: 250 * KB,
  firstPrompt: 1500,
  laterVisit: 500,
  resume: 1000,
  // The longest task while a game of any length resumes.
  resumeTask: 50,
  // On a phone at full speed (times the slowing of the CPU when slowed): the
  // first question on screen, and a tap to the next question drawn.
  phoneFirst: 1500,
  phoneTap: 100,
  // On a 360-pixel phone slowed 4x: the first question drawn, and the main
  // thread's busy time to it against the bare program's.
  slowPhoneFirst: 1500,
  slowPhoneBusy: 1.5,
  // Large pastes: the longest task while the page plays one through, and the
  // seconds until it is back at a question (or has ended).
  longestTask: 100,
  millionAnswers: 15,
  longLine: 5,
  endBeforePaste: 1,
  // A game link: its fragment's most characters, and the milliseconds from
  // opening one of 1,000 answers to its player's question drawn, in a
  // browser that has visited the page (a fresh one gets the first prompt's
  // budget besides).
  linkLength: 65536,
  linkOpen: 1000,
};

// 'meets' or 'OVER', as `figure` stands against `budget`.
const verdict = (figure, budget) => (figure <= budget ? 'meets' : 'OVER');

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
  console.log('| file | bytes | gzipped | budget |\n|---|---:|---:|---|');
  // The budget holds for the whole page and the one-file page, the last rows.
  for (const [i, [name, r, g]] of rows.entries()) {
    const budget = i < PAGE_FILES.length
      ? '' : `${BUDGETS.page.toLocaleString('en')}: ${verdict(g, BUDGETS.page)}`;
    console.log(`| ${name} | ${r.toLocaleString('en')} | ${g.toLocaleString('en')} | ${budget} |`);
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

// A game of two players in progress after `answers` answers: each turn,
// each player visits city 1, checks its money, leaves it and ends the turn.
const ANSWERS = 1000;
const MANY_ANSWERS = 60000;
function journalOfAnswers(answers) {
  const lines = ['1\n', '2\n', '999\n'];
  while (lines.length < answers) lines.push('1\n', '4\n', '7\n', '4\n');
  return lines.slice(0, answers);
}

// Resumes a game of `answers` answers: the milliseconds from the choice
// until the program waits for the next one, and the longest task meanwhile.
async function resumeTime(browser, url, build, answers) {
  const context = await browser.newContext();
  await context.addInitScript(watchLongTasks);
  const page = await context.newPage();
  await page.goto(url);
  // As the journal keeps a game: an index, and the lines in chunks.
  const lines = journalOfAnswers(answers);
  const chunks = [];
  for (let i = 0; i < lines.length; i += 2000) chunks.push(JSON.stringify(lines.slice(i, i + 2000)));
  await page.evaluate(([index, parts]) => {
    localStorage.setItem('three-cities-game-00000000000000be', index);
    parts.forEach((part, i) => localStorage.setItem(`three-cities-game-00000000000000be-${i}`, part));
  }, [JSON.stringify({ build, chunks: chunks.length }), chunks]);
  await page.reload();
  await page.waitForSelector('#resume-button', { state: 'visible' });
  const start = await page.evaluate(() => {
    const now = performance.now();
    /** @type {HTMLElement} */ (document.getElementById('resume-button')).click();
    return now;
  });
  const ms = (await promptDrawn(page)) - start;
  const longest = await page.evaluate((from) => Math.max(0, ...globalThis.longTasks
    .filter(([begun]) => begun >= from).map(([, duration]) => duration)), start);
  await context.close();
  return { ms, longest };
}

function row(name, times, budget) {
  const middle = median(times);
  console.log(`| ${name} | ${middle.toFixed(0)} ms | ` +
              `${Math.min(...times).toFixed(0)} ms | ${Math.max(...times).toFixed(0)} ms | ` +
              `${budget} ms: ${verdict(middle, budget)} |`);
}

// On an emulated phone (touch), at full speed and with the CPU slowed 4x:
// the first question on screen from navigation, and a tap on an answer
// until the next question is drawn (median of LOADS each).
const PHONE = { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true };
async function phoneTimes(browser, url) {
  console.log(`\n| phone, CPU | first question, median of ${LOADS} | budget | ` +
              'a tap to the next question | budget |\n|---|---:|---|---:|---|');
  for (const rate of [1, 4]) {
    const firsts = [];
    const taps = [];
    for (let i = 0; i < LOADS; i++) {
      const context = await browser.newContext(PHONE);
      const page = await context.newPage();
      const cdp = await context.newCDPSession(page);
      await cdp.send('Emulation.setCPUThrottlingRate', { rate });
      await page.goto(url);
      firsts.push(await promptDrawn(page));
      await page.waitForSelector('#answer-buttons[data-armed="true"]');
      const tapped = await page.evaluate(() => {
        const now = performance.now();
        /** @type {HTMLElement} */ (document.querySelector('#answer-buttons button[data-answer="1"]')).click();
        return now;
      });
      taps.push((await promptDrawn(page)) - tapped);
      await context.close();
    }
    const [first, tap] = [median(firsts), median(taps)];
    const [firstBudget, tapBudget] = [rate * BUDGETS.phoneFirst, rate * BUDGETS.phoneTap];
    console.log(`| ${rate === 1 ? 'full speed' : `slowed ${rate}x`} | ${first.toFixed(0)} ms | ` +
                `${firstBudget} ms: ${verdict(first, firstBudget)} | ${tap.toFixed(0)} ms | ` +
                `${tapBudget} ms: ${verdict(tap, tapBudget)} |`);
  }
}

// Keeps the browser's reports of tasks over 50 ms, as [start, duration].
function watchLongTasks() {
  globalThis.longTasks = [];
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) {
      globalThis.longTasks.push([entry.startTime, entry.duration]);
    }
  }).observe({ type: 'longtask', buffered: true });
}

// Pastes `text` and waits for the session to reach `state`; returns the
// seconds that took and the longest task since the paste, in milliseconds.
async function timedPaste(page, text, state) {
  const started = Date.now();
  const pasted = await paste(page, text);
  await page.waitForFunction((wanted) => globalThis.threeCities.state === wanted,
                             state, { timeout: 600000, polling: 100 });
  const seconds = (Date.now() - started) / 1000;
  const longest = await page.evaluate((from) => Math.max(0, ...globalThis.longTasks
    .filter(([start]) => start >= from).map(([, duration]) => duration)), pasted);
  return { seconds, longest };
}

// At the main menu: a million answers "3" (2 MB), one line of 16 MB, a line
// of 1 MB of combining marks, 250,000 short lines that are not numbers,
// then "2" before a million lines more, which ends the program.
async function largePastes(browser, url) {
  const context = await browser.newContext({ viewport: { width: 1000, height: 760 } });
  await context.addInitScript(watchLongTasks);
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => globalThis.threeCities?.state === 'waiting');
  /** @type {[string, { seconds: number, longest: number }, number][]} */
  const rows = [
    ['2 MB of answers at the main menu', await timedPaste(page, '3\n'.repeat(1 << 20), 'waiting'),
     BUDGETS.millionAnswers],
    ['one line of 16 MB', await timedPaste(page, 'x'.repeat(16 << 20) + '\n', 'waiting'),
     BUDGETS.longLine],
    ['1 MB of combining marks on one line',
     await timedPaste(page, 'e' + '\u0301'.repeat(1 << 19) + '\n', 'waiting'), BUDGETS.longLine],
    ['250,000 lines of a letter and its accent',
     await timedPaste(page, 'e\u0301\n'.repeat(250000), 'waiting'), BUDGETS.millionAnswers],
    ['"2" before 1 MB of lines', await timedPaste(page, '2\n' + '3\n'.repeat(1 << 19), 'ended'),
     BUDGETS.endBeforePaste],
  ];
  await context.close();
  // The browser reports only tasks over 50 ms.
  console.log('\n| paste | until back (or ended) | budget | longest task over 50 ms | budget |\n' +
              '|---|---:|---|---:|---|');
  for (const [name, { seconds, longest }, budget] of rows) {
    console.log(`| ${name} | ${seconds.toFixed(2)} s | ${budget} s: ${verdict(seconds, budget)} | ` +
                `${longest === 0 ? 'none' : `${longest.toFixed(0)} ms`} | ` +
                `${BUDGETS.longestTask} ms: ${verdict(longest, BUDGETS.longestTask)} |`);
  }
}

// The answers of a two-player game that stands at the start of a turn after
// at least `answers` answers: in each turn the player visits a city, looks
// at its money, a building or a kind of soldier once or twice, leaves it and
// ends the turn, each choice drawn from a fixed sequence of pseudo-random
// numbers. Returns the lines and the turn [X, Y, Z].
function answersToTurn(answers) {
  let seed = 12345;
  const draw = (n) => {
    seed ^= seed << 13;
    seed ^= seed >>> 17;
    seed ^= seed << 5;
    return (seed >>> 0) % n;
  };
  const lines = ['1', '2', '999'];
  let turns = 0;
  while (lines.length < answers) {
    lines.push(String(1 + draw(3)));
    for (let looks = 1 + draw(2); looks > 0; looks--) {
      const look = 4 + draw(3);
      lines.push(String(look));
      if (look !== 4) lines.push(String(draw(6)));
    }
    lines.push('7', '4');
    turns++;
  }
  return {
    lines: lines.map((line) => `${line}\n`),
    turn: [Math.floor(turns / 2) + 1, 999, (turns % 2) + 1],
  };
}

// The link to the page at `url` of game `id` with `game`'s lines and turn,
// for the build that `maker`, a page of the site, plays.
function linkMadeIn(maker, url, id, game) {
  return linkFor(maker, url, { id, ...game });
}

// The link of each game, and the time to open the one of 1,000 answers in a
// fresh context (an empty cache), the median of LOADS.
async function linkFigures(browser, url) {
  const maker = await (await browser.newContext()).newPage();
  await maker.goto(url);
  const links = {};
  const counts = {};
  for (const answers of [100, 1000]) {
    const played = answersToTurn(answers);
    links[answers] = await linkMadeIn(maker, url, '00000000000000b1', played);
    counts[answers] = played.lines.length;
  }
  await maker.context().close();
  console.log('\n| game link | characters after "#" | budget |\n|---|---:|---|');
  for (const [answers, link] of Object.entries(links)) {
    const length = link.length - link.indexOf('#') - 1;
    console.log(`| ${counts[answers]} answers | ${length.toLocaleString('en')} | ` +
                `${BUDGETS.linkLength.toLocaleString('en')}: ${verdict(length, BUDGETS.linkLength)} |`);
  }
  console.log(`\n| opening a link of ${counts[1000]} answers | to its player's question, median of ${LOADS} | ` +
              'fastest | slowest | budget |\n|---|---:|---:|---:|---|');
  for (const visited of [true, false]) {
    const times = [];
    for (let i = 0; i < LOADS; i++) times.push(await openLink(browser, url, links[1000], visited));
    row(visited ? 'in a browser that has visited the page' : 'in a fresh browser (an empty cache)',
        times, visited ? BUDGETS.linkOpen : BUDGETS.firstPrompt + BUDGETS.linkOpen);
  }
}

// Milliseconds from navigation to `link` until its player's question is
// drawn, in a fresh context; one that has `visited` the page first, so
// that the service worker serves it, as it does for a returning player.
async function openLink(browser, url, link, visited) {
  const context = await browser.newContext();
  const page = await context.newPage();
  if (visited) {
    await page.goto(url);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    // Away first: from the page itself the link would open without a load.
    await page.goto('about:blank');
  }
  await page.goto(link);
  const ms = await promptDrawn(page);
  const opened = await page.textContent('#notice');
  if (!opened.includes('came by link')) throw new Error(`the link did not open: ${opened}`);
  await context.close();
  return ms;
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// The bare program in a page of its own: its output into a <pre>, and the
// time it first waits for input, in a folder beside the site, served apart.
function barePage() {
  const dir = path.join(process.argv[2], 'bench-bare');
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(dir);
  for (const file of ['three-cities.js', 'three-cities.wasm']) {
    fs.copyFileSync(path.join(site, file), path.join(dir, file));
  }
  fs.writeFileSync(path.join(dir, 'index.html'), '<!DOCTYPE html><meta name="viewport" ' +
    'content="width=device-width"><pre id="out"></pre><script src="three-cities.js"></script>' +
    '<script src="bare.js"></script>');
  fs.writeFileSync(path.join(dir, 'bare.js'), `
    const out = document.getElementById('out');
    const decoder = new TextDecoder();
    createThreeCities({
      writeOutput: (bytes) => { out.textContent += decoder.decode(bytes, { stream: true }); },
      takeInput: () => null,
      waitForInput: () => { globalThis.bareWaiting = true; },
      onExit: () => {},
    });`);
  return dir;
}

// The main thread's busy time so far, in milliseconds (CDP's TaskDuration).
async function busyMs(cdp) {
  const { metrics } = await cdp.send('Performance.getMetrics');
  return 1000 * metrics.find((/** @type {{ name: string }} */ metric) => metric.name === 'TaskDuration').value;
}

const SLOW_PHONE = { viewport: { width: 360, height: 780 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// One visit to `url` in a new page of `context`, its CPU slowed 4x: the
// milliseconds from navigation until the first question is drawn (or, for
// the bare page, until the program first waits and that is drawn), and the
// main thread's busy time to then.
async function slowVisit(context, url, bare = false) {
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  await cdp.send('Performance.enable');
  await page.goto(url);
  await page.waitForFunction(bare ? () => globalThis.bareWaiting === true
    : () => globalThis.threeCities?.state === 'waiting', null, { polling: 'raf', timeout: 60000 });
  const ms = await page.evaluate(() => performance.now());
  const busy = await busyMs(cdp);
  return { ms, busy, page };
}

// The slow phone: a fresh visit, a second visit served by the service
// worker, a fresh visit by a link of 100 answers, and the bare program
// fresh and again; the median of three of each, in turns.
async function slowPhone(browser, url, bareUrl) {
  const maker = await (await browser.newContext()).newPage();
  await maker.goto(url);
  const link = await linkMadeIn(maker, url, '00000000000000b2', answersToTurn(100));
  await maker.context().close();
  const figures = { fresh: [], second: [], link: [], bare: [], bareAgain: [] };
  for (let i = 0; i < 3; i++) {
    let context = await browser.newContext(SLOW_PHONE);
    const first = await slowVisit(context, url);
    figures.fresh.push(first);
    await first.page.waitForFunction(() => navigator.serviceWorker.controller !== null, null,
                                     { timeout: 60000 });
    await first.page.close();
    figures.second.push(await slowVisit(context, url));
    await context.close();
    context = await browser.newContext(SLOW_PHONE);
    figures.link.push(await slowVisit(context, link));
    await context.close();
    context = await browser.newContext(SLOW_PHONE);
    figures.bare.push(await slowVisit(context, bareUrl, true));
    figures.bareAgain.push(await slowVisit(context, bareUrl, true));
    await context.close();
  }
  const bare = median(figures.bare.map(({ busy }) => busy));
  const bareAgain = median(figures.bareAgain.map(({ busy }) => busy));
  console.log('\n| 360-px phone, CPU slowed 4x, median of 3 | first question drawn | budget | ' +
              'main-thread busy time | to the bare program\'s | budget |\n|---|---:|---|---:|---:|---|');
  for (const [name, visits, yardstick] of [['fresh visit', figures.fresh, bare],
    ['second visit, from the service worker', figures.second, bareAgain],
    ['a link of 100 answers, fresh', figures.link, bare]]) {
    const ms = median(visits.map((visit) => visit.ms));
    const busy = median(visits.map((visit) => visit.busy));
    const ratio = busy / yardstick;
    console.log(`| ${name} | ${ms.toFixed(0)} ms | ${BUDGETS.slowPhoneFirst} ms: ` +
                `${verdict(ms, BUDGETS.slowPhoneFirst)} | ${busy.toFixed(0)} ms | ${ratio.toFixed(2)}x | ` +
                `${BUDGETS.slowPhoneBusy}x: ${verdict(ratio, BUDGETS.slowPhoneBusy)} |`);
  }
  console.log(`| the bare program, fresh / again | ${median(figures.bare.map((v) => v.ms)).toFixed(0)} / ` +
              `${median(figures.bareAgain.map((v) => v.ms)).toFixed(0)} ms | | ` +
              `${bare.toFixed(0)} / ${bareAgain.toFixed(0)} ms | 1.00x | |`);
}

// Where a visit to the page, made by `go`, took the compiled program from,
// as V8's trace events of the visit to its first question tell.
async function programSource(page, go) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Tracing.start', { categories: 'v8.wasm', transferMode: 'ReturnAsStream' });
  await go();
  await promptDrawn(page);
  const complete = new Promise((resolve) => { cdp.once('Tracing.tracingComplete', resolve); });
  await cdp.send('Tracing.end');
  const { stream } = /** @type {{ stream: string }} */ (await complete);
  let trace = '';
  for (let chunk = { data: '', eof: false }; !chunk.eof;) {
    chunk = await cdp.send('IO.read', { handle: stream });
    trace += chunk.data;
  }
  await cdp.detach();
  const names = new Set(JSON.parse(trace).traceEvents.map((/** @type {{ name: string }} */ event) => event.name));
  if (names.has('wasm.Deserialize')) return 'from the disk cache';
  if (names.has('wasm.GetNativeModuleFromCache')) return 'from memory';
  return 'compiled anew';
}

// Whether a return to the page finds the program compiled: a second visit
// in the same browser, and one after the browser is closed and started
// again with the same profile. V8 keeps a compiled module in memory while
// the browser runs; it writes one to its disk cache only once enough of it
// has been optimized, so a game is played first until its busiest code is.
// The same is done with V8's thresholds for that lowered, which tells
// whether the page meets the browser's other conditions (a streamed
// compilation of a response the browser can cache).
async function compiledOnReturn(url) {
  const rows = [];
  /** @type {[string, string[]][]} */
  const browsers = [['as it comes', []], ["V8's thresholds for writing its cache lowered",
    ['--js-flags=--wasm-caching-threshold=1 --wasm-caching-hard-threshold=1']]];
  for (const [name, flags] of browsers) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'three-cities-bench-'));
    const open = () => launchWithProfile(profile, flags);
    try {
      let context = await open();
      let page = context.pages()[0] ?? await context.newPage();
      await page.goto(url);
      await promptDrawn(page);
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
      const again = await programSource(page, () => page.reload());
      await paste(page, '3\n'.repeat(1 << 18));
      await page.waitForFunction(() => globalThis.threeCities?.state === 'waiting', null,
                                 { timeout: 600000, polling: 100 });
      // V8 writes its cache a moment after the code is optimized.
      await page.waitForTimeout(3000);
      // So that the page starts anew rather than offer the game kept.
      await page.evaluate(() => localStorage.clear());
      await context.close();
      context = await open();
      page = context.pages()[0] ?? await context.newPage();
      const restarted = await programSource(page, () => page.goto(url));
      await context.close();
      rows.push([name, again, restarted]);
    } finally {
      fs.rmSync(profile, { recursive: true, force: true });
    }
  }
  console.log('\n| the compiled program, V8 | a second visit | after the browser is started again |\n' +
              '|---|---|---|');
  for (const [name, again, restarted] of rows) console.log(`| ${name} | ${again} | ${restarted} |`);
}

async function main() {
  sizes();
  const server = await serve(site);
  const browser = await launch();
  const targets = {
    'served over http': `http://127.0.0.1:${server.address().port}/`,
    'one file from disk': pathToFileURL(path.resolve(site, 'three-cities.html')).href,
  };
  console.log(`\n| page | first prompt, median of ${LOADS} | fastest | slowest | budget |\n` +
              '|---|---:|---:|---:|---|');
  for (const [name, url] of Object.entries(targets)) {
    const times = [];
    for (let i = 0; i < LOADS; i++) times.push(await firstPrompt(browser, url));
    row(name, times, BUDGETS.firstPrompt);
  }
  const served = targets['served over http'];
  row('a later visit, from the service worker', await laterVisits(browser, served),
      BUDGETS.laterVisit);
  const build = /** @type {RegExpMatchArray} */ (
    fs.readFileSync(path.join(site, 'build.mjs'), 'utf8').match(/'(\w+)'/))[1];
  const resumes = [];
  for (let i = 0; i < LOADS; i++) resumes.push((await resumeTime(browser, served, build, ANSWERS)).ms);
  row(`resuming ${ANSWERS} answers, from the choice to the next question`, resumes,
      BUDGETS.resume);
  const many = await resumeTime(browser, served, build, MANY_ANSWERS);
  console.log(`\nResuming ${MANY_ANSWERS.toLocaleString('en')} answers: ${(many.ms / 1000).toFixed(2)} s; ` +
              `longest task ${many.longest === 0 ? 'none over 50 ms' : `${many.longest.toFixed(0)} ms`} ` +
              `(budget ${BUDGETS.resumeTask} ms: ${verdict(many.longest, BUDGETS.resumeTask)})`);
  await largePastes(browser, served);
  await phoneTimes(browser, served);
  const bareServer = await serve(barePage());
  await slowPhone(browser, served, `http://127.0.0.1:${bareServer.address().port}/`);
  bareServer.close();
  await linkFigures(browser, served);
  await compiledOnReturn(served);
  await browser.close();
  server.close();
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
