// The service worker of the served site: it keeps every file of one build
// in a cache named after the build's content, so that the page loads and
// plays without the network once visited. build-site.js fills in VERSION
// and FILES.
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

self.addEventListener('install', (event) => {
  // Past the browser's HTTP cache, so that the files are all of this build.
  event.waitUntil(caches.open(VERSION)
    .then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: 'reload' })))));
});

self.addEventListener('message', (event) => {
  if (event.data === 'take over') self.skipWaiting();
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

// Removes the caches of earlier builds that no kept game needs. Until a
// page has listed the builds its games need, every cache stays.
async function removeUnused() {
  const inUse = await buildsInUse();
  if (inUse === null) return;
  for (const name of await caches.keys()) {
    if (!name.startsWith('three-cities-') || name === VERSION || name === KEEP) continue;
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

// The cache that serves a request: the one that the page's address names
// with ?build=, where there is such a cache, else this build's.
async function cacheFor(event) {
  let address = event.request.url;
  if (event.request.mode !== 'navigate') {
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
    const cached = await (await caches.open(name)).match(event.request, { ignoreSearch: true });
    if (cached) return cached;
    if (name !== VERSION) return new Response('', { status: 404, statusText: 'Not in that build' });
    return fetch(event.request);
  }));
});
