// Runs Lighthouse (the pinned npm package) on Debian's chromium against the built site served
// locally, in its default mobile preset (a phone's screen, simulated slow 4G and a slower CPU).
// Prints the scores of performance, accessibility, best practices and SEO, and every audit that
// did not pass; writes the whole report to build/lighthouse/report.json.
//   node tests/web/lighthouse.mjs [SITE_DIR]
import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import * as chromeLauncher from 'chrome-launcher';
import lighthouse from 'lighthouse';
import { CHROMIUM_ARGS, findChromium, siteDir } from './browser.mjs';
import { serveSite } from '../../platform/web/serve.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const dir = process.argv[2] || siteDir;
const { server, url } = await serveSite(dir);
const chrome = await chromeLauncher.launch({
  chromePath: findChromium(),
  chromeFlags: ['--headless=new', '--no-sandbox', ...CHROMIUM_ARGS],
});
let result;
try {
  result = await lighthouse(url, {
    port: chrome.port,
    output: 'json',
    logLevel: 'error',
    onlyCategories: ['performance', 'accessibility', 'best-practices', 'seo'],
  });
} finally {
  await chrome.kill();
  await new Promise((ok) => server.close(ok));
}
const lhr = result.lhr;
const out = join(root, 'build', 'lighthouse');
mkdirSync(out, { recursive: true });
writeFileSync(join(out, 'report.json'), result.report);
console.log(`lighthouse ${lhr.lighthouseVersion} on ${lhr.environment.hostUserAgent.match(/Chrome\/[\d.]+/)?.[0]}, ${lhr.configSettings.formFactor}, ${url}`);
for (const c of Object.values(lhr.categories)) console.log(`  ${c.title.padEnd(16)} ${Math.round(c.score * 100)}`);
const metrics = ['first-contentful-paint', 'largest-contentful-paint', 'total-blocking-time', 'cumulative-layout-shift', 'speed-index', 'interactive'];
console.log('metrics:');
for (const id of metrics) if (lhr.audits[id]) console.log(`  ${lhr.audits[id].title.padEnd(26)} ${lhr.audits[id].displayValue || ''}`);
console.log('audits not passed:');
const weighted = new Set(Object.values(lhr.categories).flatMap((c) => c.auditRefs.map((r) => r.id)));
for (const a of Object.values(lhr.audits)) {
  if (!weighted.has(a.id) || a.score === null || a.score >= 0.9 || a.scoreDisplayMode === 'informative' || a.scoreDisplayMode === 'manual') continue;
  console.log(`  ${a.id} (${a.score}): ${a.title}${a.displayValue ? ' - ' + a.displayValue : ''}`);
}
console.log(`report: ${join(out, 'report.json')}`);
