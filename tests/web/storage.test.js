// The page's progress in the browser's storage: two tabs of the page playing on one storage
// never lose each other's progress, and stored values that are not plain numbers are dropped.
//
//   node tests/web/storage.test.js build/web/tessit.html
'use strict';
const assert = require('node:assert/strict');
const path = require('node:path');
const test = require('node:test');
const lib = require('./lib');

const pageFile = path.resolve(process.argv[2] || 'build/web/tessit.html');
// A small phone at density 1: these tests are about storage, and frames come faster.
const PHONE = { ...lib.PHONE, deviceScaleFactor: 1 };

let browser;

test.before(async () => { browser = await lib.launch(); });
test.after(async () => { if (browser) await browser.close(); });

// One tab of the page, with what it wrote to the console.
class Tab {
  constructor(page) {
    this.page = page;
    this.lines = [];
    page.on('console', (m) => this.lines.push(m.type() + ': ' + m.text()));
    page.on('pageerror', (e) => this.lines.push('error: ' + String(e)));
  }

  async open() {
    await this.page.goto('file://' + pageFile);
    await this.started();
  }

  started() { return lib.started(this.page); }
  dump() { return lib.dumpOf(this.page); }
  until(ok, what, timeout) { return lib.waitFor(this.page, ok, what, timeout); }
  touchButtonUntil(name, ok, what) { return lib.touchButtonUntil(this.page, name, ok, what); }
  winLevel() { return lib.winLevel(this.page); }

  async stored() {
    return this.page.evaluate(() => {
      const out = {};
      for (let i = 0; i < localStorage.length; ++i) {
        const key = localStorage.key(i);
        out[key] = localStorage.getItem(key);
      }
      return out;
    });
  }
}

async function newTab(context) {
  const tab = new Tab(await context.newPage());
  await tab.open();
  return tab;
}

// Storage seeded with `entries` (the page's own keys, with their prefix), then the tab
// reloaded so that its game starts from them.
async function seeded(context, entries) {
  const tab = await newTab(context);
  await tab.page.evaluate((all) => {
    localStorage.clear();
    for (const [key, value] of Object.entries(all)) localStorage.setItem(key, value);
  }, entries);
  await tab.page.reload();
  await tab.started();
  return tab;
}

test('two tabs on one storage both play and progress never goes back', async () => {
  const context = await browser.newContext(PHONE);
  // Tab B opens on maxlevel 3, then tab A.
  const b = await seeded(context, { 'tessit.maxlevel': '3' });
  const a = await newTab(context);
  assert.equal((await b.dump()).prefs.maxlevel, 3);
  assert.equal((await a.dump()).prefs.maxlevel, 3);

  // A goes on from level 3 and wins it: level 4 opens.
  await a.touchButtonUntil('StartGameScript/ContinueClick', (s) => s.state === 'Ingame',
    'level 3 in tab A');
  const wonA = await a.winLevel();
  assert.equal(wonA.prefs.maxlevel, 4);
  const starsA = wonA.prefs.star3;
  assert.ok(starsA >= 1 && starsA <= 3);
  // B takes that in without a reload.
  const seenByB = await b.until((s) => s.prefs.maxlevel === 4, 'tab B to take in level 4');
  assert.equal(seenByB.prefs.star3, starsA);

  // B, which opened before A's win, wins level 1.
  await b.touchButtonUntil('StartGameScript/StartPlayGame',
    (s) => s.panels.select && !s.panels.home, 'the level select in tab B');
  await b.touchButtonUntil('SelectLevelScript/1', (s) => s.state === 'Ingame', 'level 1 in tab B');
  const wonB = await b.winLevel();
  const starsB = wonB.prefs.star1;
  assert.equal(wonB.prefs.maxlevel, 4);

  const stored = await b.stored();
  assert.equal(stored['tessit.maxlevel'], '4');
  assert.equal(stored['tessit.star3'], String(starsA));
  assert.equal(stored['tessit.star1'], String(starsB));
  await a.until((s) => s.prefs.star1 === starsB, 'tab A to take in the stars of level 1');

  // Both tabs closed and the page opened again: level 4 is still open.
  await a.page.close();
  await b.page.close();
  const again = await newTab(context);
  const d = await again.until((s) => s.panels.home, 'home');
  assert.equal(d.prefs.maxlevel, 4);
  assert.equal(d.prefs.star3, starsA);
  for (const tab of [a, b, again]) {
    assert.ok(!tab.lines.some((l) => l.startsWith('error')), tab.lines.join('\n'));
  }
  await context.close();
});

test('a stored value with a line break or a zero character is dropped, never read as entries',
  async () => {
    const context = await browser.newContext(PHONE);
    const tab = await seeded(context, {
      'tessit.level': '1\nmaxlevel=99',
      'tessit.star2': '5\u00006',
      'tessit.star3': '2',
    });
    const d = await tab.until((s) => s.panels.home, 'home');
    assert.equal(d.prefs.maxlevel, 1);
    assert.equal(d.prefs.star3, 2);
    assert.notEqual(d.prefs.star2, 5);
    assert.notEqual(d.prefs.star2, 56);
    const said = tab.lines.filter((l) => l.includes('dropped 2 unreadable'));
    assert.equal(said.length, 1, tab.lines.join('\n'));
    await context.close();
  });
