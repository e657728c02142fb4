// A static web server for the site, on this machine only:
// node serve.js SITE_DIR [PORT]. Prints the address it serves. Port 0, the
// default, takes any free port.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');

/** @type {Record<string, string>} */
const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.txt': 'text/plain; charset=utf-8',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// Files up to this size, every file of the site among them, are read whole
// as they are opened, and their body is sent from memory: a file rewritten
// meanwhile (a new build copied over the folder) is never sent half old and
// half new. Each is read once while it stays as it is.
const WHOLE_FILE = 4 * 1024 * 1024;

// What the site's pages may load and run: their own files, the program's
// WebAssembly, and inline styles, which the terminal makes for itself. The
// page says the same in its own meta element, for any other server.
const POLICY = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; " +
  "style-src 'self' 'unsafe-inline'; img-src 'self' data: blob:; object-src 'none'; " +
  "base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

// The decoded path of a request, or null when it cannot be one: a broken
// percent escape, or a NUL byte, which no file name holds.
/** @param {string | undefined} requestUrl */
function decodedPath(requestUrl) {
  let pathname;
  try {
    pathname = decodeURIComponent(new URL(requestUrl ?? '', 'http://localhost').pathname);
  } catch {
    return null;
  }
  return pathname.includes('\0') ? null : pathname;
}

/** @param {string} base @param {string} file */
function inside(base, file) {
  return file === base || file.startsWith(base + path.sep);
}

// The real file that `pathname` names inside the site, or an HTTP status:
// 403 for a path that leads outside it, by its text or by a symbolic link,
// and 404 for none.
/** @param {string} base @param {string} pathname */
async function siteFile(base, pathname) {
  let file = path.join(base, pathname);
  if (!inside(base, file)) return 403;
  if (file === base || file.endsWith(path.sep)) file = path.join(file, 'index.html');
  try {
    const real = await fs.promises.realpath(file);
    if (!inside(base, real)) return 403;
    return (await fs.promises.stat(real)).isFile() ? real : 404;
  } catch {
    return 404;
  }
}

// A file's version as a validator: it changes whenever the file's size or
// time of change does, which every new build of the site brings.
/** @param {fs.Stats} stats */
function entityTag(stats) {
  return `"${stats.size.toString(16)}-${Math.floor(stats.mtimeMs).toString(16)}"`;
}

// Whether two looks at a file saw it as it was: the same file, of the same
// size, changed at the same time.
/** @param {fs.Stats} a @param {fs.Stats} b */
const unchanged = (a, b) => a.ino === b.ino && a.size === b.size && a.mtimeMs === b.mtimeMs;

// The files read whole, by name: their stats as read, and their bytes.
/** @type {Map<string, { stats: fs.Stats, body: Buffer }>} */
const bodies = new Map();

// The whole of the file open in `handle`, and its stats as it was read; it
// is read again while it changes under the reading, and null when it does
// not hold still.
/** @param {string} file @param {fs.promises.FileHandle} handle */
async function wholeFile(file, handle) {
  for (let tries = 0; tries < 3; tries++) {
    const stats = await handle.stat();
    const kept = bodies.get(file);
    if (kept !== undefined && unchanged(kept.stats, stats)) return kept;
    const body = await handle.readFile();
    if (body.length === stats.size && unchanged(stats, await handle.stat())) {
      const read = { stats, body };
      bodies.set(file, read);
      return read;
    }
  }
  return null;
}

// Whether the client's copy is the current one: its tag is among those of
// If-None-Match, or, without that header, it is as new as If-Modified-Since.
/** @param {http.IncomingMessage} request @param {string} tag @param {fs.Stats} stats */
function notModified(request, tag, stats) {
  const tags = request.headers['if-none-match'];
  if (tags !== undefined) {
    return tags.trim() === '*' ||
      tags.split(',').some((candidate) => candidate.trim().replace(/^W\//, '') === tag);
  }
  const since = Date.parse(request.headers['if-modified-since'] ?? '');
  return !Number.isNaN(since) && Math.floor(stats.mtimeMs / 1000) * 1000 <= since;
}

// Headers of every response: no type is guessed from a body.
const ALWAYS = { 'X-Content-Type-Options': 'nosniff' };

// What clients may take of the server. Connections at once, well below the
// usual 1,024 files a process may open: at that many, a new one takes the
// place of one that is idle or that reads slower than MIN_BYTES_PER_SECOND,
// so that a few slow readers cannot hold them all. The requests one
// connection may send ahead of its responses, which browsers never do. And
// the seconds a client may take to send a request's headers, to send a
// whole request, or to stay idle while the server writes to it.
const LIMITS = {
  connections: 256,
  minBytesPerSecond: 16 * 1024,
  pipelined: 16,
  headersSeconds: 10,
  requestSeconds: 30,
  idleSeconds: 30,
};

// Answers one request: the file streamed with the response's backpressure,
// so that a client that reads slowly holds a small buffer, never the file.
// Resolves when the response is done, however it ends. A site of static
// files takes GET and HEAD alone; it serves no ranges.
// Every answer has its length, so that a connection stays open after it,
// also one of HTTP/1.0 that asked to be kept alive. The length and the
// validators are those of the body sent: a small file's, read whole; a
// larger one's as it is opened, of which no more than that length is sent,
// and which, rewritten meanwhile (a new build published), ends the
// connection rather than send a body that disagrees with its headers.
/**
 * @param {string} base @param {import('http').IncomingMessage} request
 * @param {import('http').ServerResponse} response
 */
async function answer(base, request, response) {
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    response.writeHead(405, { ...ALWAYS, Allow: 'GET, HEAD', 'Content-Length': 0 }).end();
    return;
  }
  const pathname = decodedPath(request.url);
  const file = pathname === null ? 400 : await siteFile(base, pathname);
  if (typeof file === 'number') {
    response.writeHead(file, { ...ALWAYS, 'Content-Length': 0 }).end();
    return;
  }
  const handle = await fs.promises.open(file);
  try {
    const opened = await handle.stat();
    const whole = opened.size <= WHOLE_FILE ? await wholeFile(file, handle) : null;
    if (opened.size <= WHOLE_FILE && whole === null) {
      response.writeHead(503, { ...ALWAYS, 'Retry-After': '1', 'Content-Length': 0 }).end();
      return;
    }
    const stats = whole?.stats ?? opened;
    const tag = entityTag(stats);
    const validators = { ETag: tag, 'Last-Modified': stats.mtime.toUTCString() };
    if (notModified(request, tag, stats)) {
      response.writeHead(304, { ...ALWAYS, ...validators }).end();
      return;
    }
    response.writeHead(200, {
      ...ALWAYS, ...validators, 'Accept-Ranges': 'none',
      'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
      'Content-Length': stats.size, 'Content-Security-Policy': POLICY,
    });
    if (request.method === 'HEAD' || stats.size === 0) {
      response.end();
      return;
    }
    if (whole !== null) {
      await sent(response, whole.body);
      return;
    }
    await streamed(handle, stats, response);
  } finally {
    await handle.close();
  }
}

// Sends `body` whole; resolves when the response is done, however it ends.
/** @param {http.ServerResponse} response @param {Buffer} body */
function sent(response, body) {
  if (response.destroyed) return Promise.resolve(undefined);
  response.end(body);
  return new Promise((resolve) => {
    response.once('close', () => resolve(undefined));
  });
}

// Sends the file as `stats` saw it opened, with the response's
// backpressure: its first `stats.size` bytes, the last piece held back
// until the file is seen to be still as it was, else the connection ends
// short of the length its headers gave. Resolves when the response is
// done, however it ends.
/** @param {fs.promises.FileHandle} handle @param {fs.Stats} stats @param {http.ServerResponse} response */
function streamed(handle, stats, response) {
  // A client gone while the file was opened has nothing to be sent.
  if (response.destroyed) return Promise.resolve(undefined);
  const { size } = stats;
  const stream = handle.createReadStream({ start: 0, end: size - 1, autoClose: false });
  let count = 0;
  /** @type {Buffer | null} */
  let held = null;
  stream.on('data', (chunk) => {
    count += chunk.length;
    if (held !== null && !response.write(held)) {
      stream.pause();
      response.once('drain', () => stream.resume());
    }
    held = /** @type {Buffer} */ (chunk);
  });
  stream.once('end', () => {
    handle.stat().then((now) => {
      if (count < size || !unchanged(stats, now)) response.destroy();
      else response.end(held);
    }, () => response.destroy());
  });
  stream.once('error', () => response.destroy());
  return new Promise((resolve) => {
    response.once('close', () => {
      stream.destroy();
      resolve(undefined);
    });
  });
}

/**
 * What the server keeps of a connection: the requests it has sent and not
 * yet had answered, the one being answered before them, when that one
 * began, with the bytes written by then, and since when it has had nothing
 * to answer.
 * @typedef {import('net').Socket & { queued?: number, answering?: Promise<unknown>,
 *   busySince?: number, bytesBefore?: number, idleSince?: number }} Connection
 */

// The connection that a new one may take the place of: the one idle the
// longest, else the slowest of those whose response has gone on for a
// second at less than the least rate; undefined when every one is in use.
/** @param {Set<Connection>} open @param {typeof LIMITS} limits */
function replaceable(open, limits) {
  const now = Date.now();
  let idlest;
  let slowest;
  let slowestRate = limits.minBytesPerSecond;
  for (const socket of open) {
    if (!socket.queued) {
      if (idlest === undefined || (socket.idleSince ?? now) < (idlest.idleSince ?? now)) idlest = socket;
      continue;
    }
    const seconds = (now - (socket.busySince ?? now)) / 1000;
    const rate = (socket.bytesWritten - (socket.bytesBefore ?? 0)) / seconds;
    if (seconds >= 1 && rate < slowestRate) {
      slowest = socket;
      slowestRate = rate;
    }
  }
  return idlest ?? slowest;
}

// Takes a request in its connection's turn. A connection that sends more
// requests ahead of their responses than browsers ever do is closed, so a
// client that sends many and reads nothing holds what it sent in one read,
// never all of it.
/** @param {Connection} socket @param {() => Promise<void>} answerIt @param {typeof LIMITS} limits */
function inTurn(socket, answerIt, limits) {
  const queued = (socket.queued ?? 0) + 1;
  if (queued > limits.pipelined) {
    socket.destroy();
    return;
  }
  socket.queued = queued;
  if (queued > 1) socket.pause();
  socket.answering = (socket.answering ?? Promise.resolve()).then(async () => {
    socket.busySince = Date.now();
    socket.bytesBefore = socket.bytesWritten;
    if (!socket.destroyed) await answerIt();
    socket.queued = /** @type {number} */ (socket.queued) - 1;
    if (socket.queued === 0) {
      socket.idleSince = Date.now();
      socket.resume();
    }
  });
}

// Serves the files of `root` on 127.0.0.1; resolves to the server once it
// listens. No request, however malformed, stops it, and no client can hold
// more than its share: the requests of one connection are answered one at a
// time, each streamed. `limits` is for the tests.
/** @param {string} root */
async function serve(root, port = 0, limits = LIMITS) {
  const base = await fs.promises.realpath(root);
  const server = http.createServer({
    // How often the time-outs of headers and requests are checked.
    connectionsCheckingInterval: 250,
    headersTimeout: limits.headersSeconds * 1000,
    requestTimeout: limits.requestSeconds * 1000,
  }, (request, response) => {
    inTurn(request.socket, () => answer(base, request, response).catch(() => {
      if (!response.headersSent) response.writeHead(500);
      response.end();
    }), limits);
  });
  /** @type {Set<Connection>} */
  const open = new Set();
  server.on('connection', (/** @type {Connection} */ socket) => {
    if (open.size >= limits.connections) {
      const replaced = replaceable(open, limits);
      if (replaced === undefined) {
        socket.destroy();
        return;
      }
      replaced.destroy();
      open.delete(replaced);
    }
    socket.idleSince = Date.now();
    open.add(socket);
    socket.once('close', () => open.delete(socket));
  });
  server.setTimeout(limits.idleSeconds * 1000, (socket) => socket.destroy());
  return new Promise((resolve) => server.listen(port, '127.0.0.1', () => resolve(server)));
}

module.exports = { serve, LIMITS };

if (require.main === module) {
  serve(process.argv[2], Number(process.argv[3] || 0)).then((server) => {
    console.log(`Serving ${process.argv[2]} at http://127.0.0.1:${server.address().port}/ (Ctrl-C stops)`);
  }, (error) => {
    console.error(`Cannot serve ${process.argv[2]}: ${error.message}`);
    process.exitCode = 1;
  });
}
