// Frame rates of the game beside the limit of this browser's drawing, measured in one run:
// the reference page (tests/web/reference.html: one full-screen textured quad an animation
// frame on a canvas of the same size) and the game in level 1, in idle play, with a tile
// selected and while pairs burst, in a phone context at device scale 3 and 1, with the CPU
// slowed (Emulation.setCPUThrottlingRate); then the software page (?renderer=software) while
// pairs burst. A measurement, not a test: it prints one JSON line per case and round. This
// machine's own rate moves by a third from one minute to the next with what else runs on it, so
// with more than one round each case alternates reference and game that many times and ends
// with a line of the medians.
//
// Playing the pairs costs the page itself: each touch, each wait polled in the page and each
// round trip to this script runs on the page's main thread. Played the same way on the
// reference page, where no touch does anything, that load alone takes it to about 0.9 of its
// idle rate. So each round also measures the reference under the same load as the game's
// bursts (`probedReference`): as many touches at the same times, each followed by a wait of
// the same length polled in the page, reading a state as long as the game's dump.
// `burstsToReference` is against the idle reference, `burstsToProbedReference` against that.
//
//   node tests/web/measure-redraw.js [build/web/tessit.html] [seconds] [rounds]
//
// MEASURE_ONLY='{"scale":3,"throttle":4}' measures the WebGL page in that context only.
'use strict';
const path = require('node:path');
const { launch, started, dumpOf, waitFor, touchView, touchButtonUntil, sleep } = require('./lib');
const { findPair } = require('./pathfinder');

const game = 'file://' + path.resolve(process.argv[2] || 'build/web/tessit.html');
const reference = 'file://' + path.resolve(__dirname, 'reference.html');
const seconds = Number(process.argv[3] || 4);
const rounds = Math.max(1, Number(process.argv[4] || 1));

function median(values) {
  const v = values.filter((x) => Number.isFinite(x)).sort((a, b) => a - b);
  if (v.length === 0) return null;
  const m = v.length >> 1;
  return v.length % 2 ? v[m] : Math.round(((v[m - 1] + v[m]) / 2) * 100) / 100;
}

// The medians of the rounds' lines, field by field.
function medians(lines) {
  const out = { rounds: lines.length, median: true };
  for (const key of Object.keys(lines[0])) {
    out[key] = typeof lines[0][key] === 'number' ? median(lines.map((l) => l[key])) : lines[0][key];
  }
  return out;
}

// Frames a second over `seconds`, from a frame counter of the page; `during` runs meanwhile.
async function rate(page, frames, during) {
  const a = await page.evaluate(frames);
  const t0 = Date.now();
  const end = t0 + seconds * 1000;
  if (during) {
    await during(end);
  } else {
    await sleep(seconds * 1000);
  }
  const b = await page.evaluate(frames);
  return Math.round(((b - a) * 1000 / (Date.now() - t0)) * 10) / 10;
}

async function open(browser, url, scale, throttle) {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 },
    deviceScaleFactor: scale, isMobile: true, hasTouch: true });
  await context.addInitScript(probe);
  const page = await context.newPage();
  await page.bringToFront();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
  await page.goto(url);
  return { context, page };
}

const gameFrames = () => window.tessit.stats().frames;

// The in-page checks the bursts wait on, polled every 50 ms in the page itself as lib's waitFor
// polls from here: the game pays for its dump, not for a round trip to this script each time
// (that trip cost the page's main thread about as much as the dump itself, which the
// reference page is measured without), nor for compiling the check again at each poll. The
// check for a pair gone returns the dump it read, which gives the next pair.
const probe = () => {
  window.measureProbe = {
    selected: () => JSON.parse(window.tessit.dump()).board.selected !== null,
    gone: (at) => {
      const text = window.tessit.dump();
      return JSON.parse(text).board.faces[at[0]][at[1]] === -1 ? text : false;
    },
    // The reference's wait number `w[0]`: `w[1]` ms from its first poll, each poll reading a
    // state as the game's checks read its dump; with `w[2]` it hands the state back, as
    // `gone` hands the dump back.
    state: '{}',
    wait: null,
    until: 0,
    after: (w) => {
      const p = window.measureProbe;
      if (p.wait !== w[0]) {
        p.wait = w[0];
        p.until = performance.now() + w[1];
      }
      const text = p.state;
      JSON.parse(text);
      if (performance.now() < p.until) return false;
      return w[2] ? text : true;
    },
  };
};

function waitInPage(page, check, arg) {
  return page.waitForFunction(([name, a]) => window.measureProbe[name](a), [check, arg],
    { polling: 50, timeout: 30000 });
}

async function measureGame(browser, url, scale, throttle, cases) {
  const { context, page } = await open(browser, url, scale, throttle);
  await started(page);
  await touchButtonUntil(page, 'StartGameScript/StartPlayGame', (d) => d.panels.select,
    'the level select');
  await touchButtonUntil(page, 'SelectLevelScript/1', (d) => d.panels.ingame, 'level 1');
  await waitFor(page, (d) => d.allowButton, 'level 1 in play', 60000);
  await sleep(500);
  const out = {};
  if (cases.includes('idle')) out.idle = await rate(page, gameFrames);
  if (cases.includes('selected')) {
    const d = await dumpOf(page);
    const pair = findPair(d.board.faces);
    const at = d.board.centers[pair[0][0]][pair[0][1]];
    await touchView(page, at[0], at[1]);
    await waitFor(page, (s) => s.board.selected !== null, 'a selected tile');
    out.selected = await rate(page, gameFrames);
    await touchView(page, at[0], at[1]);  // let it go again
    await waitFor(page, (s) => s.board.selected === null, 'no selection');
  }
  if (cases.includes('bursts')) {
    let pairs = 0;
    // When each touch came and how long the wait after it lasted, for the probed reference.
    const load = { touches: [], state: '' };
    out.bursts = await rate(page, gameFrames, async (end) => {
      const t0 = Date.now();
      let text = await page.evaluate(() => window.tessit.dump());
      let d = JSON.parse(text);
      const touchAndWait = async (at, check, arg) => {
        const start = Date.now() - t0;
        await touchView(page, ...at);
        const handle = await waitInPage(page, check, arg);
        load.touches.push({ at: start, waitMs: Date.now() - t0 - start, back: check === 'gone' });
        return handle;
      };
      while (Date.now() < end) {
        const pair = d.board && findPair(d.board.faces);
        if (!pair || d.panels.win) break;
        const [a, b] = pair;
        await touchAndWait(d.board.centers[a[0]][a[1]], 'selected');
        text = await (await touchAndWait(d.board.centers[b[0]][b[1]], 'gone', a)).jsonValue();
        d = JSON.parse(text);
        ++pairs;
      }
      load.state = text;
      const left = end - Date.now();
      if (left > 0) await sleep(left);
    });
    out.pairs = pairs;
    out.load = load;
  }
  out.webgl = (await page.evaluate(() => window.tessit.stats())).webgl;
  await context.close();
  return out;
}

// The reference's rate; with the load of a game's bursts, under the same touches and waits.
async function measureReference(browser, scale, throttle, load) {
  const { context, page } = await open(browser, reference, scale, throttle);
  await page.waitForFunction(() => window.reference && window.reference.frames() > 5);
  let fps;
  if (!load) {
    fps = await rate(page, () => window.reference.frames());
  } else {
    await page.evaluate((state) => { window.measureProbe.state = state; }, load.state);
    // Where a touch lands on this page changes nothing; lib's touchView reads the canvas's
    // place each time, and so does this.
    const touch = async () => {
      await page.bringToFront();
      const at = await page.evaluate(() => {
        const r = document.getElementById('canvas').getBoundingClientRect();
        return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
      });
      await page.touchscreen.tap(at.x, at.y);
    };
    fps = await rate(page, () => window.reference.frames(), async (end) => {
      const t0 = Date.now();
      for (let i = 0; i < load.touches.length && Date.now() < end; ++i) {
        const { at, waitMs, back } = load.touches[i];
        const early = at - (Date.now() - t0);
        if (early > 0) await sleep(early);
        await touch();
        // Ends when the game's wait ended, counted from the game's touch.
        const rest = Math.max(0, at + waitMs - (Date.now() - t0));
        const handle = await page.waitForFunction((w) => window.measureProbe.after(w),
          [i, rest, back], { polling: 50, timeout: 30000 });
        if (back) await handle.jsonValue();
      }
      const left = end - Date.now();
      if (left > 0) await sleep(left);
    });
  }
  await context.close();
  return fps;
}

(async () => {
  const browser = await launch();
  const runs = process.env.MEASURE_ONLY ? [JSON.parse(process.env.MEASURE_ONLY)] : [
    { scale: 3, throttle: 1 }, { scale: 1, throttle: 1 }, { scale: 3, throttle: 4 },
    { scale: 1, throttle: 4 },
  ];
  for (const { scale, throttle } of runs) {
    const lines = [];
    for (let round = 0; round < rounds; ++round) {
      const ref = await measureReference(browser, scale, throttle);
      const { load, ...g } = await measureGame(browser, game, scale, throttle,
        ['idle', 'selected', 'bursts']);
      const probed = await measureReference(browser, scale, throttle, load);
      const ratio = (v, to) => Math.round((v / to) * 100) / 100;
      const line = { page: 'webgl', scale, throttle, reference: ref, probedReference: probed,
        ...g, touches: load.touches.length, burstsToReference: ratio(g.bursts, ref),
        burstsToProbedReference: ratio(g.bursts, probed),
        selectedToReference: ratio(g.selected, ref) };
      console.log(JSON.stringify(line));
      lines.push(line);
    }
    if (rounds > 1) console.log(JSON.stringify(medians(lines)));
  }
  for (const throttle of process.env.MEASURE_ONLY ? [] : [4, 6]) {
    const lines = [];
    for (let round = 0; round < rounds; ++round) {
      const { load, ...g } = await measureGame(browser, game + '?renderer=software', 3, throttle,
        ['idle', 'bursts']);
      const line = { page: 'software', scale: 3, throttle, ...g };
      console.log(JSON.stringify(line));
      lines.push(line);
    }
    if (rounds > 1) console.log(JSON.stringify(medians(lines)));
  }
  await browser.close();
})().catch((e) => { console.error(e); process.exit(1); });
