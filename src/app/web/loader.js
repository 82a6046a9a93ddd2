// The installable page's loader: fetches the program and its assets itself, so the loading
// screen's bar shows the bytes received of the total, and compiles the program while it
// arrives. tools/site/build.js writes the build's file names and sizes into `site`.
(function () {
  var site = SITE_FILES;
  var bar = document.getElementById('loading-bar');
  var count = document.getElementById('loading-bytes');
  var total = site.bytes.js + site.bytes.wasm + site.bytes.data;
  var received = {js: 0, wasm: 0, data: 0};
  // The single page has everything inside it and no bar to show; this one counts.
  document.getElementById('loading').classList.add('counting');

  function showProgress() {
    var got = Math.min(received.js + received.wasm + received.data, total);
    bar.style.width = (100 * got / total).toFixed(1) + '%';
    count.textContent = Math.round(got / 1024) + ' of ' + Math.round(total / 1024) + ' KB';
  }

  // The file's body as a stream that counts what passes (after the transfer's own
  // decompression, so it reaches the uncompressed size the build wrote down).
  function counted(name, response) {
    if (!response.ok) throw new Error(site[name] + ': ' + response.status);
    if (!response.body || !window.TransformStream) {
      received[name] = site.bytes[name];
      showProgress();
      return response;
    }
    var counter = new TransformStream({
      transform: function (chunk, out) {
        received[name] += chunk.byteLength;
        showProgress();
        out.enqueue(chunk);
      }
    });
    return new Response(response.body.pipeThrough(counter), {headers: response.headers});
  }

  function fetchCounted(name) {
    return fetch(site[name]).then(function (r) { return counted(name, r); });
  }

  var wasm, data, program;
  var assets = null;
  Module.locateFile = function (path) {
    return path.endsWith('.data') ? site.data : path.endsWith('.wasm') ? site.wasm : path;
  };
  Module.getPreloadedPackage = function () { return assets; };
  Module.instantiateWasm = function (imports, receive) {
    wasm.then(function (module) {
      return WebAssembly.instantiate(module, imports).then(function (instance) {
        receive(instance, module);
      });
    }).catch(failed);
    return {};
  };

  function failed(e) {
    var message = document.getElementById('message');
    message.textContent = 'Tessit could not load: ' + e;
    console.error(e);
  }

  function load() {
    // Compiled while it downloads where the browser can; from the whole file where it cannot.
    wasm = fetchCounted('wasm').then(function (response) {
      if (WebAssembly.compileStreaming) {
        var forCompile = new Response(response.body, {headers: {'Content-Type': 'application/wasm'}});
        return WebAssembly.compileStreaming(forCompile);
      }
      return response.arrayBuffer().then(function (b) { return WebAssembly.compile(b); });
    });
    data = fetchCounted('data').then(function (r) { return r.arrayBuffer(); });
    program = fetchCounted('js').then(function (r) { return r.text(); });
    // The program's script runs once the assets are in, since it asks for them at once.
    Promise.all([data, program]).then(function (got) {
      assets = got[0];
      // From a file of its own, so the browser compiles it off the page's thread.
      var script = document.createElement('script');
      script.src = URL.createObjectURL(new Blob([got[1]], {type: 'text/javascript'}));
      document.body.appendChild(script);
    }).catch(failed);
  }
  // The downloads start once the loading screen has been painted (the browser's paint timing
  // says so; without it, a frame after the first), so nothing holds up that paint and the
  // screen counts as the page's content from its first frame on.
  var painted = typeof PerformanceObserver !== 'undefined' &&
      (PerformanceObserver.supportedEntryTypes || []).indexOf('paint') >= 0;
  if (painted) {
    var seen = false;
    new PerformanceObserver(function (list, observer) {
      if (seen || list.getEntriesByName('first-contentful-paint').length === 0) return;
      seen = true;
      observer.disconnect();
      setTimeout(load, 0);
    }).observe({type: 'paint', buffered: true});
  } else {
    requestAnimationFrame(function () {
      requestAnimationFrame(function () { setTimeout(load, 0); });
    });
  }

  // Keeps every file for offline play; a new build's worker takes over at once, and its
  // page is the one the next visit opens. It starts after the first frame, when the page's
  // own downloads are in the browser's cache, so a first visit fetches nothing twice.
  var started = Module.tessitStarted;
  Module.tessitStarted = function () {
    started();
    if ('serviceWorker' in navigator) {
      navigator.serviceWorker.register('sw.js').catch(function (e) {
        console.warn('Tessit: offline play is unavailable: ' + e);
      });
    }
  };
})();
