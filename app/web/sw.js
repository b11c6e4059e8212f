// Keeps every file of the game in the browser's cache, so the game starts offline after the first
// visit. scripts/web writes the file list and the build's fingerprint into this file; a new build
// gets a cache of its own and the old one is dropped.
const VERSION = '__QUIVER_VERSION__';
const FILES = __QUIVER_FILES__;
const CACHE = 'quiver-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith('quiver-') && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

// The page's own files from the cache (the query string carries options, not another file);
// anything else from the network.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(
    caches.open(CACHE)
      .then((cache) => cache.match(event.request, { ignoreSearch: true }))
      .then((hit) => hit || fetch(event.request)));
});
