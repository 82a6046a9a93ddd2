// Frame rate, frame step and draw times and the first frame of the page in Debian's headless
// Chromium, in the phone context of the browser tests: on the home screen, in level 1 with
// nothing touched, and while pairs burst (level 1's pairs touched one after the other).
//
//   node tests/web/measure.js build/web/tessit.html [software] [--cpu N]
//
// `software` draws with the software renderer; `--cpu N` slows the page's CPU N times.
'use strict';
const path = require('node:path');
const { chromium } = require('playwright-core');
const { findPair } = require('./pathfinder');

const args = process.argv.slice(2);
const cpuAt = args.indexOf('--cpu');
const cpu = cpuAt >= 0 ? Number(args[cpuAt + 1]) : 1;
const file = 'file://' + path.resolve(args[0] || 'build/web/tessit.html') +
  (args.includes('software') ? '?renderer=software' : '');

// The page's own counters over `seconds`, while `during` runs (if given).
async function sample(page, seconds, during) {
  const a = await page.evaluate(() => window.tessit.stats());
  const t0 = Date.now();
  const end = t0 + seconds * 1000;
  if (during) {
    while (Date.now() < end) await during();
  } else {
    await page.waitForTimeout(seconds * 1000);
  }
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
  if (cpu > 1) {
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: cpu });
  }
  await page.goto(file);
  await page.waitForFunction(() => window.tessit && window.tessit.firstFrameMs !== null, null,
    { timeout: 60000 });
  const first = await page.evaluate(() => window.tessit.firstFrameMs);
  await page.waitForTimeout(1000);
  const home = await sample(page, 4);
  const dump = async () => JSON.parse(await page.evaluate(() => window.tessit.dump()));
  const stats = () => page.evaluate(() => window.tessit.stats());
  const touchView = async (x, y) => {
    const p = await page.evaluate(([vx, vy]) => window.tessit.viewToPage(vx, vy), [x, y]);
    await page.touchscreen.tap(p.x, p.y);
  };
  const touch = async (name) => {
    for (let d = await dump(); ; d = await dump()) {
      if (d.buttons[name] && !(await stats()).switching) {
        await touchView(...d.buttons[name]);
        return;
      }
      await page.waitForTimeout(50);
    }
  };
  await touch('StartGameScript/StartPlayGame');
  await touch('SelectLevelScript/1');
  for (let d = await dump(); !(d.state === 'Ingame' && d.allowButton); d = await dump()) {
    await page.waitForTimeout(50);
  }
  await page.waitForTimeout(1500);
  const play = await sample(page, 4);
  // One pair after the other: each burst is still in flight when the next pair goes.
  const burst = await sample(page, 4, async () => {
    const d = await dump();
    const pair = findPair(d.board.faces);
    if (!pair || !d.allowButton || d.board.selected !== null) {
      await page.waitForTimeout(30);
      return;
    }
    const [a, b] = pair;
    // Waits (at most a second) until the board shows the touch.
    const shown = async (ok) => {
      const until = Date.now() + 1000;
      while (!ok(await dump()) && Date.now() < until) await page.waitForTimeout(10);
    };
    await touchView(...d.board.centers[a[0]][a[1]]);
    await shown((s) => s.board.selected !== null);
    await touchView(...d.board.centers[b[0]][b[1]]);
    await shown((s) => s.board.faces[a[0]][a[1]] < 0);
  });
  const round = (o) => Object.fromEntries(Object.entries(o).map(([k, v]) =>
    [k, typeof v === 'number' ? Math.round(v * 100) / 100 : v]));
  console.log(JSON.stringify({ cpu, firstFrameMs: Math.round(first), home: round(home),
    play: round(play), burst: round(burst) }));
  await browser.close();
})();
