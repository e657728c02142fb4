// The site's server against malformed and escaping requests: each is
// answered, none stops it, and nothing outside the site is served.
// Usage: node test/serve.js BUILD_DIR
'use strict';
const assert = require('assert');
const fs = require('fs');
const http = require('http');
const path = require('path');
const { serve } = require('../serve.js');

// A small site, and beside it a file that must stay unseen, reached from
// inside by a symbolic link.
function makeSite(dir) {
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(path.join(dir, 'site'), { recursive: true });
  fs.writeFileSync(path.join(dir, 'site', 'index.html'), 'the page');
  fs.writeFileSync(path.join(dir, 'secret.txt'), 'not for the web');
  fs.symlinkSync(path.join(dir, 'secret.txt'), path.join(dir, 'site', 'link.txt'));
  return path.join(dir, 'site');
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
  } finally {
    server.close();
  }
  console.log(`${CASES.length - failed} of ${CASES.length} requests to the server answered as expected`);
  process.exit(failed === 0 ? 0 : 1);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
