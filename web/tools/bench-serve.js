// The site's server under clients that would hold it, beside a plain Node
// server that streams the file asked for and checks nothing:
// node bench-serve.js BUILD_DIR
// - one connection that sends 5 MB, then 50 MB, of small requests and reads
//   nothing: each server's peak memory, and the longest that another client
//   waits meanwhile;
// - 256 clients that read the program at 2 KB/s: how long a newcomer waits.
// Each figure is reported against its budget: at most 1.5 times the plain
// server's memory, and other clients served within a second.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const http = require('http');
const net = require('net');
const path = require('path');

const site = path.resolve(process.argv[2], 'site');
const BUDGETS = { memory: 1.5, wait: 1000 };
const REQUEST = 'GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n';

// The plain server, as a script for `node -e`: the file asked for, streamed.
const PLAIN = `
const fs = require('fs'), http = require('http'), path = require('path');
const [site] = process.argv.slice(1);
http.createServer((request, response) => {
  const file = path.join(site, new URL(request.url, 'http://x').pathname, '/'.endsWith(request.url) ? 'index.html' : '');
  fs.createReadStream(file).on('error', () => response.writeHead(404).end()).pipe(response);
}).listen(0, '127.0.0.1', function () { console.log('port ' + this.address().port); });
`;

// Starts a server in a process of its own; resolves to the process and its
// port.
function start(kind) {
  const args = kind === 'plain'
    ? ['-e', PLAIN, site]
    : [path.join(__dirname, 'serve.js'), site];
  const child = spawn(process.execPath, args, { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    child.stdout.once('data', (data) => {
      const port = Number(String(data).match(/(?:port |:)(\d+)/)[1]);
      resolve({ child, port });
    });
    child.once('error', reject);
  });
}

// The process's peak memory so far, in MB.
function peakMemory(child) {
  const status = fs.readFileSync(`/proc/${child.pid}/status`, 'utf8');
  return Number(status.match(/VmHWM:\s+(\d+)/)[1]) / 1024;
}

// Milliseconds until a request for the page is answered whole; Infinity
// when it is not within `patience` milliseconds.
function served(port, patience = 10000) {
  const started = Date.now();
  return new Promise((resolve) => {
    const request = http.get({ host: '127.0.0.1', port, path: '/', agent: false }, (response) => {
      response.resume();
      response.on('end', () => resolve(Date.now() - started));
    });
    request.setTimeout(patience, () => {
      request.destroy();
      resolve(Infinity);
    });
    request.on('error', () => resolve(Infinity));
  });
}

const wait = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// One connection sends `megabytes` of requests and reads nothing, for
// `seconds`; meanwhile another client asks for the page every 200 ms.
// Returns the server's peak memory and the longest wait.
async function flood(kind, megabytes, seconds = 5) {
  const { child, port } = await start(kind);
  const requests = REQUEST.repeat(Math.ceil((megabytes * 1e6) / REQUEST.length));
  const greedy = net.connect(port, '127.0.0.1', () => {
    greedy.pause();
    greedy.write(requests);
  });
  greedy.on('error', () => {});
  let longest = 0;
  const until = Date.now() + seconds * 1000;
  while (Date.now() < until) {
    longest = Math.max(longest, await served(port));
    await wait(200);
  }
  const memory = peakMemory(child);
  greedy.destroy();
  child.kill();
  return { memory, longest };
}

// `count` clients ask for the program and read it at 2 KB/s; after five
// seconds, the time a newcomer waits for the page.
async function slowReaders(kind, count = 256) {
  const { child, port } = await start(kind);
  const readers = [];
  for (let i = 0; i < count; i++) {
    const socket = net.connect(port, '127.0.0.1', () => {
      socket.write('GET /three-cities.wasm HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n');
    });
    socket.on('error', () => {});
    socket.pause();
    readers.push(socket);
  }
  const reading = setInterval(() => {
    for (const socket of readers) socket.read(Math.min(2048, socket.readableLength) || undefined);
  }, 1000);
  await wait(5000);
  const waited = await served(port, 70000);
  clearInterval(reading);
  for (const socket of readers) socket.destroy();
  child.kill();
  return waited;
}

const milliseconds = (ms) => (ms === Infinity ? 'not served' : `${ms} ms`);
const verdict = (figure, budget) => (figure <= budget ? 'meets' : 'OVER');

async function main() {
  console.log('| clients | serve.js peak memory | plain Node | ratio | budget | ' +
              'longest wait of another client | plain Node | budget |\n' +
              '|---|---:|---:|---:|---|---:|---:|---|');
  for (const megabytes of [5, 50]) {
    const ours = await flood('ours', megabytes);
    const plain = await flood('plain', megabytes);
    const ratio = ours.memory / plain.memory;
    console.log(`| ${megabytes} MB of requests, none read | ${ours.memory.toFixed(0)} MB | ` +
                `${plain.memory.toFixed(0)} MB | ${ratio.toFixed(2)} | ` +
                `${BUDGETS.memory}: ${verdict(ratio, BUDGETS.memory)} | ${milliseconds(ours.longest)} | ` +
                `${milliseconds(plain.longest)} | ${BUDGETS.wait} ms: ${verdict(ours.longest, BUDGETS.wait)} |`);
  }
  const ours = await slowReaders('ours');
  const plain = await slowReaders('plain');
  console.log(`| 256 readers at 2 KB/s | | | | | ${milliseconds(ours)} | ${milliseconds(plain)} | ` +
              `${BUDGETS.wait} ms: ${verdict(ours, BUDGETS.wait)} |`);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
