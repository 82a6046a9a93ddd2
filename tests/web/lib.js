// What every browser test of the page shares: Chromium started the same way, a phone context,
// and waits for what a test checks (a dump field, a page count), never for a fixed time.
// Every touch brings its page to the front first: Chromium gives a page in the background
// about one frame a second, which would stretch every animation a touch starts.
'use strict';
const assert = require('node:assert/strict');
const { setTimeout: sleep } = require('node:timers/promises');
const { chromium } = require('playwright-core');
const { findPair } = require('./pathfinder');

// How long a wait for a condition may take before it fails: long enough for a busy machine.
const DEADLINE_MS = 30000;
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

function launch(extraArgs = []) {
  return chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--no-first-run', ...extraArgs],
  });
}

// Waits for the game's first frame in `p`.
function started(p) {
  return p.waitForFunction(() => window.tessit && window.tessit.firstFrameMs !== null, null,
    { timeout: DEADLINE_MS });
}

const dumpOf = async (p) => JSON.parse(await p.evaluate(() => window.tessit.dump()));

// Polls `get` until `ok` holds of what it gives (`ok` may be async) and returns that. A miss
// names what was awaited (`what`: text, or a function giving it) and shows the last value.
async function poll(get, ok, what, timeoutMs = DEADLINE_MS) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await get();
    if (await ok(value)) return value;
    if (Date.now() > end) {
      const told = typeof what === 'function' ? what() : what;
      throw new Error(`waited ${timeoutMs} ms for ${told}; the last value: ${JSON.stringify(value)}`);
    }
    await sleep(50);
  }
}

// Waits until `ok(dump)` holds on page `p` (it may look past the dump) and returns that dump.
function waitFor(p, ok, what, timeoutMs = DEADLINE_MS) {
  return poll(() => dumpOf(p), ok, what, timeoutMs);
}

// Waits until the game's own clock has run `frames` frames: a time measured in the game, which
// a busy machine stretches in wall time but never cuts short.
async function framesPass(p, frames, what) {
  const start = (await dumpOf(p)).frame;
  return waitFor(p, (d) => d.frame >= start + frames, `${frames} frames (${what})`);
}

async function touchView(p, x, y) {
  await p.bringToFront();
  const at = await p.evaluate(([vx, vy]) => window.tessit.viewToPage(vx, vy), [x, y]);
  await p.touchscreen.tap(at.x, at.y);
}

// Touches the button the way a player would, once it is shown.
async function touchButton(p, name) {
  const d = await waitFor(p, (s) => s.buttons[name] !== undefined, name + ' shown');
  await touchView(p, d.buttons[name][0], d.buttons[name][1]);
}

// Touches the button until the game shows it took the touch, as a player touches again when
// nothing happened (a touch while a screen's fade still covers it is not taken); returns that
// dump.
async function touchButtonUntil(p, name, ok, what) {
  for (let tries = 1; ; ++tries) {
    await touchButton(p, name);
    try {
      return await waitFor(p, ok, what, 3000);
    } catch (err) {
      if (tries === 5) throw err;
    }
  }
}

// The board once every tile stands still and input is open (or the level is won).
async function settledBoard(p) {
  let last = '';
  return waitFor(p, (d) => {
    const now = JSON.stringify(d.board.centers);
    const same = now === last;
    last = now;
    return d.panels.win || (same && d.allowButton && d.board.selected === null);
  }, 'the board to settle');
}

// Plays one pair of the level in play with the tests' own path finder, once the board stands
// still (a board without a linkable pair is reshuffled by the game itself); `onFirst` runs once
// the pair's first tile is selected. Returns the dump the pair was chosen from, or the win's
// when the level is already won.
async function playPair(p, onFirst = async () => {}) {
  for (;;) {
    const d = await settledBoard(p);
    if (d.panels.win || d.board.faces.flat().every((f) => f < 0)) return d;
    const pair = findPair(d.board.faces);
    if (!pair) {
      await waitFor(p, (s) => s.panels.win || findPair(s.board.faces) !== null,
        'the game to reshuffle a board without a linkable pair');
      continue;
    }
    const [a, b] = pair;
    await touchView(p, ...d.board.centers[a[0]][a[1]]);
    await waitFor(p, (s) => s.board.selected !== null, 'the first tile selected');
    await onFirst();
    await touchView(p, ...d.board.centers[b[0]][b[1]]);
    await waitFor(p, (s) => s.panels.win ||
      s.board.faces[a[0]][a[1]] !== d.board.faces[a[0]][a[1]] ||
      s.board.faces[b[0]][b[1]] !== d.board.faces[b[0]][b[1]], 'the pair to go');
    return d;
  }
}

// Plays the level in play to its win panel, pair by pair; `onPair(count)` runs after each
// first tile of a pair is selected. Returns the win's dump.
async function winLevel(p, onPair = async () => {}) {
  await waitFor(p, (s) => s.state === 'Ingame' && s.allowButton, 'the level in play');
  for (let pairs = 0; ; ++pairs) {
    assert.ok(pairs <= 60, 'more pairs than a board holds');
    const d = await playPair(p, () => onPair(pairs));
    if (d.panels.win || d.board.faces.flat().every((f) => f < 0)) break;
  }
  return waitFor(p, (s) => s.panels.win && s.win.allowButton, 'the win panel');
}

module.exports = {
  DEADLINE_MS, PHONE, launch, started, dumpOf, poll, waitFor, framesPass, touchView, touchButton,
  touchButtonUntil, settledBoard, playPair, winLevel, sleep,
};
