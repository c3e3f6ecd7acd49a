// The same seed and the same bot give the same game in the page as in the native runner: a few
// thousand frames of each bot on three seeds, the page's snapshot against the native
// --dump-state of the same arguments, field by field.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, test } from 'node:test';
import { openGame, phone, siteForTests, state } from './browser.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const headless = process.env.DOCKHOP_HEADLESS || join(root, 'build', 'default', 'app', 'dockhop-headless');
const FRAMES = Number(process.env.DOCKHOP_DETERMINISM_FRAMES || 3000);
const SEEDS = [1, 7, 99];

// The bots this build has: the human-like one where it is built.
function bots() {
  const help = execFileSync(headless, ['--help'], { encoding: 'utf8' });
  return ['perfect', 'random', 'human'].filter((b) => new RegExp(`\\b${b}\\b`).test(help));
}

function nativeState(args, size) {
  const dir = mkdtempSync(join(tmpdir(), 'dockhop-det-'));
  try {
    const file = join(dir, 'state.json');
    execFileSync(headless, [...args, '--size', size, '--data-dir', join(dir, 'save'), '--dump-state', file], {
      stdio: ['ignore', 'ignore', 'pipe'],
    });
    return JSON.parse(readFileSync(file, 'utf8'));
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// Every leaf of a snapshot under its path ("ships[0].position[1]").
function leaves(value, path = '', out = new Map()) {
  if (value !== null && typeof value === 'object') {
    const keys = Array.isArray(value) ? value.keys() : Object.keys(value);
    let empty = true;
    for (const k of keys) {
      empty = false;
      leaves(value[k], Array.isArray(value) ? `${path}[${k}]` : path ? `${path}.${k}` : k, out);
    }
    if (empty) out.set(path, Array.isArray(value) ? '[]' : '{}');
  } else {
    out.set(path, value);
  }
  return out;
}

// Only the screen's shape and what it moves may differ, where the page's shape is not the
// native --size.
const mayDiffer = (path) => path.startsWith('screen') || /^ui\[\d+\]\.rect/.test(path);

function differences(native, page) {
  const a = leaves(native), b = leaves(page);
  const out = [];
  for (const k of new Set([...a.keys(), ...b.keys()])) {
    if (mayDiffer(k)) continue;
    if (!Object.is(a.get(k), b.get(k))) out.push(`${k}: native ${JSON.stringify(a.get(k))}, page ${JSON.stringify(b.get(k))}`);
  }
  return out;
}

const site = siteForTests(() =>
  assert.ok(existsSync(headless), `no native runner at ${headless}: build the default preset first`));

describe('native and browser snapshots', () => {
  for (const bot of existsSync(headless) ? bots() : []) {
    for (const seed of SEEDS) {
      test(`${bot} bot, seed ${seed}, ${FRAMES} frames`, async () => {
        const args = ['--bot', bot, '--seed', String(seed), '--frames', String(FRAMES)];
        const context = await phone(site.browser, 1);
        try {
          const { page, errors } = await openGame(context, site.url, args.join(' '));
          // Stepped in slices, so the page stays responsive between them.
          await page.waitForFunction(
            () => {
              window.dockhop.step(500);
              return window.dockhop.ended();
            },
            null,
            { timeout: 120000, polling: 10 });
          const inPage = await state(page);
          assert.equal(inPage.frame, FRAMES, 'the page ran the whole run');
          // The native screen of the page's shape (390x844 points at ratio 1).
          const native = nativeState(args, '390x844');
          const diff = differences(native, inPage);
          assert.deepEqual(diff.slice(0, 20), [], `${diff.length} fields differ`);
          assert.deepEqual(errors, []);
        } finally {
          await context.close();
        }
      });
    }
  }
});
