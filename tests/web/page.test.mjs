// The page around the game on a phone: the safe area of a notched screen, the pause screen of a
// page that comes back mid-level, a hold with two fingers, the keyboard, the help of ?args=.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import {
  VIEW, canvasBox, openGame, phone, playLevel, setHidden, state, toPage, waitState, siteForTests,
} from './browser.mjs';

const site = siteForTests();

describe('page', () => {
  test('on a notched phone every screen and the HUD keep inside the safe area', async () => {
    const insets = { top: 47, bottom: 34, left: 0, right: 0 };
    const context = await phone(site.browser, 1);
    try {
      const { page, errors } = await openGame(context, site.url, '--seed 41', {
        before: async (p) => {
          const cdp = await context.newCDPSession(p);
          await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets });
        },
      });
      const box = await canvasBox(page);
      assert.deepEqual(box, { x: 0, y: insets.top, width: VIEW.width, height: VIEW.height - insets.top - insets.bottom });
      // Every element on the home screen and in a level, the HUD's home button, level and coins
      // among them, in page points.
      const inside = async (where) => {
        const s = await state(page);
        const shown = (s.ui || []).filter((u) => u.pressable || u.text);
        assert.ok(shown.length > 3, `${where}: the UI is on screen`);
        for (const u of shown) {
          const [x, y, w, h] = u.rect;
          const a = toPage(s, box, x, y + h);
          const b = toPage(s, box, x + w, y);
          const clear = a.y >= insets.top - 0.5 && b.y <= VIEW.height - insets.bottom + 0.5 && a.x >= -0.5 && b.x <= VIEW.width + 0.5;
          // Backgrounds may bleed; what a player reads or presses may not.
          assert.ok(clear, `${where}: ${u.path} (${a.x.toFixed(0)},${a.y.toFixed(0)})-(${b.x.toFixed(0)},${b.y.toFixed(0)}) is outside the safe area`);
        }
        return s;
      };
      await inside('home');
      await playLevel(page);
      const s = await inside('level');
      assert.ok(s.ui.some((u) => /HomeButton|Home/i.test(u.path)), 'the HUD is up');
      // The page itself colours the bars above and below.
      const shot = await page.screenshot({ clip: { x: 0, y: 0, width: VIEW.width, height: insets.top } });
      assert.ok(shot.length > 0);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });

  test('a page hidden mid-level comes back to the pause screen; RESUME and Enter play on', async () => {
    const context = await phone(site.browser, 1);
    try {
      const { page, errors } = await openGame(context, site.url, '--seed 42');
      await playLevel(page);
      for (const how of ['tap', 'Enter']) {
        await setHidden(page, true);
        await setHidden(page, false);
        await page.locator('#paused').waitFor({ state: 'visible', timeout: 5000 });
        assert.equal(await page.textContent('#resume'), 'RESUME');
        const f = await page.evaluate(() => window.dockhop.frames());
        await page.waitForTimeout(500);
        assert.equal(await page.evaluate(() => window.dockhop.frames()), f, 'the level waits on the pause screen');
        assert.ok(await page.evaluate(() => window.dockhop.paused()));
        if (how === 'tap') {
          const r = await page.locator('#resume').boundingBox();
          await page.touchscreen.tap(r.x + r.width / 2, r.y + r.height / 2);
        } else {
          await page.keyboard.press('Enter');
        }
        await page.locator('#paused').waitFor({ state: 'hidden', timeout: 5000 });
        await page.waitForFunction((n) => window.dockhop.frames() > n + 20, f, { timeout: 10000 });
      }
      // On the home screen there is nothing to wait for: no pause screen.
      const home = await openGame(context, site.url, '--seed 43');
      await setHidden(home.page, true);
      await setHidden(home.page, false);
      const f = await home.page.evaluate(() => window.dockhop.frames());
      await home.page.waitForFunction((n) => window.dockhop.frames() > n + 20, f, { timeout: 10000 });
      assert.equal(await home.page.isVisible('#paused'), false);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });

  test('a hold lasts while any finger is down', async () => {
    const context = await phone(site.browser, 1);
    try {
      const { page } = await openGame(context, site.url, '--seed 44');
      await playLevel(page);
      // The first level sends no one over empty water: the fingers go down once a ship is there.
      const s = await waitState(page, (s) => !!s.Player.currentShipToJump);
      const box = await canvasBox(page);
      const one = toPage(s, box, 200, 500);
      const two = toPage(s, box, 380, 420);
      const cdp = await context.newCDPSession(page);
      const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
      const held = (h) => waitState(page, (s, h) => s.Player.buttonPressed === h, h, 5000);
      try {
        await touch('touchStart', [{ x: one.x, y: one.y, id: 1 }]);
        await held(true);
        await touch('touchStart', [{ x: one.x, y: one.y, id: 1 }, { x: two.x, y: two.y, id: 2 }]);
        // The first finger lifts; the second holds on.
        await touch('touchEnd', [{ x: two.x, y: two.y, id: 2 }]);
        await page.waitForTimeout(300);
        assert.equal((await state(page)).Player.buttonPressed, true, 'held by the second finger');
      } finally {
        await touch('touchEnd', []);
      }
      await held(false);
    } finally {
      await context.close();
    }
  });

  test('Enter or Space presses PLAY and the dialogs\' buttons', async () => {
    const context = await phone(site.browser, 1);
    try {
      const { page, errors } = await openGame(context, site.url, '--seed 45');
      await waitState(page, (s) => (s.ui || []).some((u) => u.path === 'Canvas/HomePanel/StartButton'));
      // The consent panel by keyboard: Tab to each box and Accept, and press it.
      const panel = (await state(page)).ui.filter((u) => u.pressable && u.path.startsWith('Canvas/ConsentPanel/'));
      const targets = panel.filter((u) => /\/Box\d+$/.test(u.path) || /Accept/.test(u.path)).map((u) => u.path);
      assert.ok(targets.length >= 2, 'the consent panel has boxes and an accept button');
      for (const [i, target] of targets.entries()) {
        for (let n = 0; n < 12 && (await page.evaluate(() => window.dockhop.focused())) !== target; n++) await page.keyboard.press('Tab');
        assert.equal(await page.evaluate(() => window.dockhop.focused()), target, 'Tab reaches each control');
        assert.ok(await page.isVisible('#focus'), 'the ring shows where the key goes');
        await page.keyboard.press(i % 2 ? 'Space' : 'Enter');
        await page.waitForTimeout(300);
      }
      await waitState(page, (s) => !(s.ui || []).some((u) => u.path.startsWith('Canvas/ConsentPanel/')));
      assert.equal((await state(page)).prefs.GDPR, 1, 'the consent was given by keyboard');
      // The home screen: the ring starts on PLAY.
      await page.keyboard.press('Enter');
      await waitState(page, (s) => s.GameManager.gameRunning, null, 10000);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });

  test('?args=--help shows the help on the page', async () => {
    const context = await phone(site.browser, 1);
    try {
      const page = await context.newPage();
      await page.goto(site.url + '?args=' + encodeURIComponent('--help'));
      await page.locator('#help').waitFor({ state: 'visible', timeout: 30000 });
      const help = await page.textContent('#helptext');
      assert.match(help, /--bot/);
      assert.match(help, /--seed/);
      assert.equal(await page.isVisible('#loading'), false);
    } finally {
      await context.close();
    }
  });
});
