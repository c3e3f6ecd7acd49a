// The save in the browser: a won level is in IndexedDB at once and survives a reload right after;
// where IndexedDB is missing or fails, the game plays on with its save in memory, says so once,
// tries again, and never hangs.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { acceptConsent, openGame, phone, state, storedSave, waitState, siteForTests } from './browser.mjs';

const NOTICE = "progress can't be saved on this browser";

const site = siteForTests();

// Every notice the page showed, seen as it appears (it goes by itself after a few seconds).
function watchNotices() {
  window.__notices = [];
  new MutationObserver(() => {
    const n = document.getElementById('notice');
    if (n && !n.hidden) window.__notices.push(n.textContent);
  }).observe(document, { subtree: true, attributes: true, attributeFilter: ['hidden'], childList: true });
}

function notices(page) {
  return page.evaluate(() => [...new Set(window.__notices)]);
}

describe('saves', () => {
  test('a won level is stored at once and kept by a reload soon after', async () => {
    const context = await phone(site.browser, 1);
    try {
      // One level won per timing, each on top of the last: the reload comes this long after the
      // win is recorded (0: as soon as the page shows it).
      const timings = [0, 300, 1500];
      let level = 0;
      for (const [i, delayMs] of timings.entries()) {
        const { page, errors } = await openGame(context, site.url, `--bot perfect --levels 1 --seed ${11 + i}`);
        const won = await waitState(page, (s, n) => s.prefs.level === n + 1, level, 120000);
        const wonAt = Date.now();
        if (delayMs === 300) {
          // Without a reload: IndexedDB has it before the next few-second copy could.
          await page.waitForFunction(() => window.dockhop.saves().done > 0, null, { timeout: 1000, polling: 20 });
          const live = await page.evaluate(() => window.dockhop.saveBytes());
          const stored = await storedSave(page);
          assert.ok(Date.now() - wonAt < 2500, 'stored well before the regular copy');
          assert.deepEqual(stored, live, 'IndexedDB holds the won level');
        }
        await page.waitForTimeout(Math.max(0, delayMs - (Date.now() - wonAt)));
        await page.reload({ waitUntil: 'commit', timeout: 60000 });
        await page.waitForFunction(() => window.dockhop && window.dockhop.drawn() > 0, null, { timeout: 60000 });
        const again = await state(page);
        level += 1;
        assert.equal(again.prefs.level, level, `reloaded ${delayMs} ms after the win: the level is kept`);
        assert.equal(again.prefs.coinsInGame, won.prefs.coinsInGame, `reloaded ${delayMs} ms after the win: the coins are kept`);
        assert.deepEqual(errors, []);
        await page.close();
      }
    } finally {
      await context.close();
    }
  });

  // Each way storage fails: how to make it fail before the page loads, and how to mend it.
  const failures = {
    'no IndexedDB': {
      init: () => Object.defineProperty(window, 'indexedDB', { value: undefined, configurable: true }),
      mendable: false,
    },
    'IndexedDB refuses to open': {
      init: () => {
        window.__storageBroken = true;
        const open = IDBFactory.prototype.open;
        IDBFactory.prototype.open = function (name, ...rest) {
          if (!window.__storageBroken) return open.call(this, name, ...rest);
          const req = { error: new DOMException('refused for the test', 'UnknownError') };
          setTimeout(() => req.onerror && req.onerror({ preventDefault() {} }), 10);
          return req;
        };
      },
      mend: (page) => page.evaluate(() => { window.__storageBroken = false; }),
    },
    'a full quota': {
      before: async (page) => {
        const cdp = await page.context().newCDPSession(page);
        await cdp.send('Storage.overrideQuotaForOrigin', { origin: new URL(site.url).origin, quotaSize: 1 });
        page.__cdp = cdp;
      },
      mend: (page) => page.__cdp.send('Storage.overrideQuotaForOrigin', { origin: new URL(site.url).origin }),
    },
    'writes that fail': {
      init: () => {
        window.__storageBroken = true;
        const put = IDBObjectStore.prototype.put;
        IDBObjectStore.prototype.put = function (...args) {
          const req = put.apply(this, args);
          if (window.__storageBroken) this.transaction.abort();
          return req;
        };
      },
      mend: (page) => page.evaluate(() => { window.__storageBroken = false; }),
    },
  };

  for (const [name, how] of Object.entries(failures)) {
    test(`${name}: the game plays on, says once that progress can't be saved, and tries again`, async () => {
      const context = await phone(site.browser, 1);
      await context.addInitScript(watchNotices);
      if (how.init) await context.addInitScript(how.init);
      try {
        const { page, errors } = await openGame(context, site.url, '--seed 21', { before: how.before });
        // A write the game keeps (the consent), then the regular copies fail.
        await acceptConsent(page);
        await page.waitForFunction(() => window.dockhop.saves().failed >= 2, null, { timeout: 30000 });
        const saves = await page.evaluate(() => window.dockhop.saves());
        assert.equal(saves.done, 0, `nothing was reported saved (${saves.lastError})`);
        assert.equal(saves.notices, 1, 'one notice for all the failures');
        assert.deepEqual(await notices(page), [NOTICE]);
        const s = await state(page);
        assert.equal(s.prefs.GDPR, 1, 'the save is kept in memory');
        const f = await page.evaluate(() => window.dockhop.frames());
        await page.waitForFunction((n) => window.dockhop.frames() > n + 30, f, { timeout: 10000 });
        assert.deepEqual(errors, []);
        if (how.mendable === false) return;

        // Storage works again: the next copy gets through, with the save as the game has it.
        await how.mend(page);
        await page.waitForFunction(() => window.dockhop.saves().done > 0, null, { timeout: 15000 });
        await page.waitForFunction(() => !window.dockhop.saves().running, null, { timeout: 10000 });
        assert.deepEqual(await storedSave(page), await page.evaluate(() => window.dockhop.saveBytes()));
      } finally {
        await context.close();
      }
    });
  }

  test('a stored save that could not be read is not overwritten by a fresh game', async () => {
    const context = await phone(site.browser, 1);
    try {
      // A save with a level won, then a start where the first read fails.
      const first = await openGame(context, site.url, '--bot perfect --levels 1 --seed 31');
      await waitState(first.page, (s) => s.prefs.level === 1, null, 120000);
      await first.page.waitForFunction(() => window.dockhop.saves().done > 0 && !window.dockhop.saves().running);
      const kept = await storedSave(first.page);
      await first.page.close();

      await context.addInitScript(watchNotices);
      await context.addInitScript(() => {
        const open = IDBFactory.prototype.open;
        let refused = 0;
        IDBFactory.prototype.open = function (name, ...rest) {
          // Only the game's first open fails (a test's own opens name no version).
          if (refused++ > 0 || rest.length === 0) return open.call(this, name, ...rest);
          const req = { error: new DOMException('refused for the test', 'UnknownError') };
          setTimeout(() => req.onerror && req.onerror({ preventDefault() {} }), 10);
          return req;
        };
      });
      const { page } = await openGame(context, site.url, '--seed 32');
      assert.equal((await state(page)).prefs.level ?? 0, 0, 'the game started without the save');
      await page.waitForFunction(() => window.dockhop.saves().failed >= 1, null, { timeout: 20000 });
      assert.deepEqual(await storedSave(page), kept, 'the stored save with its won level is untouched');
      assert.deepEqual(await notices(page), [NOTICE]);
    } finally {
      await context.close();
    }
  });
});
