// The service worker of the served site: it keeps every file of one build
// in a cache named after the build's content, so that the page loads and
// plays without the network once visited. build-site.js fills in VERSION
// and FILES, each file with the SHA-256 of its bytes: a build is kept only
// when every file the server gives is the one listed, so that a deploy
// copied over the folder while this worker installs (the new list with an
// old program, say) fails the install, which the browser tries again at a
// later visit, rather than keep a build of mixed files for good.
//
// A game ends on the build it started on. So a new build's worker waits
// until no page of the old one is open, or until a page between games asks
// it to take over; and the caches of earlier builds stay while a kept game
// needs them. A page opened with ?build=NAME (the cache of an earlier
// build) is served from that cache, with everything it loads.
'use strict';
const VERSION = '@VERSION@';
const FILES = /* @FILES@ */ [];

// The cache in which the pages list the builds of the games they keep.
const KEEP = 'three-cities-keep';

// `file` from the network, past the browser's HTTP cache, as a response to
// keep; it fails when its bytes are not those listed.
async function fetchChecked([file, expected]) {
  const response = await fetch(new Request(file, { cache: 'reload' }));
  if (!response.ok) throw new Error(`${file}: HTTP ${response.status}`);
  const body = await response.arrayBuffer();
  const bytes = new Uint8Array(await crypto.subtle.digest('SHA-256', body));
  const hex = Array.from(bytes, (byte) => byte.toString(16).padStart(2, '0')).join('');
  if (hex !== expected) throw new Error(`${file} is not the file of this build`);
  return [file, new Response(body, { status: response.status, statusText: response.statusText, headers: response.headers })];
}

self.addEventListener('install', (event) => {
  // Every file is checked before any is kept.
  event.waitUntil(Promise.all(FILES.map(fetchChecked)).then(async (checked) => {
    const cache = await caches.open(VERSION);
    await Promise.all(checked.map(([file, response]) => cache.put(file, response)));
  }).catch(async (error) => {
    await caches.delete(VERSION);
    throw error;
  }));
});

self.addEventListener('message', (event) => {
  if (event.data === 'take over') self.skipWaiting();
  // A page that no cache is noted for, which plays this build's program,
  // came from the network as this build was installed: its files are this
  // build's.
  const page = event.data?.page;
  const id = event.source?.id;
  if (typeof page === 'string' && id) {
    event.waitUntil((async () => {
      if ((await clientCaches())[id] === undefined && await buildOf(VERSION) === page) await noteClient(id, VERSION);
    })());
  }
});

// The program's build that a cache holds, as its build.mjs names it: the
// one place that reads it. The pages find it in the list mapBuilds() keeps.
async function buildOf(name) {
  const response = await (await caches.open(name)).match('build.mjs');
  const match = response && (await response.text()).match(/BUILD_ID = '(\w+)'/);
  return match ? match[1] : null;
}

// The builds of the games the pages keep, or null while no page has said.
async function buildsInUse() {
  const response = await (await caches.open(KEEP)).match('builds-in-use');
  try {
    return response ? new Set(await response.json()) : null;
  } catch {
    return null;
  }
}

// The cache that served each open page, by its client id ('client-caches'
// in the cache of kept builds): a page goes on with the files of the build
// it started with, also once a newer build's worker has taken over.
async function clientCaches() {
  const response = await (await caches.open(KEEP)).match('client-caches');
  try {
    return response ? await response.json() : {};
  } catch {
    return {};
  }
}

// Notes that cache `name` served the page of client `id`, forgetting the
// pages no longer open.
async function noteClient(id, name) {
  const open = new Set((await self.clients.matchAll({ includeUncontrolled: true })).map((client) => client.id));
  const noted = Object.fromEntries(Object.entries(await clientCaches()).filter(([client]) => open.has(client)));
  noted[id] = name;
  await (await caches.open(KEEP)).put('client-caches', new Response(JSON.stringify(noted)));
}

// Removes the caches of earlier builds that no kept game and no open page
// needs. Until a page has listed the builds its games need, every cache
// stays.
async function removeUnused() {
  const inUse = await buildsInUse();
  if (inUse === null) return;
  const open = new Set((await self.clients.matchAll({ includeUncontrolled: true })).map((client) => client.id));
  const serving = new Set(Object.entries(await clientCaches())
    .filter(([client]) => open.has(client)).map(([, name]) => name));
  for (const name of await caches.keys()) {
    if (!name.startsWith('three-cities-') || name === VERSION || name === KEEP || serving.has(name)) continue;
    if (!inUse.has(await buildOf(name))) await caches.delete(name);
  }
}

// Lists, for the pages, the build that each cache of the site holds, in the
// cache of kept builds ('cache-builds': { cache name: build }).
async function mapBuilds() {
  const builds = {};
  for (const name of await caches.keys()) {
    if (name.startsWith('three-cities-') && name !== KEEP) builds[name] = await buildOf(name);
  }
  await (await caches.open(KEEP)).put('cache-builds', new Response(JSON.stringify(builds)));
}

self.addEventListener('activate', (event) => {
  event.waitUntil(removeUnused().then(mapBuilds).then(() => self.clients.claim()));
});

// The cache that serves a request: for a page's own request, the one that
// served the page; else the one that the page's address names with
// ?build=, where there is such a cache, else this build's.
async function cacheFor(event) {
  let address = event.request.url;
  if (event.request.mode !== 'navigate') {
    const served = event.clientId ? (await clientCaches())[event.clientId] : undefined;
    if (served !== undefined && await caches.has(served)) return served;
    // A page that is going away may no longer be found.
    const client = event.clientId ? await self.clients.get(event.clientId).catch(() => null) : null;
    address = client?.url ?? address;
  }
  const named = new URL(address).searchParams.get('build');
  return named?.startsWith('three-cities-') && named !== KEEP && await caches.has(named)
    ? named : VERSION;
}

// The cached file when there is one (whatever the query, which only tells
// the page what to do), else the network's answer for this build's pages.
// Files of one build are never served for another: the network has only
// the latest build's, so a file missing from an earlier build's cache is
// not found.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(cacheFor(event).then(async (name) => {
    // The page being opened goes on with this cache's files.
    if (event.request.mode === 'navigate' && event.resultingClientId) {
      event.waitUntil(noteClient(event.resultingClientId, name));
    }
    const cached = await (await caches.open(name)).match(event.request, { ignoreSearch: true });
    if (cached) return cached;
    if (name !== VERSION) return new Response('', { status: 404, statusText: 'Not in that build' });
    return fetch(event.request);
  }));
});
