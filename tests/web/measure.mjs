// Measures the web build in Chromium's software rasteriser (SwiftShader) in a phone's viewport
// (390x844 points) at device pixel ratios 1, 2 and 3: the first frame after navigation, and over a
// stretch of the perfect bot's play the frames shown a second, the game steps a second (60 is full
// speed) and the 3D pass's resolution the adaptive scale settled on.
//   node tests/web/measure.mjs [SECONDS] [RATIOS]      e.g. node tests/web/measure.mjs 15 1,2,3
import { cpus, loadavg } from 'node:os';
import { openGame, phone, start } from './browser.mjs';

const seconds = Number(process.argv[2] || 12);
const ratios = (process.argv[3] || '1,2,3').split(',').map(Number);
const warmup = 3;

const site = await start();
const rows = [];
try {
  for (const dpr of ratios) {
    const context = await phone(site.browser, dpr);
    try {
      const { page, errors } = await openGame(context, site.url, '--bot perfect --seed 1');
      const firstFrameMs = await page.evaluate(() => window.dockhop.firstFrameMs());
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
        firstFrameMs: Math.round(firstFrameMs),
        shownPerSecond: +((b.drawn - a.drawn) / dt).toFixed(1),
        stepsPerSecond: +((b.frames - a.frames) / dt).toFixed(1),
        refreshPerSecond: +(raf / dt).toFixed(1),
        renderScale: await page.evaluate(() => window.dockhop.renderScale()),
        errors: errors.length,
      });
    } finally {
      await context.close();
    }
  }
} finally {
  await site.close();
}
// SwiftShader runs on the CPU: the machine's load bears on every figure.
console.log(`load average ${loadavg().map((l) => l.toFixed(1)).join(' ')} on ${cpus().length} cores`);
console.table(rows);
console.log(JSON.stringify(rows));
