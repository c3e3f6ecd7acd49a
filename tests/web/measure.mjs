// Measures the web build in Chromium's software rasteriser (SwiftShader) in a phone's viewport
// (390x844 points):
// - cold loads under two throttled networks (CDP): the first frame after navigation, the bytes
//   that came over the network, and the longest main-thread task in the 3 s after the first frame;
// - at device pixel ratios 1, 2 and 3, over a stretch of the perfect bot's play: the frames shown
//   a second, the game steps a second (60 is full speed), the canvas's size and the 3D pass's
//   resolution the adaptive scale settled on;
// - at ratios 2 and 3 the interaction to next paint of a player's taps (consent, PLAY, holds).
//   node tests/web/measure.mjs [SECONDS] [RATIOS] [NETWORKS]    e.g. node tests/web/measure.mjs 12 1,2,3 4g,3g
// DOCKHOP_WEB_SITE measures another build's site (an older one, say).
import { cpus, loadavg } from 'node:os';
import { acceptConsent, canvasBox, openGame, phone, start, tapUi, toPage, waitState } from './browser.mjs';

const seconds = Number(process.argv[2] || 12);
const ratios = (process.argv[3] || '1,2,3').split(',').filter(Boolean).map(Number);
const networks = (process.argv[4] || '4g,3g').split(',').filter(Boolean);
const warmup = 3;

// Throughputs in bytes a second.
const PROFILES = {
  '4g': { latency: 150, downloadThroughput: (9e6 / 8), uploadThroughput: (9e6 / 8) },
  '3g': { latency: 400, downloadThroughput: (400e3 / 8), uploadThroughput: (400e3 / 8) },
};

// Long tasks and event timings from the page's start.
function observe() {
  window.__long = [];
  window.__events = [];
  try {
    new PerformanceObserver((l) => l.getEntries().forEach((e) => window.__long.push([e.startTime, e.duration])))
      .observe({ type: 'longtask', buffered: true });
    new PerformanceObserver((l) => l.getEntries().forEach((e) => {
      if (e.interactionId) window.__events.push([e.interactionId, e.duration, e.name]);
    })).observe({ type: 'event', durationThreshold: 16, buffered: true });
  } catch (e) {
    console.warn('measure: no observer', e);
  }
}

const load = () => loadavg().map((l) => l.toFixed(1)).join(' ');
const site = await start();
const loads = [];
const rows = [];
const inp = [];
try {
  for (const name of networks) {
    const context = await phone(site.browser, 2);
    await context.addInitScript(observe);
    try {
      let cdp;
      const before = async (page) => {
        cdp = await context.newCDPSession(page);
        await cdp.send('Network.enable');
        await cdp.send('Network.emulateNetworkConditions', { offline: false, ...PROFILES[name] });
      };
      let bytes = 0;
      const { page } = await openGame(context, site.url, '', {
        timeout: 180000,
        before: async (p) => {
          await before(p);
          cdp.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
        },
      });
      const firstFrameMs = await page.evaluate(() => window.dockhop.firstFrameMs());
      await page.waitForTimeout(3000);
      const long = await page.evaluate((t) => window.__long.filter(([s]) => s >= t).map(([, d]) => d), firstFrameMs);
      const longBefore = await page.evaluate((t) => window.__long.filter(([s]) => s < t).map(([, d]) => d), firstFrameMs);
      loads.push({
        network: name,
        firstFrameMs: Math.round(firstFrameMs),
        transferredKB: Math.round(bytes / 1024),
        longestTaskBeforeFirstFrameMs: Math.round(Math.max(0, ...longBefore)),
        longestTaskAfterFirstFrameMs: Math.round(Math.max(0, ...long)),
        load: load(),
      });
    } finally {
      await context.close();
    }
  }

  for (const dpr of ratios) {
    const context = await phone(site.browser, dpr);
    try {
      const { page, errors } = await openGame(context, site.url, '--bot perfect --seed 1');
      await page.waitForTimeout(warmup * 1000);
      const sample = () => page.evaluate(() => ({ t: performance.now(), frames: window.dockhop.frames(), drawn: window.dockhop.drawn() }));
      // The browser's own refresh, for comparison: animation frames over the same stretch.
      await page.evaluate(() => {
        window.__raf = 0;
        const tick = () => { window.__raf++; requestAnimationFrame(tick); };
        requestAnimationFrame(tick);
      });
      const a = await sample();
      await page.waitForTimeout(seconds * 1000);
      const b = await sample();
      const raf = await page.evaluate(() => window.__raf);
      const dt = (b.t - a.t) / 1000;
      rows.push({
        dpr,
        canvas: await page.evaluate(() => `${document.getElementById('canvas').width}x${document.getElementById('canvas').height}`),
        shownPerSecond: +((b.drawn - a.drawn) / dt).toFixed(1),
        stepsPerSecond: +((b.frames - a.frames) / dt).toFixed(1),
        refreshPerSecond: +(raf / dt).toFixed(1),
        renderScale: await page.evaluate(() => window.dockhop.renderScale()),
        errors: errors.length,
        load: load(),
      });
    } finally {
      await context.close();
    }
  }

  // A player's taps: tick the consent, accept, PLAY, then holds on the water.
  for (const dpr of ratios.filter((r) => r >= 2)) {
    const context = await phone(site.browser, dpr);
    await context.addInitScript(observe);
    try {
      const { page } = await openGame(context, site.url, '--seed 2');
      await waitState(page, (s) => (s.ui || []).some((u) => u.path === 'Canvas/HomePanel/StartButton'));
      await acceptConsent(page);
      await tapUi(page, 'Canvas/HomePanel/StartButton');
      const s = await waitState(page, (s) => s.GameManager.gameRunning);
      const p = toPage(s, await canvasBox(page), 270, 560);
      for (let i = 0; i < 6; i++) {
        await page.touchscreen.tap(p.x, p.y);
        await page.waitForTimeout(400);
      }
      await page.waitForTimeout(500);
      const events = await page.evaluate(() => window.__events);
      const worst = new Map();
      for (const [id, d] of events) worst.set(id, Math.max(worst.get(id) || 0, d));
      const all = [...worst.values()].sort((x, y) => y - x);
      inp.push({ dpr, interactions: all.length, inpMs: Math.round(all[0] || 0), medianMs: Math.round(all[Math.floor(all.length / 2)] || 0), load: load() });
    } finally {
      await context.close();
    }
  }
} finally {
  await site.close();
}
// SwiftShader runs on the CPU: the machine's load bears on every figure.
console.log(`load average ${load()} on ${cpus().length} cores`);
console.log('cold loads (a fresh phone context, throttled by CDP):');
console.table(loads);
console.log('play (the perfect bot):');
console.table(rows);
console.log('interaction to next paint (taps):');
console.table(inp);
console.log(JSON.stringify({ loads, rows, inp }));
