// The site's server against malformed and escaping requests: each is
// answered, none stops it, and nothing outside the site is served. Then
// clients that would hold it: one that sends many requests on one
// connection and reads none, as many as it takes at once that read
// nothing, and one that sends its headers slowly; another client is still
// served. The server runs with small limits, so that this is quick.
// Usage: node test/serve.js BUILD_DIR
'use strict';
const assert = require('assert');
const fs = require('fs');
const http = require('http');
const net = require('net');
const path = require('path');
const { serve, LIMITS } = require('../tools/serve.js');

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

// Opens a connection that sends `text` and reads nothing; resolves to it.
function unreadConnection(port, text) {
  return new Promise((resolve, reject) => {
    const socket = net.connect(port, '127.0.0.1', () => {
      socket.pause();
      socket.write(text);
      resolve(socket);
    });
    // Once connected, the server may close it: that is no failure.
    socket.on('error', reject);
  });
}

const wait = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A greedy client sends 5 MB of small requests on one connection and reads
// none: the server takes what came in one read, closes the connection, and
// serves another client.
async function checkGreedyClient(server, port) {
  let requests = 0;
  const count = () => { requests++; };
  server.on('request', count);
  const greedy = await unreadConnection(
    port, 'GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n'.repeat(150000));
  await wait(1000);
  server.removeListener('request', count);
  const other = await get(port, '/');
  greedy.destroy();
  assert.strictEqual(other.body, 'the page');
  assert.ok(requests < 10000, `the server took ${requests} of 150,000 requests sent ahead`);
}

// As many clients as the server takes at once ask for the large file and
// read nothing: a newcomer is still served, in the place of one of them.
async function checkSlowReaders(port, connections) {
  const slow = [];
  for (let i = 0; i < connections; i++) {
    slow.push(await unreadConnection(port, 'GET /large.html HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n'));
  }
  // Long enough for the server to find them slow.
  await wait(1500);
  const other = await get(port, '/');
  for (const socket of slow) socket.destroy();
  assert.strictEqual(other.body, 'the page');
}

// A client that sends part of its headers and stops is cut off when the
// headers' time (a second here) is up, not at a check every 30 s: within a
// generous 20 s.
async function checkSlowHeaders(port) {
  const socket = await unreadConnection(port, 'GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n');
  socket.resume();
  const cut = await Promise.race([
    new Promise((resolve) => socket.once('close', () => resolve(true))),
    new Promise((resolve) => setTimeout(() => resolve(false), 20000)),
  ]);
  socket.destroy();
  assert.ok(cut, 'half-sent headers were not cut off within 20 s of their time-out of 1 s');
}

/** @returns {Promise<{ status: number | undefined, body: string, headers: http.IncomingHttpHeaders }>} */
function get(port, requestPath, method = 'GET', headers = {}) {
  return new Promise((resolve, reject) => {
    http.request({ host: '127.0.0.1', port, path: requestPath, method, headers }, (response) => {
      let body = '';
      response.on('data', (chunk) => { body += chunk; });
      response.on('end', () => resolve({ status: response.statusCode, body, headers: response.headers }));
    }).on('error', reject).end();
  });
}

// What a static server answers: GET and HEAD alone, no type sniffed, no
// ranges, and a file the client holds already is not sent again.
async function checkMethodsAndHeaders(port) {
  for (const method of ['POST', 'PUT', 'DELETE', 'TRACE', 'OPTIONS']) {
    const refused = await get(port, '/', method);
    assert.deepStrictEqual([refused.status, refused.headers.allow, refused.body],
                           [405, 'GET, HEAD', ''], method);
  }
  const page = await get(port, '/');
  assert.strictEqual(page.headers['x-content-type-options'], 'nosniff');
  assert.strictEqual(page.headers['accept-ranges'], 'none');
  assert.strictEqual(page.headers['content-length'], String('the page'.length));
  assert.ok(page.headers.etag && page.headers['last-modified'], 'validators');
  assert.strictEqual((await get(port, '/no-such-file')).headers['x-content-type-options'], 'nosniff');

  const head = await get(port, '/', 'HEAD');
  assert.deepStrictEqual([head.status, head.body, head.headers.etag], [200, '', page.headers.etag]);
  // A range asked for is not served as one: the whole file comes.
  const ranged = await get(port, '/', 'GET', { Range: 'bytes=0-2' });
  assert.deepStrictEqual([ranged.status, ranged.body], [200, 'the page']);

  /** @type {[Record<string, string>, number][]} */
  const conditions = [
    [{ 'If-None-Match': String(page.headers.etag) }, 304],
    [{ 'If-None-Match': `"other", W/${page.headers.etag}` }, 304],
    [{ 'If-None-Match': '"other"' }, 200],
    [{ 'If-Modified-Since': String(page.headers['last-modified']) }, 304],
    [{ 'If-Modified-Since': 'Thu, 01 Jan 1970 00:00:00 GMT' }, 200],
    // The tag decides when both are sent.
    [{ 'If-None-Match': '"other"', 'If-Modified-Since': String(page.headers['last-modified']) }, 200],
  ];
  for (const [headers, status] of conditions) {
    const answer = await get(port, '/', 'GET', headers);
    assert.strictEqual(answer.status, status, JSON.stringify(headers));
    assert.strictEqual(answer.body, status === 200 ? 'the page' : '');
  }
}

// Two requests of HTTP/1.0 sent at once on a connection kept alive: both
// are answered, in order.
async function checkKeepAlive10(port) {
  const socket = net.connect(port, '127.0.0.1');
  let received = '';
  socket.on('data', (chunk) => { received += chunk; });
  socket.write('GET / HTTP/1.0\r\nConnection: keep-alive\r\n\r\n'.repeat(2));
  const answered = await Promise.race([
    (async () => {
      while (received.split('the page').length < 3) await wait(20);
      return true;
    })(),
    wait(20000).then(() => false),
  ]);
  socket.destroy();
  assert.ok(answered, `two answers on one HTTP/1.0 connection, got ${JSON.stringify(received)}`);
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

// Every file the built site ships goes out with its own type.
async function checkTypes(buildDir) {
  const server = await serve(path.join(buildDir, 'site'));
  try {
    const { port } = server.address();
    for (const name of fs.readdirSync(path.join(buildDir, 'site'))) {
      const { status, headers } = await get(port, `/${name}`, 'HEAD');
      assert.strictEqual(status, 200, name);
      assert.notStrictEqual(headers['content-type'], 'application/octet-stream', `${name} has no type of its own`);
    }
    const icon = await get(port, '/icon-192.png', 'HEAD');
    assert.strictEqual(icon.headers['content-type'], 'image/png');
  } finally {
    server.close();
  }
}

// A file rewritten while it is sent, as a new build copied over the folder
// rewrites it: a small one goes out whole as it was read, with its own
// length and tag; a large one goes out whole as it was, or the connection
// ends, never a body of both with the first file's headers.
async function checkRewritten(site, port) {
  const small = path.join(site, 'small.txt');
  fs.writeFileSync(small, 'old '.repeat(1000));
  const before = await get(port, '/small.txt');
  fs.writeFileSync(small, 'new, and longer '.repeat(1000));
  const after = await get(port, '/small.txt');
  assert.deepStrictEqual([before.body.length, after.body.length].map(String),
                         [before.headers['content-length'], after.headers['content-length']]);
  assert.ok(after.body.startsWith('new') && after.headers.etag !== before.headers.etag);

  const large = path.join(site, 'large.bin');
  const size = 8 * 1024 * 1024;
  fs.writeFileSync(large, Buffer.alloc(size, 'o'));
  const received = await new Promise((resolve) => {
    http.get({ host: '127.0.0.1', port, path: '/large.bin' }, (response) => {
      const chunks = [];
      response.pause();
      // The new build comes while the response waits on its reader.
      setTimeout(() => {
        const rewrite = fs.openSync(large, 'r+');
        fs.writeSync(rewrite, Buffer.alloc(size, 'n'), 0, size, 0);
        fs.closeSync(rewrite);
        response.resume();
      }, 300);
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => resolve({ complete: response.complete, body: Buffer.concat(chunks) }));
      response.on('aborted', () => resolve({ complete: false, body: Buffer.concat(chunks) }));
      response.on('error', () => resolve({ complete: false, body: Buffer.concat(chunks) }));
    });
  });
  if (received.complete) {
    assert.strictEqual(received.body.length, size);
    assert.ok(received.body.every((byte) => byte === received.body[0]), 'a whole body of both builds');
  }
}

async function main() {
  const site = makeSite(path.join(process.argv[2], 'serve-test'));
  const limits = { ...LIMITS, connections: 8, headersSeconds: 1, requestSeconds: 60 };
  const server = await serve(site, 0, limits);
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
    await checkMethodsAndHeaders(port);
    await checkKeepAlive10(port);
    await checkRewritten(site, port);
    await checkGreedyClient(server, port);
    await checkSlowReaders(port, limits.connections);
    await checkSlowHeaders(port);
  } finally {
    server.close();
  }
  await checkTypes(process.argv[2]);
  console.log(`${CASES.length - failed} of ${CASES.length} requests to the server answered as expected; ` +
              'methods, validators and HTTP/1.0 keep-alive as a static server answers them; ' +
              'a file rewritten while sent never mixed; every file of the site with its type; ' +
              'greedy, slow and half-sent clients held it back from no one');
  process.exit(failed === 0 ? 0 : 1);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
