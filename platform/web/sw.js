// Keeps the game's files so that it starts offline. The cache is named after the build, so a
// new build's worker replaces the old files once it activates.
const CACHE = '@CACHE_NAME@';
const FILES = @FILES@;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith('dockhop-') && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

// The game's own files from the cache (the game's page whatever its ?args=), the rest from the
// network.
self.addEventListener('fetch', (event) => {
  const req = event.request;
  const url = new URL(req.url);
  if (req.method !== 'GET' || url.origin !== self.location.origin) return;
  const root = new URL(self.registration.scope).pathname;
  const game = req.mode === 'navigate' && (url.pathname === root || url.pathname === root + 'index.html');
  event.respondWith(
    caches.open(CACHE).then((c) =>
      c.match(game ? './' : req, { ignoreSearch: game }).then((hit) => hit || fetch(req))));
});
