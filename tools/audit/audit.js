// Lighthouse's mobile audit of the installable page (its defaults: slow 4G, the CPU four times
// slower), served precompressed on 127.0.0.1 as `make web-serve` does. Prints the figures and
// keeps the whole report in build/web/audit.json.
//
//   node tools/audit/audit.js build/web [?renderer=software]
//
// With AUDIT_TRACE=1 the run's trace is kept too (build/web/audit-0.trace.json), to see which
// tasks block the page.
'use strict';
const { spawn, execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');

const built = path.resolve(process.argv[2] || 'build/web');
const repo = path.resolve(__dirname, '..', '..');
const query = process.argv[3] || '';
const report = path.join(built, 'audit.json');

function serve() {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(repo, 'tools/site/serve.py'), '--port', '0',
      path.join(built, 'site')], { stdio: ['ignore', 'pipe', 'inherit'] });
    server.on('error', reject);
    server.stdout.on('data', (chunk) => {
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(String(chunk));
      if (m) resolve({ server, url: m[0] });
    });
  });
}

(async () => {
  const { server, url } = await serve();
  try {
    execFileSync(path.join(__dirname, 'node_modules/.bin/lighthouse'), [url + query,
      '--chrome-flags=--headless=new --no-sandbox', '--only-categories=performance',
      '--output=json', '--output-path=' + report, '--quiet',
      ...(process.env.AUDIT_TRACE ? ['--save-assets'] : [])],
    { stdio: 'inherit', env: { ...process.env, CHROME_PATH: process.env.CHROME_PATH || '/usr/bin/chromium' } });
  } finally {
    server.kill();
  }
  const r = JSON.parse(fs.readFileSync(report, 'utf8'));
  const a = r.audits;
  const line = (name, id) => console.log(name.padEnd(28) + a[id].displayValue);
  console.log('performance score'.padEnd(28) + Math.round(r.categories.performance.score * 100));
  line('first contentful paint', 'first-contentful-paint');
  line('largest contentful paint', 'largest-contentful-paint');
  line('total blocking time', 'total-blocking-time');
  line('speed index', 'speed-index');
  line('time to interactive', 'interactive');
  line('bytes moved', 'total-byte-weight');
  console.log('report'.padEnd(28) + report);
})().catch((e) => {
  console.error('tools/audit/audit.js: ' + e.message);
  process.exit(1);
});
