// The site's service worker (web/finish_site.py writes sw.js from this with the build's version
// and files). It keeps every file of one build in a cache named after that build and answers
// the page from it, so the game starts without the network after one visit; the content the
// page fetches after the start joins that cache as it comes.
//
// Builds never mix: a new build is a new sw.js, which the browser installs beside the running
// one; it fetches the whole new build into its own cache and then waits. The page, at its next
// start and before it loads anything of the game, lets the waiting worker take over and starts
// again on the new build; a page already playing goes on with the build it started with.
'use strict';
const kVersion = '@VERSION@';
const kFiles = @FILES@;
const kCache = 'lumigrid-' + kVersion;

self.addEventListener('install', (event) => {
  // 'no-cache': each file revalidated with the server, never an older copy of the HTTP cache.
  event.waitUntil(caches.open(kCache).then((cache) =>
    cache.addAll(kFiles.map((file) => new Request(file, { cache: 'no-cache' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('lumigrid-') && name !== kCache)
                                      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('message', (event) => {
  if (event.data === 'lumigrid-take-over') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== location.origin) return;
  // The page with any query (design, seed) is the one page of the site.
  // The content fetched after the start (content/HASH/NAME: one address, one file's bytes) is
  // kept as it comes, in the cache of the build that asked for it.
  if (url.pathname.includes('/content/')) {
    event.respondWith(caches.open(kCache).then((cache) => cache.match(request).then((kept) =>
      kept || fetch(request).then((response) => {
        if (response.ok) cache.put(request, response.clone());
        return response;
      }))));
    return;
  }
  const asked = request.mode === 'navigate' ? './' : request;
  event.respondWith(caches.open(kCache).then((cache) =>
    cache.match(asked, { ignoreSearch: request.mode === 'navigate' })
      .then((kept) => kept || fetch(request))));
});
