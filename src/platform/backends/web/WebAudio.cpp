#include "platform/backends/web/WebAudio.h"

#include <emscripten/emscripten.h>

#include <algorithm>

namespace {

engine::WebAudio* gAudio = nullptr;

constexpr int kBlock = 2048;  // samples per callback: about 45 ms at 44.1 kHz

}  // namespace

// Called by the page's audio callback.
extern "C" EMSCRIPTEN_KEEPALIVE const float* page_audio_fill(int frames, int rate) {
  return gAudio != nullptr ? gAudio->Fill(frames, rate) : nullptr;
}

// The context and its processing node are made on the first gesture (and resumed on every
// later one until it runs); while none exists nothing is mixed, and sources keep their state.
// clang-format off
EM_JS(void, page_audio_install, (int block), {
  var page = Module.pageAudio = {ctx: null, node: null, hidden: false};
  function start() {
    if (page.hidden) return;
    try {
      if (!page.ctx) {
        var AC = window.AudioContext || window.webkitAudioContext;
        if (!AC) return;
        page.ctx = new AC();
        page.node = page.ctx.createScriptProcessor(block, 0, 2);
        page.node.onaudioprocess = function(e) {
          var out = e.outputBuffer;
          var n = out.length;
          var ptr = _page_audio_fill(n, page.ctx.sampleRate);
          for (var c = 0; c < out.numberOfChannels; ++c) {
            var dst = out.getChannelData(c);
            if (ptr) dst.set(HEAPF32.subarray(ptr >> 2, (ptr >> 2) + n)); else dst.fill(0);
          }
        };
        page.node.connect(page.ctx.destination);
      }
      if (page.ctx.state !== "running") page.ctx.resume();
    } catch (err) {
      console.warn("audio: " + err);
    }
  }
  page.start = start;
  ["touchstart", "touchend", "mousedown", "keydown"].forEach(function(type) {
    window.addEventListener(type, start, {capture: true, passive: true});
  });
});

EM_JS(void, page_audio_set_hidden, (int hidden), {
  var page = Module.pageAudio;
  if (!page) return;
  page.hidden = !!hidden;
  if (!page.ctx) return;
  try {
    if (hidden) page.ctx.suspend(); else page.ctx.resume();
  } catch (err) {
    console.warn("audio: " + err);
  }
});
// clang-format on

namespace engine {

WebAudio::WebAudio() : mono_(static_cast<std::size_t>(kBlock) * 4U, 0.0F) {
  gAudio = this;
  page_audio_install(kBlock);
}

WebAudio::~WebAudio() {
  if (gAudio == this) {
    gAudio = nullptr;
  }
}

void WebAudio::SetPageHidden(bool hidden) { page_audio_set_hidden(hidden ? 1 : 0); }

const float* WebAudio::Fill(int frames, int rate) {
  frames = std::clamp(frames, 0, static_cast<int>(mono_.size()));
  Mix(mono_.data(), frames, rate);
  for (int i = 0; i < frames; ++i) {
    float& s = mono_[static_cast<std::size_t>(i)];
    s = std::clamp(s, -1.0F, 1.0F);
  }
  return mono_.data();
}

}  // namespace engine
