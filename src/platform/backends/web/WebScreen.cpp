#include "platform/backends/web/WebScreen.h"

#include <emscripten/emscripten.h>

namespace {

// clang-format off
// 1 on a touch screen. On a phone's first touch (its end: a gesture the browser lets ask for
// the screen) the page goes fullscreen, then locks portrait; either may be refused.
EM_JS(int, page_screen_install, (), {
  var coarse = window.matchMedia && window.matchMedia("(pointer: coarse)").matches;
  var touch = coarse || navigator.maxTouchPoints > 0;
  var small = Math.min(screen.width, screen.height) < 900;
  var installed = window.matchMedia &&
      (window.matchMedia("(display-mode: fullscreen)").matches ||
       window.matchMedia("(display-mode: standalone)").matches);
  if (coarse && small && !installed) {
    var first = function() {
      window.removeEventListener("touchend", first, true);
      var root = document.documentElement;
      if (!document.fullscreenEnabled || document.fullscreenElement || !root.requestFullscreen) return;
      var portrait = function() {
        try {
          if (screen.orientation && screen.orientation.lock) {
            screen.orientation.lock("portrait").catch(function() {});
          }
        } catch (err) {}
      };
      try {
        var asked = root.requestFullscreen({navigationUI: "hide"});
        if (asked && asked.then) asked.then(portrait, function() {});
      } catch (err) {}
    };
    window.addEventListener("touchend", first, true);
  }
  return touch ? 1 : 0;
});

EM_JS(void, page_screen_upright, (int on), {
  var card = document.getElementById("upright");
  if (card) card.hidden = !on;
});
// clang-format on

}  // namespace

namespace engine {

void WebScreen::Install() { touch_ = page_screen_install() != 0; }

bool WebScreen::TooNarrow(float pageWidth, float pageHeight, float viewWidth) const {
  return touch_ && pageWidth > pageHeight && viewWidth < kNarrowestView;
}

void WebScreen::ShowUpright(bool on) {
  if (on != upright_) {
    upright_ = on;
    page_screen_upright(on ? 1 : 0);
  }
}

}  // namespace engine
