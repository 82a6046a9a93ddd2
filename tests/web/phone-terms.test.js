// What a phone does to the page, in Debian's Chromium: the WebGL context lost and restored,
// or lost for good; sound played by Web Audio from buffers; the screen kept awake in play;
// fullscreen and portrait on a phone's first touch; the "turn upright" card on a sideways
// phone; and a console left clean by a normal start and level.
//
//   node tests/web/phone-terms.test.js build/web/tessit.html
'use strict';
const assert = require('node:assert/strict');
const path = require('node:path');
const test = require('node:test');
const zlib = require('node:zlib');
const { PHONE, launch, started, poll, waitFor, touchView, playPair } = require('./lib');

const pageUrl = 'file://' + path.resolve(process.argv[2] || 'build/web/tessit.html');
const DESKTOP = { viewport: { width: 1280, height: 720 } };

let browser;
const contexts = [];  // closed after each test, passed or not

test.before(async () => { browser = await launch(); });

test.afterEach(async () => {
  while (contexts.length > 0) await contexts.pop().close();
});

test.after(async () => { if (browser) await browser.close(); });

// One page of the game in a context of its own, with what a test needs of it.
async function openGame(options = PHONE, init = null, onBrowser = browser) {
  const context = await onBrowser.newContext(options);
  contexts.push(context);
  if (init) await context.addInitScript(init);
  const page = await context.newPage();
  const console = [];
  page.on('console', (m) => console.push(m.type() + ': ' + m.text()));
  page.on('pageerror', (e) => console.push('pageerror: ' + e));
  await page.goto(pageUrl);
  await started(page);
  await page.bringToFront();
  const dump = async () => JSON.parse(await page.evaluate(() => window.tessit.dump()));
  const stats = () => page.evaluate(() => window.tessit.stats());
  const until = (ok, what, timeoutMs) => waitFor(page, ok, what, timeoutMs);
  const touchAt = (x, y) => touchView(page, x, y);
  // A button, once shown and no screen switch (which takes no touches) is under way.
  const touch = async (name) => {
    await poll(stats, (s) => !s.switching, 'the screen switch to end');
    const d = await until((s) => s.buttons[name] !== undefined, name + ' shown');
    await touchAt(d.buttons[name][0], d.buttons[name][1]);
  };
  // Level 1 from the home screen, in play with input open.
  const playLevel1 = async () => {
    await until((s) => s.panels.home, 'home');
    await touch('StartGameScript/StartPlayGame');
    await until((s) => s.panels.select && !s.panels.home, 'the level select');
    await touch('SelectLevelScript/1');
    return until((s) => s.state === 'Ingame' && s.allowButton && s.timer.running, 'level 1 in play');
  };
  return { context, page, console, dump, stats, until, touchView: touchAt, touch, playLevel1 };
}

const lose = (page) => page.evaluate(() => {
  const canvas = document.getElementById('canvas');
  const gl = canvas.getContext('webgl2') || canvas.getContext('webgl');
  window.lostContext = gl.getExtension('WEBGL_lose_context');
  window.lostContext.loseContext();
});

// Distinct colours among the pixels of a PNG screenshot (8-bit RGB or RGBA, not interlaced).
function colours(png) {
  const width = png.readUInt32BE(16);
  const height = png.readUInt32BE(20);
  const channels = png[25] === 6 ? 4 : 3;
  const parts = [];
  for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at);
    if (png.toString('latin1', at + 4, at + 8) === 'IDAT') parts.push(png.subarray(at + 8, at + 8 + length));
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(parts));
  const stride = width * channels;
  const prev = Buffer.alloc(stride);
  const row = Buffer.alloc(stride);
  const seen = new Set();
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? row[i - channels] : 0;
      const b = prev[i];
      const c = i >= channels ? prev[i - channels] : 0;
      let add = 0;
      if (filter === 1) add = a;
      else if (filter === 2) add = b;
      else if (filter === 3) add = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a);
        const pb = Math.abs(p - b);
        const pc = Math.abs(p - c);
        add = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      row[i] = (line[i] + add) & 255;
    }
    for (let x = 0; x < width; x += 7) {
      seen.add(row.readUIntBE(x * channels, 3));
    }
    row.copy(prev);
  }
  return seen.size;
}

test('a normal start and level log no console warning or error', async () => {
  // Composited on the GPU as on a phone: headless Chromium's own software compositing reads
  // every WebGL page's frames back and its driver says so on the console.
  const gpu = await launch(['--use-gl=angle', '--use-angle=swiftshader']);
  try {
    const g = await openGame(PHONE, null, gpu);
    await g.playLevel1();
    await playPair(g.page);
    await g.touch('InGameScript/Pause');
    await g.until((s) => s.panels.pause, 'the pause panel');
    const noisy = g.console.filter((l) => !l.startsWith('log: '));
    assert.deepEqual(noisy, []);
  } finally {
    await gpu.close();
  }
});

test('a browser without WebGL 2 starts on WebGL 1, waiting for its GPU step by step, and plays',
  async () => {
    const g = await openGame(PHONE, () => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
      };
    });
    assert.ok((await g.stats()).webgl, 'drawn with WebGL');
    assert.equal(await g.page.evaluate(() =>
      document.getElementById('canvas').getContext('webgl') !== null), true);
    await g.playLevel1();
    await playPair(g.page);
    const shot = await g.page.screenshot({ scale: 'css' });
    assert.ok(colours(shot) > 50, 'the game is on the canvas');
  });

test('a lost context pauses the level; restored, the GL objects are made again and the picture is back',
  async () => {
    const g = await openGame();
    await g.playLevel1();
    await lose(g.page);
    await poll(g.stats, (s) => s.contextLost, 'the context lost');
    await g.page.evaluate(() => window.lostContext.restoreContext());
    const s = await poll(g.stats, (v) => v.restores === 1 && !v.contextLost, 'the context back');
    assert.ok(s.webgl, 'still drawn with WebGL');
    const d = await g.until((v) => v.panels.pause && v.timeScale === 0, 'the game paused');
    assert.equal(d.state, 'Ingame');
    // Drawn again: the page shows the game, not one flat colour.
    const frames = (await g.stats()).frames;
    await poll(g.stats, (v) => v.frames > frames + 5, 'frames after the restore');
    const shot = await g.page.screenshot({ scale: 'css' });
    assert.ok(colours(shot) > 50, 'the picture is back');
    // Played on: the pause panel answers.
    await g.touch('PauseScript/UnPause');
    await g.until((v) => !v.panels.pause && v.timeScale === 1, 'play going on');
    assert.ok(g.console.some((l) => l.includes('WebGL context is back')), g.console.join('\n'));
  });

test('a context that never comes back: the software renderer takes over on a 2-D canvas',
  async () => {
    const g = await openGame();
    await g.playLevel1();
    await lose(g.page);
    await poll(g.stats, (s) => !s.webgl && !s.contextLost, 'the software renderer', 30000);
    const d = await g.until((v) => v.panels.pause && v.timeScale === 0, 'the game paused');
    assert.equal(d.state, 'Ingame');
    const picture = () => g.page.evaluate(() => {
      const c = document.getElementById('canvas-2d');
      if (!c || c.width === 0) return 0;
      const px = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      const seen = new Set();
      for (let i = 0; i < px.length; i += 4 * 97) seen.add((px[i] << 16) | (px[i + 1] << 8) | px[i + 2]);
      return seen.size;
    });
    await poll(picture, (n) => n > 50, 'the game drawn on the 2-D canvas');
    // The canvas below still takes the touches.
    await g.touch('PauseScript/UnPause');
    await g.until((v) => !v.panels.pause && v.timeScale === 1, 'play going on');
    // The view at its own size, scaled by the page over the letterbox (the phone's whole width).
    const size = await g.page.evaluate(() => {
      const c = document.getElementById('canvas-2d');
      const r = c.getBoundingClientRect();
      return [c.width, c.height, Math.round(r.width * devicePixelRatio)];
    });
    assert.deepEqual(size, [640, 1136, 390 * 3], 'the view over the letterbox');
  });

test('sound plays from buffers made once per clip; a cue that ends is no longer playing',
  async () => {
    const g = await openGame(PHONE, () => {
      window.audioCalls = { buffers: 0, sources: 0, processors: 0 };
      const P = AudioContext.prototype;
      const wrap = (name, key) => {
        const f = P[name];
        P[name] = function (...args) { ++window.audioCalls[key]; return f.apply(this, args); };
      };
      wrap('createBuffer', 'buffers');
      wrap('createBufferSource', 'sources');
      wrap('createScriptProcessor', 'processors');
    });
    const sounds = () => g.page.evaluate(() => window.tessit.sounds());
    const before = await sounds();
    const music = before.findIndex((s) => s.loop);
    assert.ok(music >= 0 && before[music].playing, 'the music plays (and waits for a touch)');
    await g.until((s) => s.buttons['StartGameScript/StartPlayGame'] !== undefined, 'home');
    await g.touch('StartGameScript/StartPlayGame');
    await g.until((s) => s.panels.select && !s.panels.home, 'the level select');
    const state = await g.page.evaluate(() => Module.pageAudio.ctx && Module.pageAudio.ctx.state);
    assert.equal(state, 'running');
    const once = await sounds();
    const cue = once.findIndex((s, i) => s.plays > before[i].plays && !s.loop);
    assert.ok(cue >= 0, 'the touch played a cue');
    // The music started with the context, looping; the cue ends by itself.
    assert.ok(await g.page.evaluate((i) => {
      const v = Module.pageAudio.voices[i];
      return v.node !== null && v.node.loop;
    }, music));
    await poll(sounds, (s) => !s[cue].playing, 'the cue to end');
    const calls = await g.page.evaluate(() => window.audioCalls);
    // Back to the home screen and into the select again: the same cue, no new buffer for it.
    await g.touch('ListenBackButton/BackHome');
    await g.until((s) => s.panels.home, 'home again');
    const again = await g.page.evaluate(() => window.audioCalls);
    assert.ok(again.sources > calls.sources, 'new source nodes play the cues');
    assert.equal(again.buffers, calls.buffers, 'no clip copied twice');
    assert.equal(again.processors, 0, 'no script processor');
    const after = await sounds();
    assert.ok(after[music].playing && after[music].plays === 1, 'the music never restarted');
  });

test('the screen is kept awake in play and let go on pause and at home', async () => {
  const g = await openGame(PHONE, () => {
    window.wakeCalls = [];
    Object.defineProperty(navigator, 'wakeLock', { configurable: true, value: {
      request: async (type) => {
        window.wakeCalls.push('request ' + type);
        const lock = new EventTarget();
        lock.release = async () => {
          window.wakeCalls.push('release');
          lock.dispatchEvent(new Event('release'));
        };
        return lock;
      },
    } });
  });
  const calls = () => g.page.evaluate(() => window.wakeCalls);
  await g.until((s) => s.panels.home, 'home');
  assert.deepEqual(await calls(), [], 'not at home');
  await g.playLevel1();
  await poll(calls, (c) => c.length === 1, 'the lock in play');
  await g.touch('InGameScript/Pause');
  await g.until((s) => s.panels.pause, 'the pause panel');
  await poll(calls, (c) => c.length === 2, 'the lock let go on pause');
  await g.touch('PauseScript/UnPause');
  const back = await g.until((s) => !s.panels.pause && s.timeScale === 1, 'play going on');
  await poll(calls, (c) => c.length === 3, 'the lock again in play');
  // The pause button rests after its bounce, on the game's clock (stopped while paused).
  await g.until((s) => s.timer.timer > back.timer.timer + 0.7, 'the pause button at rest');
  await g.touch('InGameScript/Pause');
  await g.until((s) => s.panels.pause, 'the pause panel');
  await g.touch('PauseScript/GoHome');
  await g.until((s) => s.panels.home, 'home');
  assert.deepEqual(await calls(), ['request screen', 'release', 'request screen', 'release']);
});

test('a phone\'s first touch asks for the whole screen, then portrait; a desktop does not',
  async () => {
    const stub = (refuse) => {
      window.screenCalls = [];
      Element.prototype.requestFullscreen = function () {
        window.screenCalls.push('fullscreen');
        return refuse ? Promise.reject(new TypeError('refused')) : Promise.resolve();
      };
      screen.orientation.lock = (o) => {
        window.screenCalls.push('lock ' + o);
        return Promise.reject(new DOMException('not supported', 'NotSupportedError'));
      };
    };
    const phone = await openGame(PHONE, stub, browser);
    const calls = (g) => g.page.evaluate(() => window.screenCalls);
    await phone.until((s) => s.panels.home, 'home');
    await phone.touchView(320, 1000);
    await poll(() => calls(phone), (c) => c.length === 2, 'fullscreen, then portrait');
    await phone.touchView(320, 1000);
    await phone.until((s) => s.frame > 0, 'a frame');
    assert.deepEqual(await calls(phone), ['fullscreen', 'lock portrait'], 'on the first touch only');
    assert.deepEqual(phone.console.filter((l) => !l.startsWith('log: ')), [], 'refusals are quiet');

    const refused = await openGame(PHONE, `(${stub})(true)`, browser);
    await refused.until((s) => s.panels.home, 'home');
    await refused.touchView(320, 1000);
    await poll(() => calls(refused), (c) => c.length === 1, 'fullscreen asked');
    assert.deepEqual(refused.console.filter((l) => !l.startsWith('log: ')), []);

    const desktop = await openGame(DESKTOP, stub, browser);
    await desktop.until((s) => s.panels.home, 'home');
    const p = await desktop.page.evaluate(() => window.tessit.viewToPage(320, 1000));
    await desktop.page.mouse.click(p.x, p.y);
    await desktop.until((s) => s.frame > 0, 'a frame');
    assert.deepEqual(await calls(desktop), []);
  });

test('a sideways phone shows the upright card over the paused game until it turns back',
  async () => {
    const g = await openGame();
    const card = () => g.page.evaluate(() => {
      const e = document.getElementById('upright');
      return !e.hidden && e.getBoundingClientRect().width > 0 ? e.textContent : null;
    });
    await g.playLevel1();
    assert.equal(await card(), null);
    await g.page.setViewportSize({ width: 844, height: 390 });
    await poll(g.stats, (s) => s.upright, 'the card');
    assert.match(await card(), /Turn your phone upright/);
    const d = await g.until((s) => s.panels.pause && s.timeScale === 0, 'the game paused');
    // The card takes the touches: the pause panel's buttons stay out of reach.
    await g.touchView(...d.buttons['PauseScript/UnPause']);
    await g.until((s) => s.frame > d.frame + 10, 'frames');
    assert.ok((await g.dump()).panels.pause, 'still paused under the card');
    await g.page.setViewportSize({ width: 390, height: 844 });
    await poll(g.stats, (s) => !s.upright, 'the card gone');
    assert.equal(await card(), null);
    await g.touch('PauseScript/UnPause');
    await g.until((s) => !s.panels.pause && s.timeScale === 1, 'play going on');

    // Landscape where the view is wide enough, and a desktop window: the letterbox as it was.
    for (const options of [{ ...PHONE, viewport: { width: 1024, height: 768 } }, DESKTOP]) {
      const other = await openGame(options);
      await other.until((s) => s.panels.home, 'home');
      assert.equal((await other.stats()).upright, false, JSON.stringify(options.viewport));
      assert.equal(await other.page.evaluate(() => document.getElementById('upright').hidden), true);
    }
  });
