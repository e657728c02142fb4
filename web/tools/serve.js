// A static web server for the site, on this machine only:
// node serve.js SITE_DIR [PORT]. Prints the address it serves. Port 0, the
// default, takes any free port.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.txt': 'text/plain; charset=utf-8',
  '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json',
};

// What the site's pages may load and run: their own files, the program's
// WebAssembly, and inline styles, which the terminal makes for itself. The
// page says the same in its own meta element, for any other server.
const POLICY = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; " +
  "style-src 'self' 'unsafe-inline'; img-src 'self' data: blob:; object-src 'none'; " +
  "base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

// The decoded path of a request, or null when it cannot be one: a broken
// percent escape, or a NUL byte, which no file name holds.
function decodedPath(requestUrl) {
  let pathname;
  try {
    pathname = decodeURIComponent(new URL(requestUrl, 'http://localhost').pathname);
  } catch {
    return null;
  }
  return pathname.includes('\0') ? null : pathname;
}

function inside(base, file) {
  return file === base || file.startsWith(base + path.sep);
}

// The real file that `pathname` names inside the site, or an HTTP status:
// 403 for a path that leads outside it, by its text or by a symbolic link,
// and 404 for none.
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

// What one client may take of the server: connections at once (well below
// the usual 1,024 files a process may open), and the seconds it may take to
// send a request's headers, to send a whole request, or to stay idle while
// the server writes to it.
const MAX_CONNECTIONS = 256;
const HEADERS_SECONDS = 10;
const REQUEST_SECONDS = 30;
const IDLE_SECONDS = 30;

// Answers one request: the file streamed with the response's backpressure,
// so that a client that reads slowly holds a small buffer, never the file.
// Resolves when the response is done, however it ends.
async function answer(base, request, response) {
  const pathname = decodedPath(request.url);
  const file = pathname === null ? 400 : await siteFile(base, pathname);
  if (typeof file === 'number') {
    response.writeHead(file).end();
    return;
  }
  const type = TYPES[path.extname(file)] || 'application/octet-stream';
  const stream = fs.createReadStream(file);
  await /** @type {Promise<void>} */ (new Promise((resolve) => {
    stream.once('open', () => {
      response.writeHead(200, { 'Content-Type': type, 'Content-Security-Policy': POLICY });
      stream.pipe(response);
    });
    stream.once('error', () => {
      if (!response.headersSent) response.writeHead(500);
      response.end();
    });
    response.once('close', () => {
      stream.destroy();
      resolve();
    });
  }));
}

// Serves the files of `root` on 127.0.0.1; resolves to the server once it
// listens. No request, however malformed, stops it, and no client can hold
// more than its share: the requests of one connection are answered one at a
// time, each streamed, so that a client that sends many requests and reads
// none holds one response's buffer.
async function serve(root, port = 0) {
  const base = await fs.promises.realpath(root);
  const server = http.createServer((request, response) => {
    const socket = /** @type {import('net').Socket & { answering?: Promise<unknown> }} */ (
      request.socket);
    socket.answering = (socket.answering ?? Promise.resolve()).then(() => {
      if (response.destroyed || socket.destroyed) return undefined;
      return answer(base, request, response).catch(() => {
        if (!response.headersSent) response.writeHead(500);
        response.end();
      });
    });
  });
  server.maxConnections = MAX_CONNECTIONS;
  server.headersTimeout = HEADERS_SECONDS * 1000;
  server.requestTimeout = REQUEST_SECONDS * 1000;
  server.setTimeout(IDLE_SECONDS * 1000, (socket) => socket.destroy());
  return new Promise((resolve) => server.listen(port, '127.0.0.1', () => resolve(server)));
}

module.exports = { serve };

if (require.main === module) {
  serve(process.argv[2], Number(process.argv[3] || 0)).then((server) => {
    console.log(`Serving ${process.argv[2]} at http://127.0.0.1:${server.address().port}/ (Ctrl-C stops)`);
  }, (error) => {
    console.error(`Cannot serve ${process.argv[2]}: ${error.message}`);
    process.exitCode = 1;
  });
}
