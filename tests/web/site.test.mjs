// The site as a server and the service worker deliver it: compressed files with validators, each
// file downloaded once on a first visit, a new build taken up at the next start, an offline page.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { appendFileSync, cpSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, describe, test } from 'node:test';
import { openGame, phone, siteDir, start, until } from './browser.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
// The linker's output, which the site is made from.
const gameDir = join(siteDir, '..', 'game');

// The game's files as the built page names them.
function pageFiles(dir) {
  const html = readFileSync(join(dir, 'index.html'), 'utf8');
  return JSON.parse(/var FILES = (\{.*?\});/.exec(html)[1]);
}

// A site made from a copy of the linker's output; change(gameCopy) makes it another build.
function deploy(site, game, change) {
  if (change) change(game);
  execFileSync('python3', [join(root, 'platform', 'web', 'site.py'), 'finish', game, site, root], { stdio: 'pipe' });
  execFileSync('node', [join(root, 'platform', 'web', 'precompress.mjs'), site], { stdio: 'pipe' });
  return pageFiles(site).build;
}

describe('site', () => {
  let work, site, requests;
  before(async () => {
    work = mkdtempSync(join(tmpdir(), 'dockhop-site-'));
    // The built icons come along, so that the site's build need not draw them again.
    cpSync(siteDir, join(work, 'site'), { recursive: true, preserveTimestamps: true });
    cpSync(gameDir, join(work, 'game'), { recursive: true, preserveTimestamps: true });
    requests = [];
    site = await start(join(work, 'site'), { onRequest: (req) => requests.push(new URL(req.url, 'http://x').pathname) });
  });
  after(async () => {
    if (site) await site.close();
    if (work) rmSync(work, { recursive: true, force: true });
  });

  test('the server sends precompressed files with validators and cache rules', async () => {
    const files = pageFiles(join(work, 'site'));
    const cases = [
      // [path, Accept-Encoding, expected Content-Encoding, expected Cache-Control]
      [files.wasm.url, 'gzip, deflate, br', 'br', /immutable/],
      [files.js.url, 'gzip', 'gzip', /max-age=31536000/],
      [files.data.url, 'identity', null, /immutable/],
      ['', 'br', 'br', /^no-cache$/],
      ['sw.js', 'gzip, br;q=0', 'gzip', /^no-cache$/],
      ['icon-192.png', 'gzip, br', null, /^no-cache$/],
    ];
    for (const [path, accept, coding, cache] of cases) {
      const r = await fetch(site.url + path, { headers: { 'Accept-Encoding': accept } });
      assert.equal(r.status, 200, path);
      assert.equal(r.headers.get('content-encoding'), coding, `${path || '/'} with ${accept}`);
      assert.match(r.headers.get('cache-control'), cache, path);
      assert.match(r.headers.get('vary'), /Accept-Encoding/);
      const etag = r.headers.get('etag');
      assert.ok(etag, `${path} has an ETag`);
      await r.arrayBuffer();
      const again = await fetch(site.url + path, { headers: { 'Accept-Encoding': accept, 'If-None-Match': etag } });
      assert.equal(again.status, 304, `${path}: a matching ETag is answered without a body`);
    }
    // The wasm goes out as brotli, at well under half its size.
    const wasm = await fetch(site.url + files.wasm.url, { headers: { 'Accept-Encoding': 'br' } });
    assert.ok(Number(wasm.headers.get('content-length')) < files.wasm.size / 2);
    assert.equal((await fetch(site.url + 'no-such-file.js')).status, 404);
    assert.equal((await fetch(site.url + '..%2f..%2fetc%2fpasswd')).status, 403);
  });

  test('a first visit downloads each file once, and a new build runs at the next start', async () => {
    const context = await phone(site.browser, 1);
    try {
      const a = pageFiles(join(work, 'site'));
      requests.length = 0;
      const { page, errors } = await openGame(context, site.url);
      assert.equal(await page.evaluate(() => window.dockhop.build), a.build);
      // The worker keeps the build offline, from the page's own downloads.
      await page.evaluate(() => navigator.serviceWorker.ready);
      await until(page, async (name) => {
        const c = await caches.open(name);
        return (await c.keys()).length >= 9 && navigator.serviceWorker.controller !== null;
      }, a.cache);
      for (const f of [a.js, a.wasm, a.data]) {
        assert.equal(requests.filter((p) => p === '/' + f.url).length, 1, `${f.url} was downloaded once: ${requests.join(' ')}`);
      }

      // Build B: another script. The player opens the game again: B runs.
      const b = deploy(join(work, 'site'), join(work, 'game'), (game) => appendFileSync(join(game, 'index.js'), '\n// build B\n'));
      assert.notEqual(b, a.build);
      await page.goto(site.url);
      await page.waitForFunction(() => window.dockhop && window.dockhop.drawn() > 0, null, { timeout: 60000 });
      assert.equal(await page.evaluate(() => window.dockhop.build), b, 'the reopened game is build B');
      // B's worker takes over and drops A's files; B then starts offline too.
      await until(page, async (name) => (await caches.keys()).join() === name, 'dockhop-' + b);
      await context.setOffline(true);
      await page.goto(site.url);
      await page.waitForFunction(() => window.dockhop && window.dockhop.drawn() > 0, null, { timeout: 60000 });
      assert.equal(await page.evaluate(() => window.dockhop.build), b, 'offline, build B starts');

      // An address the site has not, offline: the offline page rather than the browser's error.
      await page.goto(site.url + 'no-such-page');
      assert.match(await page.textContent('h1'), /offline/i);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
});
