// Starts the site's server and Debian's chromium (found on PATH, or DOCKHOP_CHROMIUM) under
// playwright-core, which never downloads a browser of its own. Phone contexts: 390x844 points,
// touch, a chosen device pixel ratio.
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { dirname, join } from 'node:path';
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

export async function start() {
  if (!existsSync(join(siteDir, 'index.html'))) throw new Error(`no site in ${siteDir}: run scripts/web`);
  const { server, url } = await serveSite(siteDir);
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

export function phone(browser, dpr = 2) {
  return browser.newContext({
    viewport: { width: 390, height: 844 },
    deviceScaleFactor: dpr,
    isMobile: true,
    hasTouch: true,
  });
}

// Opens the game with the given command-line options and waits for its first frame.
export async function openGame(context, url, args = '', timeout = 60000) {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => {
    if (process.env.DOCKHOP_WEB_VERBOSE) console.log(`[page] ${m.text()}`);
  });
  const query = args ? `?args=${encodeURIComponent(args)}` : '';
  await page.goto(url + query);
  await page.waitForFunction(() => window.dockhop && window.dockhop.drawn() > 0, null, { timeout });
  return { page, errors };
}

export async function state(page) {
  const text = await page.evaluate(() => window.dockhop.state());
  return JSON.parse(text);
}
