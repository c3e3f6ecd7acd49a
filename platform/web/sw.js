// Keeps the game's files so that it starts offline. The cache is named after the build and the
// game's files after their contents, so a new build's worker fills a cache of its own; what is
// not there yet (the page puts what it downloaded) is fetched past the browser's HTTP cache, which
// could hold the previous build's page. A page that runs keeps the files it has loaded: a new
// build shows at the next start.
const CACHE = '@CACHE_NAME@';
const FILES = @FILES@;
const OFFLINE = 'offline.html';

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const c = await caches.open(CACHE);
    await Promise.all(FILES.map(async (f) => {
      // The page under its folder's address is fetched again always: it names the build.
      if (f !== './' && (await c.match(f))) return;
      const r = await fetch(f, { cache: 'reload' });
      if (!r.ok) throw new Error(`${f}: ${r.status}`);
      await c.put(f, r);
    }));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith('dockhop-') && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

// The game's page from the network while it answers in time (a new build shows at the next
// start), else the cached one; the game's other files from the cache (their names change with
// their contents); the rest from the network, with the offline page for addresses the site has
// not kept.
const PAGE_WAIT_MS = 4000;

function pageFromNetwork(req) {
  return new Promise((ok, fail) => {
    const timer = setTimeout(() => fail(new Error('the network is too slow')), PAGE_WAIT_MS);
    fetch(req, { cache: 'no-cache' }).then((r) => {
      clearTimeout(timer);
      if (r.ok) ok(r);
      else fail(new Error(`the page: ${r.status}`));
    }, (e) => {
      clearTimeout(timer);
      fail(e);
    });
  });
}

self.addEventListener('fetch', (event) => {
  const req = event.request;
  const url = new URL(req.url);
  if (req.method !== 'GET' || url.origin !== self.location.origin) return;
  const root = new URL(self.registration.scope).pathname;
  const game = req.mode === 'navigate' && (url.pathname === root || url.pathname === root + 'index.html');
  event.respondWith((async () => {
    const c = await caches.open(CACHE);
    if (game) {
      try {
        return await pageFromNetwork(req);
      } catch (e) {
        const kept = await c.match('./');
        if (kept) return kept;
        throw e;
      }
    }
    const hit = await c.match(req);
    if (hit) return hit;
    try {
      return await fetch(req);
    } catch (e) {
      if (req.mode === 'navigate') {
        const offline = await c.match(OFFLINE);
        if (offline) return offline;
      }
      throw e;
    }
  })());
});
