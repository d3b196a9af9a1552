// The service worker: a second visit plays offline. Every file of the game is kept in a cache;
// while the network answers, each request is fetched anew (so an update arrives with the next
// visit) and the cache refreshed, and without a network the cached copy is served.
'use strict';

const CACHE = 'stackisles';
const FILES = ['./', 'index.html', 'page.js', 'save.js', 'stackisles.js', 'stackisles.wasm', 'stackisles.data',
               'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    try {
      const response = await fetch(request);
      if (response.ok) await cache.put(request, response.clone());
      return response;
    } catch (offline) {
      // A page opened with its own arguments is still the one page.
      const cached = await cache.match(request, {ignoreSearch: request.mode === 'navigate'});
      if (cached) return cached;
      throw offline;
    }
  })());
});
