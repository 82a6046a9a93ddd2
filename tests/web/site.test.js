// The installable page served on 127.0.0.1, in Debian's Chromium in a phone-sized touch
// context: its manifest and icons, the service worker taking control, play with no network,
// a new build replacing the old on the next visit with the progress kept, and the loading
// screen on a slow network.
//
//   node tests/web/site.test.js build/web
// build/web holds site/ (the page as `make web` puts it together) and tessit_site.js, .wasm
// and .data (the program the second build is made from).
'use strict';
const assert = require('node:assert/strict');
const { execFileSync, spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const test = require('node:test');
const {
  PHONE, launch, started, poll, waitFor, touchButton, touchButtonUntil, playPair,
} = require('./lib');

const repo = path.resolve(__dirname, '..', '..');
const built = path.resolve(process.argv[2] || 'build/web');
// A phone on a slow mobile network: 1.6 Mbit/s down, 750 kbit/s up, 150 ms round trips.
const SLOW = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8,
  uploadThroughput: 750e3 / 8 };

let work;      // a temporary folder: both builds and the link the server serves
let served;    // the link to the build being served
let server;
let base;      // the served page's address
let browser;
let context;
let page;
const problems = [];  // console errors and uncaught page errors

// Waits until `probe` gives something truthy and returns it: for what the page shows before
// the game runs (the loading screen) or beside it (the service worker, its caches).
const until = (probe, what, timeoutMs) => poll(probe, Boolean, what, timeoutMs);

// The second build: the program's script with one line added, put together as `make web` does.
function buildSecond(out) {
  const program = path.join(work, 'program');
  for (const kind of ['wasm', 'data']) {
    fs.copyFileSync(path.join(built, 'tessit_site.' + kind), program + '.' + kind);
  }
  fs.writeFileSync(program + '.js',
    fs.readFileSync(path.join(built, 'tessit_site.js'), 'utf8') + '\n// the second build\n');
  execFileSync('node', [path.join(repo, 'tools/site/build.js'), '--program', program,
    '--shell', path.join(repo, 'src/app/web/shell.html'),
    '--loader', path.join(repo, 'src/app/web/loader.js'),
    '--icons', path.join(repo, 'assets/app'), '--out', out], { stdio: 'pipe' });
}

function serve(link) {
  return new Promise((resolve, reject) => {
    server = spawn('python3', [path.join(repo, 'tools/site/serve.py'), '--port', '0', link],
      { stdio: ['ignore', 'pipe', 'inherit'] });
    server.on('error', reject);
    server.stdout.on('data', (chunk) => {
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(String(chunk));
      if (m) resolve('http://127.0.0.1:' + m[1] + '/');
    });
  });
}

// Points the served link at another build in one step, as a deployment would.
function switchTo(folder) {
  const next = served + '.next';
  fs.symlinkSync(folder, next);
  fs.renameSync(next, served);
}

const buildOf = (p) => p.evaluate(() =>
  document.querySelector('meta[name="tessit-build"]').getAttribute('content'));

const tilesLeft = (d) => d.board.faces.flat().filter((f) => f >= 0).length;
const storedProgress = () => page.evaluate(() => Object.fromEntries(Object.keys(localStorage)
  .filter((k) => k.startsWith('tessit.')).map((k) => [k, localStorage.getItem(k)])));

test.before(async () => {
  work = fs.mkdtempSync(path.join(os.tmpdir(), 'tessit-site-'));
  fs.cpSync(path.join(built, 'site'), path.join(work, 'first'), { recursive: true });
  buildSecond(path.join(work, 'second'));
  served = path.join(work, 'served');
  fs.symlinkSync(path.join(work, 'first'), served);
  base = await serve(served);
  browser = await launch();
  context = await browser.newContext(PHONE);
  page = await context.newPage();
  page.on('console', (m) => { if (m.type() === 'error') problems.push(m.text()); });
  page.on('pageerror', (e) => problems.push(String(e)));
});

test.after(async () => {
  if (browser) await browser.close();
  if (server) server.kill();
  if (work) fs.rmSync(work, { recursive: true, force: true });
});

test('the manifest names the app and its icons, which load at their sizes', async () => {
  await page.goto(base);
  await started(page);
  const found = await page.evaluate(async () => {
    const link = document.querySelector('link[rel="manifest"]');
    const manifest = await (await fetch(link.href)).json();
    const size = (src) => new Promise((resolve) => {
      const img = new Image();
      img.onload = () => resolve(img.naturalWidth + 'x' + img.naturalHeight);
      img.onerror = () => resolve('failed');
      img.src = new URL(src, link.href).href;
    });
    const icons = [];
    for (const icon of manifest.icons) icons.push({ ...icon, loaded: await size(icon.src) });
    return {
      manifest, icons,
      touch: await size(document.querySelector('link[rel="apple-touch-icon"]').href),
      favicon: await size(document.querySelector('link[rel="icon"]').href),
      description: document.querySelector('meta[name="description"]').content,
    };
  });
  const m = found.manifest;
  assert.equal(m.name, 'Tessit');
  assert.equal(m.short_name, 'Tessit');
  assert.ok(['fullscreen', 'standalone'].includes(m.display), m.display);
  assert.equal(m.orientation, 'portrait');
  assert.match(m.background_color, /^#[0-9a-f]{6}$/);
  assert.match(m.theme_color, /^#[0-9a-f]{6}$/);
  assert.equal(new URL(m.start_url, base).href, base);
  for (const icon of found.icons) assert.equal(icon.loaded, icon.sizes, icon.src);
  const sizes = found.icons.map((i) => i.sizes + ' ' + i.purpose).sort();
  assert.deepEqual(sizes, ['192x192 any', '512x512 any', '512x512 maskable']);
  assert.equal(found.touch, '180x180');
  assert.equal(found.favicon, '32x32');
  assert.ok(found.description.length > 20);
});

test('the service worker takes control and keeps every file of the build', async () => {
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null,
    { timeout: 30000 });
  const build = await buildOf(page);
  // Everything the page loads is in this build's own cache once the worker is installed.
  const kept = await until(() => page.evaluate(async (b) => {
    const name = (await caches.keys()).find((k) => k.startsWith('tessit-' + b + '-precache'));
    if (!name) return null;
    const urls = (await (await caches.open(name)).keys()).map((r) => new URL(r.url).pathname);
    return urls.length >= 10 ? urls : null;
  }, build), 'the build\'s files to be kept');
  for (const want of [/^\/index\.html$/, /\.wasm$/, /\.data$/, /tessit\.[0-9a-f]{10}\.js$/,
    /manifest\.webmanifest$/, /icon-512\.png$/]) {
    assert.ok(kept.some((u) => want.test(u)), want + ' in ' + kept.join(' '));
  }
});

test('with no network the page reloads to the home screen and a pair is played by touch',
  async () => {
    await context.setOffline(true);
    await page.reload();
    await started(page);
    await waitFor(page, (s) => s.panels.home, 'the home screen offline');
    // The sound switch is stored progress too: the next build must still find it off.
    await touchButton(page, 'StartGameScript/SoundClick');
    await waitFor(page, (s) => s.prefs.sound === 0, 'the sound switched off');
    await touchButton(page, 'StartGameScript/StartPlayGame');
    await waitFor(page, (s) => s.panels.select && !s.panels.home, 'the level select');
    await touchButtonUntil(page, 'SelectLevelScript/1', (s) => s.state === 'Ingame', 'level 1');
    await waitFor(page, (s) => s.state === 'Ingame' && s.allowButton, 'level 1 in play');
    const d = await playPair(page);
    await waitFor(page, (s) => tilesLeft(s) === tilesLeft(d) - 2, 'the pair removed');
    await context.setOffline(false);
    assert.deepEqual(problems.filter((p) => !/ERR_INTERNET_DISCONNECTED/.test(p)), []);
  });

test('a new build served in its place opens on the next visit with the old progress kept',
  async () => {
    const first = await buildOf(page);
    const progress = await storedProgress();
    assert.equal(progress['tessit.sound'], '0', JSON.stringify(progress));
    switchTo(path.join(work, 'second'));
    await page.goto(base);
    const second = await buildOf(page);
    assert.notEqual(second, first);
    await started(page);
    const d = await waitFor(page, (s) => s.panels.home, 'the home screen of the new build');
    assert.equal(d.prefs.sound, 0);
    const after = await storedProgress();
    for (const [key, value] of Object.entries(progress)) assert.equal(after[key], value, key);
    // The new build's worker takes over and the old build's cache goes.
    await until(() => page.evaluate(async (b) => {
      const keys = await caches.keys();
      return keys.some((k) => k.startsWith('tessit-' + b[1])) &&
        !keys.some((k) => k.startsWith('tessit-' + b[0]));
    }, [first, second]), 'the old build\'s cache to be replaced');
  });

test('on a slow network the loading screen shows the bytes arriving before the first frame',
  async () => {
    const slow = await browser.newContext(PHONE);
    const p = await slow.newPage();
    const cdp = await slow.newCDPSession(p);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', SLOW);
    let bytes = 0;
    cdp.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
    await p.goto(base, { waitUntil: 'commit' });
    // Some bytes in, the program not yet started: the bar and its count are on the screen.
    const shown = await until(() => p.evaluate(() => {
      const bar = document.getElementById('loading-bar');
      const text = document.getElementById('loading-bytes');
      if (!bar || !text || !(parseFloat(bar.style.width) > 0)) return null;
      return { title: document.querySelector('#loading h1').textContent, text: text.textContent,
        width: parseFloat(bar.style.width), started: window.tessit.firstFrameMs !== null };
    }), 'the loading bar to move');
    assert.equal(shown.title, 'Tessit');
    assert.match(shown.text, /^\d+ of \d+ KB$/);
    assert.equal(shown.started, false);
    await started(p);
    assert.equal(await p.evaluate(() => document.getElementById('loading')), null);
    const firstFrame = await p.evaluate(() => window.tessit.firstFrameMs);
    console.log(`# slow network: first frame after ${Math.round(firstFrame)} ms, ` +
      `${Math.round(bytes / 1024)} KB moved`);
    // What a first visit moves, as served (compressed): well under the single page's size.
    assert.ok(bytes < 1024 * 1024, bytes + ' bytes');
    await slow.close();
  });
