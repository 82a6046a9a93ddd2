// The phone-browser build in Debian's Chromium, in a phone-sized touch context: a player's
// road from the home screen through level 1 to the win panel, progress kept over a reload,
// the page hidden during play, and a wide landscape screen.
//
//   node tests/web/phone.test.js build/web/tessit.html [screenshot folder]
'use strict';
const assert = require('node:assert/strict');
const path = require('node:path');
const test = require('node:test');
const {
  PHONE, launch, started, dumpOf, waitFor, framesPass, touchButton, touchButtonUntil, winLevel,
  sleep,
} = require('./lib');

const page_file = path.resolve(process.argv[2] || 'build/web/tessit.html');
const shots = process.argv[3] ? path.resolve(process.argv[3]) : null;

let browser;
let context;
let page;
const problems = [];  // console errors and uncaught page errors

test.before(async () => {
  browser = await launch();
  context = await browser.newContext(PHONE);
  page = await context.newPage();
  page.on('console', (m) => { if (m.type() === 'error') problems.push(m.text()); });
  page.on('pageerror', (e) => problems.push(String(e)));
});

test.after(async () => { if (browser) await browser.close(); });

// Opens the page in `p` and waits for the game's first frame.
async function open(p) {
  await p.goto('file://' + page_file);
  await started(p);
}

const dump = () => dumpOf(page);
const until = (ok, what, timeoutMs) => waitFor(page, ok, what, timeoutMs);

// With a screenshot folder: the page after the game has run `frames` more frames, so that what
// a touch or a panel started has come to rest.
async function shot(name, frames) {
  if (!shots) return;
  await framesPass(page, frames, 'the screen to come to rest for ' + name);
  await page.screenshot({ path: path.join(shots, name), scale: 'css' });
}

test('the page loads with no console error and shows the home screen', async () => {
  await open(page);
  const d = await until((s) => s.panels.home, 'home');
  assert.equal(d.state, 'Home');
  assert.ok(d.buttons['StartGameScript/StartPlayGame'], 'the play button is shown');
  await shot('web-home.png', 42);
  assert.deepEqual(problems, []);
});

test('touching Play, then the level 1 cell, starts level 1', async () => {
  await touchButton(page, 'StartGameScript/StartPlayGame');
  await until((s) => s.panels.select && !s.panels.home, 'the level select');
  await touchButtonUntil(page, 'SelectLevelScript/1', (s) => s.state === 'Ingame', 'level 1');
  const d = await until((s) => s.state === 'Ingame' && s.allowButton, 'level 1 in play');
  assert.equal(d.prefs.level, 1);
  assert.ok(d.timer.running);
});

test('level 1 is won by touching pairs the test finds itself', async () => {
  const won = await winLevel(page, async (pairs) => {
    if (pairs === 3) await shot('web-play.png', 15);
  });
  assert.ok(won.win.numberStar >= 1 && won.win.numberStar <= 3);
  assert.ok(won.prefs.maxlevel >= 2);
  await shot('web-win.png', 30);
});

test('a reload keeps level 2 unlocked and the stars of level 1', async () => {
  const before = await dump();
  await page.reload();
  await started(page);
  const after = await until((s) => s.panels.home, 'home after the reload');
  assert.equal(after.prefs.maxlevel, before.prefs.maxlevel);
  assert.equal(after.prefs.star1, before.prefs.star1);
  assert.ok(after.prefs.star1 >= 1);
  await touchButton(page, 'StartGameScript/StartPlayGame');
  await until((s) => s.panels.select, 'the level select');
  await touchButtonUntil(page, 'SelectLevelScript/2', (s) => s.state === 'Ingame' && s.prefs.level === 2,
    'level 2 started from its cell');
});

test('the page hidden during play opens the pause panel and the clock does not jump', async () => {
  await until((s) => s.state === 'Ingame' && s.allowButton && s.timer.running, 'level 2 in play');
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
  // The page stays away a while on purpose: the level's clock must not run on meanwhile.
  await sleep(1500);
  const away = await dump();
  assert.equal(away.timer.timer, hidden.timer.timer, 'the level clock stood still while away');
  await setHidden(false);
  // Frames run again once it is back; a clock that jumped would show it within them.
  const back = await framesPass(page, 20, 'play frames after the page came back');
  assert.ok(back.panels.pause);
  // Only the pause fade's first half ran on the game's clock, however long the page was away.
  assert.ok(Math.abs(back.timer.timer - before.timer.timer) < 1.0,
    `timer ${before.timer.timer} -> ${back.timer.timer}`);
  await touchButton(page, 'PauseScript/UnPause');
  await until((s) => !s.panels.pause && s.timeScale === 1, 'play going on');
});

test('a wide landscape screen shows the whole view, centred and as tall as the page', async () => {
  const canvasSize = () => page.evaluate(() => {
    const c = document.getElementById('canvas');
    return [c.width, c.height];
  });
  const portrait = (await canvasSize()).join();
  // Wide enough to play sideways (a narrower one shows the "turn upright" card instead).
  await page.setViewportSize({ width: 1024, height: 600 });
  // The game takes the new size on its next frame.
  await until(async () => (await canvasSize()).join() !== portrait, 'the canvas to be resized');
  const [tl, br] = await page.evaluate(() => [window.tessit.viewToPage(0, 0),
    window.tessit.viewToPage(640, 1136)]);
  assert.ok(tl.x >= 0 && tl.y >= -0.5 && br.x <= 1024 && br.y <= 600.5, JSON.stringify([tl, br]));
  assert.ok(Math.abs((br.y - tl.y) - 600) < 1, 'fills the height');
  assert.ok(Math.abs((tl.x + br.x) / 2 - 512) < 1, 'centred');
  assert.deepEqual(await canvasSize(), [1024 * 3, 600 * 3],
    'the canvas is drawn at the screen density');
  // Still played by touch: the pause button answers.
  await touchButton(page, 'InGameScript/Pause');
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
  await open(p);
  const d = await dumpOf(p);
  assert.equal(d.prefs.maxlevel, 7);
  assert.equal(d.prefs.star3, 2);
  assert.notEqual(d.prefs.level, 'seven');
  assert.equal(lines.filter((l) => l.includes('dropped 1 unreadable')).length, 1, lines.join('\n'));

  // From now on every write is refused, as by a full storage.
  await p.evaluate(() => {
    Storage.prototype.setItem = () => { throw new DOMException('full', 'QuotaExceededError'); };
  });
  // Sound off and on again, then on into play: each a write the storage refuses.
  for (const sound of [0, 1]) {
    await touchButton(p, 'StartGameScript/SoundClick');
    await waitFor(p, (s) => s.prefs.sound === sound, 'the sound switched to ' + sound);
    // A button takes no tap until its bounce and rest are over: half a second of game time.
    await framesPass(p, 45, 'the sound button to take taps again');
  }
  await touchButton(p, 'StartGameScript/ContinueClick');
  await waitFor(p, (s) => s.state === 'Ingame', 'play started');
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
    await open(p);
    const audio = () => p.evaluate(() => Module.pageAudio.ctx && Module.pageAudio.ctx.state);
    // A refused load may be asked for again by the new tab: count each address once.
    const addresses = () => [...new Set(opened)];
    const tabs = () => `${other.pages().length} tabs, addresses ${opened.join(' ') || 'none'}`;
    await touchButton(p, 'StartGameScript/MoreClick');
    await waitFor(p, async () => (await audio()) === 'running', 'the sound to start');
    await waitFor(p, () => addresses().length >= 1 && other.pages().length >= 2,
      () => 'the first new tab: ' + tabs());
    // The new tab has put the game in the background; touchButton brings it back first.
    await touchButton(p, 'StartGameScript/FbClick');
    await waitFor(p, () => addresses().length >= 2 && other.pages().length >= 3,
      () => 'the second new tab: ' + tabs());
    assert.equal(addresses().length, 2, opened.join(' '));
    assert.match(addresses()[0], /^https:\/\/play\.google\.com\//);
    assert.match(addresses()[1], /^https:\/\/www\.facebook\.com\//);
    assert.equal(other.pages().length, 3, 'two new tabs beside the game');
    await touchButton(p, 'StartGameScript/ExitClick');
    // A second on the game's clock: the button's bounce, its action and more.
    const after = await framesPass(p, 60, 'the game to go on after exit');
    assert.equal(after.state, 'Home');
    assert.ok(after.panels.home);
    assert.deepEqual(errors, []);
    await other.close();
  });
