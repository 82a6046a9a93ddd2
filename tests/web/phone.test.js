// The phone-browser build in Debian's Chromium, in a phone-sized touch context: a player's
// road from the home screen through level 1 to the win panel, progress kept over a reload,
// the page hidden during play, and a wide landscape screen.
//
//   node tests/web/phone.test.js build/web/tessit.html [screenshot folder]
'use strict';
const assert = require('node:assert/strict');
const path = require('node:path');
const test = require('node:test');
const { chromium } = require('playwright-core');
const { findPair } = require('./pathfinder');

const page_file = path.resolve(process.argv[2] || 'build/web/tessit.html');
const shots = process.argv[3] ? path.resolve(process.argv[3]) : null;
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

let browser;
let context;
let page;
const problems = [];  // console errors and uncaught page errors

test.before(async () => {
  browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--no-first-run'],
  });
  context = await browser.newContext(PHONE);
  page = await context.newPage();
  page.on('console', (m) => { if (m.type() === 'error') problems.push(m.text()); });
  page.on('pageerror', (e) => problems.push(String(e)));
});

test.after(async () => { if (browser) await browser.close(); });

async function open() {
  await page.goto('file://' + page_file);
  await page.waitForFunction(() => window.tessit && window.tessit.firstFrameMs !== null, null,
    { timeout: 30000 });
}

const dump = async () => JSON.parse(await page.evaluate(() => window.tessit.dump()));

// Waits until the dump satisfies `ok`; returns that dump.
async function until(ok, what, timeout = 15000) {
  const end = Date.now() + timeout;
  let d = await dump();
  while (!ok(d)) {
    if (Date.now() > end) throw new Error('timed out waiting for ' + what + ': ' + JSON.stringify(d).slice(0, 400));
    await page.waitForTimeout(50);
    d = await dump();
  }
  return d;
}

async function touchView(x, y) {
  const p = await page.evaluate(([vx, vy]) => window.tessit.viewToPage(vx, vy), [x, y]);
  await page.touchscreen.tap(p.x, p.y);
}

// Touches the button the way a player would, once it is shown.
async function touchButton(name) {
  const d = await until((s) => s.buttons[name] !== undefined, name + ' shown');
  await touchView(d.buttons[name][0], d.buttons[name][1]);
}

async function shot(name) {
  if (shots) await page.screenshot({ path: path.join(shots, name), scale: 'css' });
}

// The board once every tile stands still and input is open.
async function settledBoard() {
  let last = '';
  return until((d) => {
    const now = JSON.stringify(d.board.centers);
    const same = now === last;
    last = now;
    return same && d.allowButton && d.board.selected === null;
  }, 'the board to settle');
}

test('the page loads with no console error and shows the home screen', async () => {
  await open();
  const d = await until((s) => s.panels.home, 'home');
  assert.equal(d.state, 'Home');
  assert.ok(d.buttons['StartGameScript/StartPlayGame'], 'the play button is shown');
  await page.waitForTimeout(700);
  await shot('web-home.png');
  assert.deepEqual(problems, []);
});

test('touching Play, then the level 1 cell, starts level 1', async () => {
  await touchButton('StartGameScript/StartPlayGame');
  await until((s) => s.panels.select && !s.panels.home, 'the level select');
  await touchButton('SelectLevelScript/1');
  const d = await until((s) => s.state === 'Ingame' && s.allowButton, 'level 1 in play', 20000);
  assert.equal(d.prefs.level, 1);
  assert.ok(d.timer.running);
});

test('level 1 is won by touching pairs the test finds itself', async () => {
  let pairs = 0;
  let stuck = 0;
  for (;;) {
    const d = await settledBoard();
    const left = d.board.faces.flat().filter((f) => f >= 0).length;
    if (d.panels.win || left === 0) break;
    const pair = findPair(d.board.faces);
    if (!pair) {
      // A board without a linkable pair is reshuffled by the game itself.
      assert.ok(++stuck < 40, 'no linkable pair for long: ' + JSON.stringify(d.board.faces));
      await page.waitForTimeout(100);
      continue;
    }
    stuck = 0;
    const [a, b] = pair;
    const ca = d.board.centers[a[0]][a[1]];
    const cb = d.board.centers[b[0]][b[1]];
    await touchView(ca[0], ca[1]);
    if (pairs === 3) {
      await page.waitForTimeout(250);
      await shot('web-play.png');
    }
    await until((s) => s.board.selected !== null, 'the first tile selected');
    await touchView(cb[0], cb[1]);
    const done = await until((s) => s.board.faces[a[0]][a[1]] !== d.board.faces[a[0]][a[1]] ||
      s.board.faces[b[0]][b[1]] !== d.board.faces[b[0]][b[1]] || s.panels.win, 'the pair to go');
    ++pairs;
    if (done.panels.win) break;
    if (pairs > 60) throw new Error('more pairs than a board holds');
  }
  const won = await until((s) => s.panels.win && s.win.allowButton, 'the win panel', 20000);
  assert.ok(won.win.numberStar >= 1 && won.win.numberStar <= 3);
  assert.ok(won.prefs.maxlevel >= 2);
  await page.waitForTimeout(500);
  await shot('web-win.png');
});

test('a reload keeps level 2 unlocked and the stars of level 1', async () => {
  const before = await dump();
  await page.reload();
  await page.waitForFunction(() => window.tessit && window.tessit.firstFrameMs !== null, null,
    { timeout: 30000 });
  const after = await until((s) => s.panels.home, 'home after the reload');
  assert.equal(after.prefs.maxlevel, before.prefs.maxlevel);
  assert.equal(after.prefs.star1, before.prefs.star1);
  assert.ok(after.prefs.star1 >= 1);
  await touchButton('StartGameScript/StartPlayGame');
  await until((s) => s.panels.select, 'the level select');
  await touchButton('SelectLevelScript/2');
  await until((s) => s.state === 'Ingame' && s.prefs.level === 2, 'level 2 started from its cell');
});

test('the page hidden during play opens the pause panel and the clock does not jump', async () => {
  await until((s) => s.state === 'Ingame' && s.allowButton && s.timer.running, 'level 2 in play',
    20000);
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true,
      get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  const before = await dump();
  await setHidden(true);
  const hidden = await dump();
  assert.ok(hidden.panels.pause, 'the pause panel is open while the page is hidden');
  assert.equal(hidden.timeScale, 0);
  await page.waitForTimeout(1500);
  await setHidden(false);
  await page.waitForTimeout(300);
  const back = await dump();
  assert.ok(back.panels.pause);
  // Only the pause fade's first half ran on the game's clock, however long the page was away.
  assert.ok(Math.abs(back.timer.timer - before.timer.timer) < 1.0,
    `timer ${before.timer.timer} -> ${back.timer.timer}`);
  await touchButton('PauseScript/UnPause');
  await until((s) => !s.panels.pause && s.timeScale === 1, 'play going on');
});

test('a wide landscape screen shows the whole view, centred and as tall as the page', async () => {
  // Wide enough to play sideways (a narrower one shows the "turn upright" card instead).
  await page.setViewportSize({ width: 1024, height: 600 });
  await page.waitForTimeout(300);
  const [tl, br] = await page.evaluate(() => [window.tessit.viewToPage(0, 0),
    window.tessit.viewToPage(640, 1136)]);
  assert.ok(tl.x >= 0 && tl.y >= -0.5 && br.x <= 1024 && br.y <= 600.5, JSON.stringify([tl, br]));
  assert.ok(Math.abs((br.y - tl.y) - 600) < 1, 'fills the height');
  assert.ok(Math.abs((tl.x + br.x) / 2 - 512) < 1, 'centred');
  const size = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return [c.width, c.height];
  });
  assert.deepEqual(size, [1024 * 3, 600 * 3], 'the canvas is drawn at the screen density');
  // Still played by touch: the pause button answers.
  await touchButton('InGameScript/Pause');
  await until((s) => s.panels.pause, 'the pause panel in landscape');
  assert.deepEqual(problems, []);
});

test('a damaged entry starts from its default and a refused storage is logged once', async () => {
  const other = await browser.newContext(PHONE);
  const p = await other.newPage();
  const lines = [];
  p.on('console', (m) => lines.push(m.type() + ': ' + m.text()));
  await p.addInitScript(() => {
    if (sessionStorage.getItem('seeded') === null) {
      sessionStorage.setItem('seeded', '1');
      localStorage.setItem('tessit.maxlevel', '7');
      localStorage.setItem('tessit.star3', '2');
      localStorage.setItem('tessit.level', 'seven');
    }
  });
  await p.goto('file://' + page_file);
  await p.waitForFunction(() => window.tessit && window.tessit.firstFrameMs !== null);
  const d = JSON.parse(await p.evaluate(() => window.tessit.dump()));
  assert.equal(d.prefs.maxlevel, 7);
  assert.equal(d.prefs.star3, 2);
  assert.notEqual(d.prefs.level, 'seven');
  assert.equal(lines.filter((l) => l.includes('dropped 1 unreadable')).length, 1, lines.join('\n'));

  // From now on every write is refused, as by a full storage.
  await p.evaluate(() => {
    Storage.prototype.setItem = () => { throw new DOMException('full', 'QuotaExceededError'); };
  });
  const touch = async (name) => {
    const s = JSON.parse(await p.evaluate(() => window.tessit.dump()));
    const at = await p.evaluate(([x, y]) => window.tessit.viewToPage(x, y), s.buttons[name]);
    await p.touchscreen.tap(at.x, at.y);
  };
  await touch('StartGameScript/SoundClick');
  await p.waitForTimeout(300);
  await touch('StartGameScript/SoundClick');
  await p.waitForTimeout(300);
  await touch('StartGameScript/ContinueClick');
  await p.waitForFunction(() => JSON.parse(window.tessit.dump()).state === 'Ingame', null,
    { timeout: 15000 });
  const refused = lines.filter((l) => l.includes('cannot store progress'));
  assert.equal(refused.length, 1, lines.join('\n'));
  assert.ok(!lines.some((l) => l.startsWith('error')), lines.join('\n'));
  await other.close();
});

test('home: sound starts with a touch, links open a new tab, exit stays on the home screen',
  async () => {
    const other = await browser.newContext(PHONE);
    const opened = [];
    await other.route(/^https?:/, (route) => {
      opened.push(route.request().url());
      return route.abort();
    });
    const p = await other.newPage();
    const errors = [];
    p.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
    await p.goto('file://' + page_file);
    await p.waitForFunction(() => window.tessit && window.tessit.firstFrameMs !== null);
    const state = async () => JSON.parse(await p.evaluate(() => window.tessit.dump()));
    const touch = async (name) => {
      const s = await state();
      const at = await p.evaluate(([x, y]) => window.tessit.viewToPage(x, y), s.buttons[name]);
      await p.touchscreen.tap(at.x, at.y);
    };
    await p.waitForTimeout(500);
    await touch('StartGameScript/MoreClick');
    await p.waitForTimeout(500);
    assert.equal(await p.evaluate(() => Module.pageAudio.ctx.state), 'running');
    await touch('StartGameScript/FbClick');
    await p.waitForTimeout(800);
    // A refused load may be asked for again by the new tab: count each address once.
    const addresses = [...new Set(opened)];
    assert.equal(addresses.length, 2, opened.join(' '));
    assert.match(addresses[0], /^https:\/\/play\.google\.com\//);
    assert.match(addresses[1], /^https:\/\/www\.facebook\.com\//);
    assert.equal(other.pages().length, 3, 'two new tabs beside the game');
    const before = await state();
    await p.bringToFront();
    await touch('StartGameScript/ExitClick');
    await p.waitForTimeout(800);
    const after = await state();
    assert.equal(after.state, 'Home');
    assert.ok(after.panels.home);
    assert.ok(after.frame > before.frame, 'the game goes on');
    assert.deepEqual(errors, []);
    await other.close();
  });
