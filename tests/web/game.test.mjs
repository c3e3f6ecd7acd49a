// The web build in Debian's chromium, in a phone's context (390x844 points, touch): it loads and
// draws, plays by touch, keeps its save in IndexedDB across a reload, pauses and saves when hidden.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { decodePng } from './png.mjs';
import {
  VIEW, acceptConsent, canvasBox, openGame, phone, playLevel, setHidden, state, storedSave, tapUi, toPage, uiElement, until, waitState, siteForTests,
} from './browser.mjs';

const site = siteForTests();

describe('web build', () => {
  test('the page loads full screen and draws the game at the device pixel ratio', async () => {
    for (const dpr of [1, 3]) {
      const context = await phone(site.browser, dpr);
      try {
        const { page, errors } = await openGame(context, site.url);
        const page_ = await page.evaluate(() => {
          const c = document.getElementById('canvas');
          const meta = document.querySelector('meta[name=viewport]').content;
          return {
            canvas: [c.width, c.height],
            touchAction: getComputedStyle(document.body).touchAction,
            select: getComputedStyle(document.body).userSelect,
            overflow: getComputedStyle(document.body).overflow,
            meta,
            manifest: document.querySelector('link[rel=manifest]').href,
            loadingHidden: document.getElementById('loading').hidden,
            progress: document.querySelector('#loading [role=progressbar]').getAttribute('aria-valuenow'),
          };
        });
        // A pixel per device pixel up to the page's cap of 2.
        const r = Math.min(dpr, 2);
        assert.deepEqual(page_.canvas, [VIEW.width * r, VIEW.height * r], 'the canvas follows the device pixel ratio up to 2');
        assert.equal(page_.touchAction, 'none');
        assert.equal(page_.select, 'none');
        assert.equal(page_.overflow, 'hidden');
        // The page does not forbid zooming (readers need it elsewhere); the game's touch-action keeps it still.
        assert.match(page_.meta, /viewport-fit=cover/);
        assert.doesNotMatch(page_.meta, /user-scalable=no|maximum-scale/);
        assert.ok(page_.loadingHidden, 'the progress cover is gone once the game draws');
        assert.equal(page_.progress, '100', 'the bar counted every byte of the script, the code and the data');

        const manifest = await (await fetch(page_.manifest)).json();
        assert.equal(manifest.orientation, 'portrait');
        for (const icon of manifest.icons) {
          const r = await fetch(new URL(icon.src, page_.manifest));
          assert.equal(r.headers.get('content-type'), 'image/png', icon.src);
        }

        // The home screen: sky at the top, the green PLAY button where the UI says it is.
        await acceptConsent(page);
        const s = await state(page);
        const play = uiElement(s, 'Canvas/HomePanel/StartButton');
        assert.ok(play, 'the PLAY button is on screen');
        const [x, y, w, h] = play.rect;
        const centre = toPage(s, await canvasBox(page), x + w / 2, y + h * 0.15);  // below the label
        // Panels fade: look again for a few seconds before judging.
        let seen = '';
        for (let i = 0; i < 20; i++) {
          const shot = decodePng(await page.screenshot());
          assert.equal(shot.width, VIEW.width * dpr);
          const [r, g, b] = shot.pixel(centre.x * dpr, centre.y * dpr);
          const [sr, sg, sb] = shot.pixel(VIEW.width * dpr / 2, VIEW.height * dpr * 0.14);
          const green = g > 150 && g > r + 40 && g > b + 40;
          const sky = sb > 150 && sb > sr + 40;
          seen = `PLAY rgb(${r},${g},${b}), sky rgb(${sr},${sg},${sb})`;
          if (green && sky) break;
          seen += ' (not green PLAY on blue sky)';
          await page.waitForTimeout(250);
        }
        assert.doesNotMatch(seen, /not green/, seen);
        assert.deepEqual(errors, []);
      } finally {
        await context.close();
      }
    }
  });

  test('a tap on PLAY starts the level and a touch hold boards passengers', async () => {
    const context = await phone(site.browser, 2);
    try {
      const { page, errors } = await openGame(context, site.url, '--seed 2');
      await playLevel(page);

      // Hold on the water while a ship waits at the jump area, and let go before it leaves.
      const waiting = await waitState(page, (s) => s.Player.currentShipToJump && !s.Player.activeObstacle, null, 60000);
      const hold = toPage(waiting, await canvasBox(page), 270, 560);
      const cdp = await context.newCDPSession(page);
      const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
      await touch('touchStart', [{ x: hold.x, y: hold.y, id: 1 }]);
      let boarded = null;
      try {
        boarded = await waitState(page, (s) => s.ships.some((sh) => sh.filledPostion > 0) || !s.Player.currentShipToJump,
                                  null, 4000);
      } finally {
        await touch('touchEnd', []);
      }
      const after = await waitState(page, (s) => s.ships.some((sh) => sh.filledPostion > 0), null, 5000);
      assert.ok(boarded && after.GameManager.gameNotFinished, 'passengers boarded and the level goes on');

      // Sound starts with the first touch and rests while the page is hidden.
      const audio = () => page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none');
      await page.waitForFunction(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state === 'running',
                                 null, { timeout: 5000 });
      await setHidden(page, true);
      await page.waitForFunction(() => Module.SDL2.audioContext.state === 'suspended', null, { timeout: 5000 });
      await setHidden(page, false);
      await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', null, { timeout: 5000 });
      assert.equal(await audio(), 'running');
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });

  test('the perfect bot wins a level, and the stored level survives a reload', async () => {
    const context = await phone(site.browser, 1);
    // The page's vibrations, as the phone would get them.
    await context.addInitScript(() => {
      window.__vibrations = [];
      navigator.vibrate = (pattern) => {
        window.__vibrations.push(pattern);
        return true;
      };
    });
    try {
      const { page, errors } = await openGame(context, site.url, '--bot perfect --levels 1 --seed 3');
      await page.waitForFunction(() => window.dockhop.ended(), null, { timeout: 120000, polling: 250 });
      const won = await state(page);
      assert.equal(won.prefs.level, 1, 'the win advanced the stored level');
      const vibrations = await page.evaluate(() => window.__vibrations);
      assert.ok(won.haptics.length > 0, 'the level played haptics');
      assert.equal(vibrations.length, won.haptics.length, 'each haptic vibrates the phone');
      await page.waitForFunction(() => window.dockhop.saves().done > 0 && !window.dockhop.saves().running);
      assert.deepEqual(await storedSave(page), await page.evaluate(() => window.dockhop.saveBytes()),
                       'IndexedDB holds the save as the game left it');

      await page.goto(site.url);
      await page.waitForFunction(() => window.dockhop && window.dockhop.drawn() > 0, null, { timeout: 60000 });
      const again = await state(page);
      assert.equal(again.prefs.level, 1, 'the reloaded game starts from the stored level');
      assert.equal(again.prefs.coinsInGame, won.prefs.coinsInGame);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });

  test('the consent panel\'s privacy link opens the privacy page served beside the game', async () => {
    const context = await phone(site.browser, 1);
    try {
      const { page } = await openGame(context, site.url);
      const s = await waitState(page, (s) => (s.ui || []).some((u) => /ConsentPanel\/.*PrivacyLink/.test(u.path) && u.pressable));
      const link = s.ui.find((u) => /ConsentPanel\/.*PrivacyLink/.test(u.path) && u.pressable);
      const [opened] = await Promise.all([context.waitForEvent('page', { timeout: 10000 }), tapUi(page, link.path)]);
      await opened.waitForLoadState();
      assert.equal(new URL(opened.url()).pathname, '/privacy.html');
      assert.match(await opened.content(), /privacy/i);
    } finally {
      await context.close();
    }
  });

  test('?args= passes the command line\'s options, and a bad one is reported on the page', async () => {
    const context = await phone(site.browser, 1);
    try {
      // A 9:16 screen on the 390x844 page: a 390x693 canvas, the UI laid out 540x960.
      const { page } = await openGame(context, site.url, '--frames 90 --size 540x960 --seed 7');
      await page.waitForFunction(() => window.dockhop.ended(), null, { timeout: 30000 });
      const s = await state(page);
      assert.equal(await page.evaluate(() => window.dockhop.frames()), 90);
      assert.deepEqual(s.screen.map(Math.round), [540, 960]);
      assert.deepEqual(await page.evaluate(() => [canvas.width, canvas.height]), [390, 693]);

      await page.goto(site.url + '?args=' + encodeURIComponent('--levels many'));
      const message = page.locator('#message');
      await message.waitFor({ state: 'visible', timeout: 30000 });
      assert.match(await message.textContent(), /could not start: option --levels needs a whole number/);

      // Only the save folder reaches the browser's storage: another would play and lose it all.
      await page.goto(site.url + '?args=' + encodeURIComponent('--data-dir /x'));
      await message.waitFor({ state: 'visible', timeout: 30000 });
      assert.match(await message.textContent(), /--data-dir is not available on the web/);
    } finally {
      await context.close();
    }
  });

  test('the service worker starts the game offline once it has been loaded', async () => {
    const context = await phone(site.browser, 1);
    try {
      const { page } = await openGame(context, site.url);
      await page.evaluate(() => navigator.serviceWorker.ready);
      await until(page, async () => (await caches.keys()).some((k) => k.startsWith('dockhop-')) && navigator.serviceWorker.controller !== null);
      await context.setOffline(true);
      await page.goto(site.url + '?args=' + encodeURIComponent('--seed 5'));
      await page.waitForFunction(() => window.dockhop && window.dockhop.drawn() > 0, null, { timeout: 60000 });
      const s = await state(page);
      assert.ok(uiElement(s, 'Canvas/HomePanel/StartButton'), 'the home screen is up without a network');
    } finally {
      await context.close();
    }
  });

  test('without WebGL 2 the page says so instead of starting', async () => {
    // Both ways a browser lacks it: no such interface, or one that makes no context.
    const cases = {
      'no interface': () => { delete window.WebGL2RenderingContext; },
      'no context': () => {
        const get = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
          return kind === 'webgl2' ? null : get.call(this, kind, ...rest);
        };
      },
    };
    for (const [name, lacking] of Object.entries(cases)) {
      const context = await phone(site.browser, 1);
      await context.addInitScript(lacking);
      try {
        const page = await context.newPage();
        await page.goto(site.url);
        const message = page.locator('#message');
        await message.waitFor({ state: 'visible', timeout: 30000 });
        assert.match(await message.textContent(), /needs WebGL 2/, name);
        assert.equal(await page.evaluate(() => (window.dockhop ? window.dockhop.drawn() : 0)), 0, `${name}: nothing drawn`);
      } finally {
        await context.close();
      }
    }
  });

  test('hiding the page pauses the game and writes the save; showing it resumes; closing it saves', async () => {
    const context = await phone(site.browser, 1);
    try {
      const { page, errors } = await openGame(context, site.url, '--bot perfect --seed 4');
      await waitState(page, (s) => s.GameManager.gameRunning);
      const savesBefore = await page.evaluate(() => window.dockhop.saves().done);

      await setHidden(page, true);
      assert.ok(await page.evaluate(() => window.dockhop.paused()));
      const f1 = await page.evaluate(() => window.dockhop.frames());
      await page.waitForTimeout(600);
      const f2 = await page.evaluate(() => window.dockhop.frames());
      assert.equal(f2, f1, 'no game frame runs while hidden');
      await page.waitForFunction((n) => window.dockhop.saves().done > n && !window.dockhop.saves().running, savesBefore,
                                 { timeout: 5000 });
      const live = await page.evaluate(() => window.dockhop.saveBytes());
      assert.ok(live && live.length > 0);
      assert.deepEqual(await storedSave(page), live, 'the save in IndexedDB is the one the game has');

      // Back mid-level: the pause screen's RESUME plays on.
      await setHidden(page, false);
      await page.locator('#resume').click();
      await page.waitForFunction((f) => window.dockhop.frames() > f + 30, f2, { timeout: 10000 });
      assert.equal(await page.evaluate(() => window.dockhop.paused()), false);

      // Closing the tab (pagehide) writes it too, well before the next copy every few seconds.
      const savesShown = await page.evaluate(() => window.dockhop.saves().done);
      await page.evaluate(() => window.dispatchEvent(new Event('pagehide')));
      await page.waitForFunction((n) => window.dockhop.saves().done > n, savesShown, { timeout: 1500 });
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
});
