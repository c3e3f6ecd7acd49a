// Starts the site's server and Debian's chromium (found on PATH, or DOCKHOP_CHROMIUM) under
// playwright-core, which never downloads a browser of its own. Phone contexts: 390x844 points,
// touch, a chosen device pixel ratio. With the helpers every browser test shares: the game's
// state, its UI on the page, taps, a hidden page, the save as IndexedDB holds it.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { after, before } from 'node:test';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { serveSite } from '../../platform/web/serve.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
export const siteDir = process.env.DOCKHOP_WEB_SITE || join(root, 'build', 'web', 'site');

export function findChromium() {
  if (process.env.DOCKHOP_CHROMIUM) return process.env.DOCKHOP_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      const p = execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
      if (p) return p;
    } catch {
      // not this one
    }
  }
  throw new Error('no chromium on PATH (scripts/setup-web installs Debian\'s); or set DOCKHOP_CHROMIUM');
}

// The software rasteriser: the same on every machine, and what the frame rates are measured on.
export const CHROMIUM_ARGS = [
  '--use-angle=swiftshader',
  '--enable-unsafe-swiftshader',
  '--ignore-gpu-blocklist',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--disable-quic',
  '--disable-features=Translate,MediaRouter',
  '--autoplay-policy=user-gesture-required',
];

// Serves dir (the built site unless told) and starts chromium. onRequest(req) sees every request
// the server answers.
export async function start(dir = siteDir, { onRequest } = {}) {
  if (!existsSync(join(dir, 'index.html'))) throw new Error(`no site in ${dir}: run scripts/web`);
  const { server, url } = await serveSite(dir, 0, '127.0.0.1', onRequest);
  const browser = await chromium.launch({ executablePath: findChromium(), headless: true, args: CHROMIUM_ARGS });
  return {
    url,
    browser,
    async close() {
      await browser.close();
      await new Promise((ok) => server.close(ok));
    },
  };
}

// The site and browser of one test file: started before its tests (after ready(), if given),
// closed after them. Its url and browser are there once the first test runs.
export function siteForTests(ready) {
  const site = {};
  before(async () => {
    if (ready) ready();
    Object.assign(site, await start());
  });
  after(async () => {
    if (site.close) await site.close();
  });
  return site;
}

export const VIEW = { width: 390, height: 844 };

export function phone(browser, dpr = 2) {
  return browser.newContext({
    viewport: { width: 390, height: 844 },
    deviceScaleFactor: dpr,
    isMobile: true,
    hasTouch: true,
  });
}

// Opens the game with the given command-line options and waits for its first frame.
// options.before(page) runs before the page loads (a CDP override, say). The navigation is
// awaited only until the page commits: the first frame is the signal, under its own timeout,
// and the load event's separate 30 s limit only made a slow machine's start fail.
export async function openGame(context, url, args = '', { timeout = 60000, before } = {}) {
  const page = await context.newPage();
  if (before) await before(page);
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => {
    if (process.env.DOCKHOP_WEB_VERBOSE) console.log(`[page] ${m.text()}`);
  });
  const query = args ? `?args=${encodeURIComponent(args)}` : '';
  await page.goto(url + query, { waitUntil: 'commit', timeout });
  await page.waitForFunction(() => window.dockhop && window.dockhop.drawn() > 0, null, { timeout });
  return { page, errors };
}

export async function state(page) {
  const text = await page.evaluate(() => window.dockhop.state());
  return JSON.parse(text);
}

// Waits until predicate(state, arg) holds in the page (the predicate runs there) and returns
// that state.
export async function waitState(page, predicate, arg, timeout = 30000) {
  const handle = await page.waitForFunction(
    ([src, a]) => {
      const s = JSON.parse(window.dockhop.state());
      return new Function('s', 'a', `return (${src})(s, a);`)(s, a) ? s : null;
    },
    [predicate.toString(), arg],
    { timeout, polling: 50 });
  return handle.jsonValue();
}

export function uiElement(s, path) {
  return (s.ui || []).find((u) => u.path === path);
}

// The canvas's box on the page, in points.
export function canvasBox(page) {
  return page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { x: r.left, y: r.top, width: r.width, height: r.height };
  });
}

// A point of the reference screen (origin bottom-left) in page points: the UI is laid out on the
// canvas's shape and the canvas is where the page put it.
export function toPage(s, box, x, y) {
  const [sw, sh] = s.screen;
  assert.ok(Math.abs(sh / sw - box.height / box.width) < 0.01,
            `the UI is laid out on the canvas's shape (${sw}x${sh}, canvas ${box.width}x${box.height})`);
  return { x: box.x + (x / sw) * box.width, y: box.y + (1 - y / sh) * box.height };
}

export async function tapUi(page, path) {
  const s = await state(page);
  const el = uiElement(s, path);
  assert.ok(el, `${path} is on screen; shown: ${(s.ui || []).filter((u) => u.pressable).map((u) => u.path).join(', ')}`);
  const [x, y, w, h] = el.rect;
  const p = toPage(s, await canvasBox(page), x + w / 2, y + h / 2);
  await page.touchscreen.tap(p.x, p.y);
}

// The first-start consent panel, where the scene has one: tick its boxes and accept, as a
// player would.
export async function acceptConsent(page) {
  const s = await state(page);
  const panel = (s.ui || []).filter((u) => u.pressable && u.path.startsWith('Canvas/ConsentPanel/'));
  if (panel.length === 0) return;
  for (const box of panel.filter((u) => /\/Box\d+$/.test(u.path))) await tapUi(page, box.path);
  const accept = panel.find((u) => /Accept/.test(u.path));
  assert.ok(accept, 'the consent panel has an accept button');
  await tapUi(page, accept.path);
  // SwiftShader at a pixel ratio of 3 on a loaded machine can take a while to show the frames.
  await waitState(page, (s) => !(s.ui || []).some((u) => u.path.startsWith('Canvas/ConsentPanel/')));
}

// From the home screen into a level, as a player: the consent panel where there is one, then PLAY.
export async function playLevel(page) {
  await waitState(page, (s) => (s.ui || []).some((u) => u.path === 'Canvas/HomePanel/StartButton'));
  await acceptConsent(page);
  await tapUi(page, 'Canvas/HomePanel/StartButton');
  return waitState(page, (s) => s.GameManager.gameRunning);
}

// The page as the browser sees it when the tab goes to the background. Headless chromium keeps
// every tab visible, so the change is made the way the browser reports it: the two properties
// and the event.
export async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

// The save file as IndexedDB holds it (the folder the page mounts at /save); null if none.
export function storedSave(page) {
  return page.evaluate(() => new Promise((ok, fail) => {
    const open = indexedDB.open('/save');
    open.onerror = () => fail(open.error);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) {
        db.close();
        ok(null);
        return;
      }
      const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('/save/prefs.sqlite3');
      get.onerror = () => fail(get.error);
      get.onsuccess = () => {
        db.close();
        ok(get.result ? Array.from(get.result.contents) : null);
      };
    };
  }));
}

// Polls fn(arg) in the page, awaited there (waitForFunction does not wait on a promise), until it
// is truthy; returns its value.
export async function until(page, fn, arg, timeout = 30000, every = 250) {
  const end = Date.now() + timeout;
  for (;;) {
    const v = await page.evaluate(fn, arg);
    if (v) return v;
    if (Date.now() > end) throw new Error(`timed out after ${timeout} ms waiting for ${fn.toString().slice(0, 120)}`);
    await new Promise((ok) => setTimeout(ok, every));
  }
}
