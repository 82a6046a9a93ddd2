// Frame rate, frame step and draw times and the first frame of the page in Debian's headless
// Chromium, in the phone context of the browser tests: on the home screen and in level 1.
//
//   node tests/web/measure.js build/web/tessit.html [software]
'use strict';
const path = require('node:path');
const { chromium } = require('playwright-core');

const file = 'file://' + path.resolve(process.argv[2] || 'build/web/tessit.html') +
  (process.argv[3] === 'software' ? '?renderer=software' : '');

async function sample(page, seconds) {
  const a = await page.evaluate(() => window.tessit.stats());
  const t0 = Date.now();
  await page.waitForTimeout(seconds * 1000);
  const b = await page.evaluate(() => window.tessit.stats());
  const frames = b.frames - a.frames;
  // The means are over the whole run; the window's own means come from the differences.
  const step = (b.stepMs * b.frames - a.stepMs * a.frames) / frames;
  const draw = (b.drawMs * b.frames - a.drawMs * a.frames) / frames;
  return { fps: (frames * 1000) / (Date.now() - t0), stepMs: step, drawMs: draw, webgl: b.webgl };
}

(async () => {
  const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium' });
  const context = await browser.newContext({ viewport: { width: 390, height: 844 },
    deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  await page.goto(file);
  await page.waitForFunction(() => window.tessit && window.tessit.firstFrameMs !== null);
  const first = await page.evaluate(() => window.tessit.firstFrameMs);
  await page.waitForTimeout(1000);
  const home = await sample(page, 4);
  const dump = async () => JSON.parse(await page.evaluate(() => window.tessit.dump()));
  const touch = async (name) => {
    for (let d = await dump(); ; d = await dump()) {
      if (d.buttons[name]) {
        const p = await page.evaluate(([x, y]) => window.tessit.viewToPage(x, y), d.buttons[name]);
        await page.touchscreen.tap(p.x, p.y);
        return;
      }
      await page.waitForTimeout(50);
    }
  };
  await touch('StartGameScript/StartPlayGame');
  await page.waitForTimeout(1000);
  await touch('SelectLevelScript/1');
  await page.waitForTimeout(1500);
  const play = await sample(page, 4);
  const round = (o) => Object.fromEntries(Object.entries(o).map(([k, v]) =>
    [k, typeof v === 'number' ? Math.round(v * 100) / 100 : v]));
  console.log(JSON.stringify({ firstFrameMs: Math.round(first), home: round(home), play: round(play) }));
  await browser.close();
})();
