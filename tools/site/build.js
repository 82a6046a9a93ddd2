// Puts the installable page together: the program's .js, .wasm and .data under names taken
// from their contents, the page from the game's shell with the loader in it, the web app
// manifest and icons, a service worker that keeps every file for offline play, and .br/.gz
// copies of whatever compresses.
//
//   node tools/site/build.js --program PREFIX --shell shell.html --loader loader.js
//                            --icons DIR --out DIR
// PREFIX.js, PREFIX.wasm and PREFIX.data are the program's files as the compiler wrote them.
'use strict';
const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const { generateSW } = require('workbox-build');

const COLOUR = '#1d2550';
const ICONS = [
  { file: 'icon-192.png', sizes: '192x192', purpose: 'any' },
  { file: 'icon-512.png', sizes: '512x512', purpose: 'any' },
  { file: 'icon-maskable-512.png', sizes: '512x512', purpose: 'maskable' },
];
// Files kept by the service worker; the page itself is asked of the network first.
const KEPT = '**/*.{html,js,wasm,data,webmanifest,png}';
const COMPRESSED = /\.(html|js|wasm|data|webmanifest)$/;

function options(argv) {
  const out = {};
  for (let i = 2; i + 1 < argv.length; i += 2) {
    if (!argv[i].startsWith('--')) throw new Error('unexpected argument ' + argv[i]);
    out[argv[i].slice(2)] = argv[i + 1];
  }
  for (const need of ['program', 'shell', 'loader', 'icons', 'out']) {
    if (!out[need]) throw new Error('missing --' + need);
  }
  return out;
}

const digest = (...parts) => {
  const h = crypto.createHash('sha256');
  for (const p of parts) h.update(p);
  return h.digest('hex');
};

function manifest() {
  return {
    name: 'Tessit',
    short_name: 'Tessit',
    description: 'Link matching tiles before the timer runs out.',
    id: './',
    start_url: './',
    scope: './',
    display: 'fullscreen',
    display_override: ['fullscreen', 'standalone'],
    orientation: 'portrait',
    background_color: COLOUR,
    theme_color: COLOUR,
    icons: ICONS.map((i) => ({ src: 'icons/' + i.file, sizes: i.sizes, type: 'image/png',
      purpose: i.purpose })),
  };
}

function head(build) {
  return [
    `<meta name="tessit-build" content="${build}">`,
    '<link rel="manifest" href="manifest.webmanifest">',
    '<link rel="icon" type="image/png" sizes="32x32" href="icons/favicon-32.png">',
    '<link rel="apple-touch-icon" href="icons/apple-touch-icon.png">',
  ].join('\n');
}

// Writes NAME.br and NAME.gz beside every file that compresses by a tenth or more.
function precompress(dir) {
  for (const entry of fs.readdirSync(dir, { withFileTypes: true, recursive: true })) {
    const file = path.join(entry.parentPath || entry.path, entry.name);
    if (!entry.isFile() || !COMPRESSED.test(file)) continue;
    const body = fs.readFileSync(file);
    const br = zlib.brotliCompressSync(body, { params: {
      [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
      [zlib.constants.BROTLI_PARAM_SIZE_HINT]: body.length } });
    const gz = zlib.gzipSync(body, { level: 9 });
    if (br.length < body.length * 0.9) fs.writeFileSync(file + '.br', br);
    if (gz.length < body.length * 0.9) fs.writeFileSync(file + '.gz', gz);
  }
}

async function main() {
  const o = options(process.argv);
  const out = path.resolve(o.out);
  fs.rmSync(out, { recursive: true, force: true });
  fs.mkdirSync(path.join(out, 'icons'), { recursive: true });

  const files = {};
  const bytes = {};
  const parts = [];
  for (const kind of ['js', 'wasm', 'data']) {
    const body = fs.readFileSync(o.program + '.' + kind);
    const name = `tessit.${digest(body).slice(0, 10)}.${kind}`;
    fs.writeFileSync(path.join(out, name), body);
    files[kind] = name;
    bytes[kind] = body.length;
    parts.push(body);
  }
  for (const icon of fs.readdirSync(o.icons).filter((f) => f.endsWith('.png')).sort()) {
    const body = fs.readFileSync(path.join(o.icons, icon));
    fs.writeFileSync(path.join(out, 'icons', icon), body);
    parts.push(body);
  }
  const shell = fs.readFileSync(o.shell, 'utf8');
  const loader = fs.readFileSync(o.loader, 'utf8');
  const build = digest(...parts, shell, loader).slice(0, 12);

  const site = JSON.stringify({ js: files.js, wasm: files.wasm, data: files.data,
    bytes });
  if (!loader.includes('var site = SITE_FILES;')) throw new Error(o.loader + ' lacks its SITE_FILES mark');
  if (!shell.includes('{{{ SCRIPT }}}') || !shell.includes('<!-- site-head -->')) {
    throw new Error(o.shell + ' lacks the {{{ SCRIPT }}} or <!-- site-head --> mark');
  }
  const page = shell.replace('<!-- site-head -->', () => head(build))
    .replace('{{{ SCRIPT }}}', () => '<script>\n' + loader.replace('var site = SITE_FILES;', () => `var site = ${site};`) +
      '</script>');
  fs.writeFileSync(path.join(out, 'index.html'), page);
  fs.writeFileSync(path.join(out, 'manifest.webmanifest'),
    JSON.stringify(manifest(), null, 2) + '\n');

  const { count, size, warnings } = await generateSW({
    globDirectory: out,
    globPatterns: [KEPT],
    swDest: path.join(out, 'sw.js'),
    // A new build keeps its files in a cache of its own name and drops the old build's.
    cacheId: 'tessit-' + build,
    cleanupOutdatedCaches: true,
    skipWaiting: true,
    clientsClaim: true,
    inlineWorkboxRuntime: true,
    sourcemap: false,
    mode: 'production',
    maximumFileSizeToCacheInBytes: 16 * 1024 * 1024,
    // The program's files carry their contents' hash in their names already.
    dontCacheBustURLsMatching: /\.[0-9a-f]{10}\./,
    // The page is asked of the network first, so a visit after a new build opens the new
    // build; offline, or on a network too slow to answer, the kept page opens.
    directoryIndex: null,
    runtimeCaching: [{
      urlPattern: ({ request }) => request.mode === 'navigate',
      handler: 'NetworkFirst',
      options: {
        cacheName: 'tessit-page',
        networkTimeoutSeconds: 4,
        precacheFallback: { fallbackURL: 'index.html' },
      },
    }],
  });
  for (const w of warnings) console.warn('service worker: ' + w);
  precompress(out);
  console.log(`site: ${out}, build ${build}, ${count} files (${Math.round(size / 1024)} KB) kept ` +
    'for offline play');
}

main().catch((e) => {
  console.error('tools/site/build.js: ' + (e && e.stack ? e.stack : e));
  process.exit(1);
});
