// The site's server against malformed and escaping requests: each is
// answered, none stops it, and nothing outside the site is served. Then a
// greedy client, which sends many requests for a large file on one
// connection and reads none: the server's memory stays small, and another
// client is still served.
// Usage: node test/serve.js BUILD_DIR
'use strict';
const assert = require('assert');
const fs = require('fs');
const http = require('http');
const net = require('net');
const path = require('path');
const { serve } = require('../tools/serve.js');

// A small site, and beside it a file that must stay unseen, reached from
// inside by a symbolic link.
function makeSite(dir) {
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(path.join(dir, 'site'), { recursive: true });
  fs.writeFileSync(path.join(dir, 'site', 'index.html'), 'the page');
  fs.writeFileSync(path.join(dir, 'secret.txt'), 'not for the web');
  fs.symlinkSync(path.join(dir, 'secret.txt'), path.join(dir, 'site', 'link.txt'));
  // As large as the one-file page.
  fs.writeFileSync(path.join(dir, 'site', 'large.html'), 'x'.repeat(800 * 1024));
  return path.join(dir, 'site');
}

// Sends 128 KB of requests for the large file on one connection and never
// reads; resolves to the connection once the server has had time to take
// them.
function greedyClient(port) {
  const requests = 'GET /large.html HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n'.repeat(2800);
  return new Promise((resolve, reject) => {
    const socket = net.connect(port, '127.0.0.1', () => {
      socket.pause();
      socket.write(requests);
      setTimeout(() => resolve(socket), 3000);
    });
    socket.on('error', reject);
  });
}

async function checkGreedyClient(port) {
  global.gc?.();
  const before = process.memoryUsage().rss;
  const greedy = await greedyClient(port);
  const grown = (process.memoryUsage().rss - before) / 1e6;
  const other = await get(port, '/');
  greedy.destroy();
  assert.strictEqual(other.body, 'the page');
  assert.ok(grown < 100, `the server grew by ${grown.toFixed(0)} MB for one greedy client`);
}

function get(port, requestPath) {
  return new Promise((resolve, reject) => {
    http.get({ host: '127.0.0.1', port, path: requestPath }, (response) => {
      let body = '';
      response.on('data', (chunk) => { body += chunk; });
      response.on('end', () => resolve({ status: response.statusCode, body }));
    }).on('error', reject);
  });
}

// A path that escapes the site may be refused (403) or not found (404): the
// URL parser already folds "%2e%2e" into the site's root.
const OUTSIDE = [403, 404];
/** @type {[string, number[]][]} */
const CASES = [
  // [request, the statuses it may have]
  ['/%', [400]],
  ['/%00', [400]],
  ['/%E0%A4%A', [400]],
  ['/link.txt', OUTSIDE],
  ['/%2e%2e/secret.txt', OUTSIDE],
  ['/..%2fsecret.txt', OUTSIDE],
  ['/..%5csecret.txt', OUTSIDE],
  ['/no-such-file', [404]],
  ['/', [200]],
];

async function main() {
  const site = makeSite(path.join(process.argv[2], 'serve-test'));
  const server = await serve(site);
  const { port } = server.address();
  let failed = 0;
  try {
    for (const [request, statuses] of CASES) {
      const answer = await get(port, request);
      if (!statuses.includes(answer.status) || answer.body.includes('not for the web')) {
        failed++;
        console.log(`FAILED ${request}: ${answer.status}, expected ${statuses.join(' or ')}`);
      }
    }
    assert.strictEqual((await get(port, '/')).body, 'the page');
    await checkGreedyClient(port);
  } finally {
    server.close();
  }
  console.log(`${CASES.length - failed} of ${CASES.length} requests to the server answered as expected; ` +
              'a greedy client held it back from no one');
  process.exit(failed === 0 ? 0 : 1);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
