// The page's service worker, there only when the page is served: it keeps a copy of the
// page's files, so that the page installs as an app and works with the network gone after
// a first visit. The network comes first, so that a new version is seen as soon as it is
// served; its copy answers only when the network does not.
'use strict';
const cacheName = 'korvanth-page';
// Every file of the page's folder, as web/CMakeLists.txt names them.
const files = [@KORVANTH_SITE_FILES@];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(['./', ...files])).then(() => self.skipWaiting()));
});

// The visit that installed it is served by it at once, not only from the next one.
self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(cacheName);
    try {
      const response = await fetch(request);
      if (response.ok) await cache.put(request, response.clone());
      return response;
    } catch (error) {
      const kept = await cache.match(request, { ignoreSearch: true });
      if (kept) return kept;
      throw error;
    }
  })());
});
