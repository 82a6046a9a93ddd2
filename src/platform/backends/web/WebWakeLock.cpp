/*
 * Keeps the page's wake lock in step with one wish stored in Module.pageWake: Hold passes on
 * changes of the wish, and apply takes or gives up the lock to match, running again when the page
 * becomes visible.
 */
#include "platform/backends/web/WebWakeLock.h"

#include <emscripten/emscripten.h>

namespace {

// clang-format off
EM_JS(void, page_wake_install, (), {
  var wake = Module.pageWake = {want: false, lock: null, asking: false};
  wake.apply = function() {
    if (!navigator.wakeLock) return;
    if (!wake.want) {
      if (wake.lock) {
        var held = wake.lock;
        // Cleared before the release, so the lock's own release listener no longer finds it here.
        wake.lock = null;
        held.release().catch(function() {});
      }
      return;
    }
    // The browser answers a request later; asking keeps a second one from starting meanwhile.
    if (wake.lock || wake.asking || document.hidden) return;
    wake.asking = true;
    navigator.wakeLock.request("screen").then(function(lock) {
      wake.asking = false;
      wake.lock = lock;
      lock.addEventListener("release", function() { if (wake.lock === lock) wake.lock = null; });
      // Let go meanwhile.
      if (!wake.want) wake.apply();
    }, function() { wake.asking = false; });
  };
  document.addEventListener("visibilitychange", function() {
    if (!document.hidden) wake.apply();
  });
});

EM_JS(void, page_wake_hold, (int on), {
  Module.pageWake.want = !!on;
  Module.pageWake.apply();
});
// clang-format on

}  // namespace

namespace engine {

WebWakeLock::WebWakeLock() { page_wake_install(); }

void WebWakeLock::Hold(bool on) {
  if (on != on_) {
    on_ = on;
    page_wake_hold(on ? 1 : 0);
  }
}

}  // namespace engine
