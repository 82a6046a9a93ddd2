#include "platform/backends/web/WebAudio.h"

#include <emscripten/emscripten.h>

#include <algorithm>

namespace {

engine::WebAudio* gAudio = nullptr;

}  // namespace

// Called by a voice's node when it played to its end.
extern "C" EMSCRIPTEN_KEEPALIVE void page_audio_ended(int voice, double play) {
  if (gAudio != nullptr) {
    gAudio->OnEnded(voice, static_cast<std::uint64_t>(play));
  }
}

// The page's side: Module.pageAudio holds the context (made on the first gesture), the
// voices and the clips' buffers, made once per clip.
// clang-format off
EM_JS(void, page_audio_install, (), {
  var page = Module.pageAudio = {ctx: null, hidden: false, voices: [], buffers: new Map()};
  function buffer(v) {
    var key = v.samples + ":" + v.count + ":" + v.rate;
    var b = page.buffers.get(key);
    if (!b) {
      b = page.ctx.createBuffer(1, v.count, v.rate);
      b.copyToChannel(HEAPF32.subarray(v.samples >> 2, (v.samples >> 2) + v.count), 0);
      page.buffers.set(key, b);
    }
    return b;
  }
  function quiet(v) {
    var n = v.node;
    if (!n) return;
    v.node = null;
    n.onended = null;
    try { n.stop(); } catch (err) {}
    n.disconnect();
  }
  page.quiet = quiet;
  // Starts the voice's clip from its beginning.
  page.start = function(id) {
    var v = page.voices[id];
    quiet(v);
    if (!page.ctx || !v.count) return;
    if (!v.gain) {
      v.gain = page.ctx.createGain();
      v.gain.connect(page.ctx.destination);
    }
    v.gain.gain.value = v.volume;
    var n = page.ctx.createBufferSource();
    n.buffer = buffer(v);
    n.loop = v.loop;
    n.connect(v.gain);
    var play = v.play;
    n.onended = function() {
      if (v.node !== n) return;
      v.node = null;
      n.disconnect();
      _page_audio_ended(id, play);
    };
    v.node = n;
    n.start();
  };
  // A start asked for during a frame is made in a task of its own after it: the audio graph's
  // calls then cost the frame nothing, and the clip starts a few milliseconds later, well
  // within the latency of the audio output itself.
  var due = [];
  var channel = new MessageChannel();
  channel.port1.onmessage = function() {
    var ids = due;
    due = [];
    ids.forEach(function(id) {
      var v = page.voices[id];
      if (v && v.due) {
        v.due = false;
        if (v.playing) page.start(id);
      }
    });
  };
  page.startSoon = function(id) {
    var v = page.voices[id];
    if (v.due) return;
    v.due = true;
    due.push(id);
    if (due.length === 1) channel.port2.postMessage(0);
  };
  function wake() {
    if (page.hidden) return;
    try {
      if (!page.ctx) {
        var AC = window.AudioContext || window.webkitAudioContext;
        if (!AC) return;
        page.ctx = new AC();
        // What waited for the context: the looping sources that play.
        page.voices.forEach(function(v, id) { if (v && v.playing && v.loop) page.start(id); });
      }
      if (page.ctx.state !== "running") page.ctx.resume().catch(function() {});
    } catch (err) {
      console.warn("audio: " + err);
    }
  }
  ["touchstart", "touchend", "mousedown", "keydown"].forEach(function(type) {
    window.addEventListener(type, wake, {capture: true, passive: true});
  });
});

EM_JS(void, page_audio_voice, (int id), {
  Module.pageAudio.voices[id] = {samples: 0, count: 0, rate: 0, loop: false, volume: 1,
                                 playing: false, play: 0, node: null, gain: null, due: false};
});

EM_JS(void, page_audio_drop, (int id), {
  var page = Module.pageAudio;
  var v = page.voices[id];
  if (!v) return;
  page.quiet(v);
  if (v.gain) v.gain.disconnect();
  page.voices[id] = null;
});

EM_JS(void, page_audio_clip, (int id, const float* samples, int count, int rate), {
  var page = Module.pageAudio;
  var v = page.voices[id];
  page.quiet(v);
  v.playing = false;
  v.samples = samples;
  v.count = count;
  v.rate = rate;
});

EM_JS(void, page_audio_loop, (int id, int on), {
  var v = Module.pageAudio.voices[id];
  v.loop = !!on;
  if (v.node) v.node.loop = v.loop;
});

EM_JS(void, page_audio_volume, (int id, float volume), {
  var v = Module.pageAudio.voices[id];
  v.volume = volume;
  if (v.gain) v.gain.gain.value = volume;
});

// 1 when the clip plays (its node starts in a task after the frame) or waits for the context
// (a looping one); 0 when nothing will be heard of this play.
EM_JS(int, page_audio_play, (int id, double play), {
  var page = Module.pageAudio;
  var v = page.voices[id];
  v.play = play;
  v.playing = true;
  if (page.ctx) {
    if (!v.count) return 0;
    page.startSoon(id);
    return 1;
  }
  return v.loop && v.count ? 1 : 0;
});

EM_JS(void, page_audio_stop, (int id), {
  var page = Module.pageAudio;
  var v = page.voices[id];
  v.playing = false;
  v.due = false;
  page.quiet(v);
});

EM_JS(void, page_audio_set_hidden, (int hidden), {
  var page = Module.pageAudio;
  if (!page) return;
  page.hidden = !!hidden;
  if (!page.ctx) return;
  (hidden ? page.ctx.suspend() : page.ctx.resume()).catch(function() {});
});
// clang-format on

namespace engine {

WebAudio::WebAudio() {
  gAudio = this;
  voices_.reserve(32);
  page_audio_install();
}

WebAudio::~WebAudio() {
  if (gAudio == this) {
    gAudio = nullptr;
  }
}

void WebAudio::SetPageHidden(bool hidden) { page_audio_set_hidden(hidden ? 1 : 0); }

int WebAudio::VoiceOf(const AudioSource& s) const {
  const auto it = std::find(voices_.begin(), voices_.end(), &s);
  return it == voices_.end() ? -1 : static_cast<int>(it - voices_.begin());
}

void WebAudio::SourceChanged(AudioSource& s, SourceChange change) {
  if (change == SourceChange::Added) {
    voices_.push_back(&s);
    page_audio_voice(static_cast<int>(voices_.size()) - 1);
    return;
  }
  const int id = VoiceOf(s);
  if (id < 0) {
    return;
  }
  switch (change) {
    case SourceChange::Added:
      break;
    case SourceChange::Removed:
      page_audio_drop(id);
      voices_[static_cast<std::size_t>(id)] = nullptr;
      break;
    case SourceChange::Clip: {
      const AudioClip* clip = s.clip();
      const bool playable = clip != nullptr && clip->playable();
      page_audio_clip(id, playable ? clip->samples.data() : nullptr,
                      playable ? static_cast<int>(clip->samples.size()) : 0,
                      playable ? clip->sampleRate : 0);
      break;
    }
    case SourceChange::Loop:
      page_audio_loop(id, s.loop() ? 1 : 0);
      break;
    case SourceChange::Volume:
      page_audio_volume(id, s.volume());
      break;
    case SourceChange::Play:
      if (page_audio_play(id, static_cast<double>(s.playCount())) == 0) {
        s.Ended(s.playCount());
      }
      break;
    case SourceChange::Stop:
      page_audio_stop(id);
      break;
  }
}

void WebAudio::OnEnded(int voice, std::uint64_t play) {
  if (voice >= 0 && voice < static_cast<int>(voices_.size())) {
    if (AudioSource* s = voices_[static_cast<std::size_t>(voice)]) {
      s->Ended(play);
    }
  }
}

}  // namespace engine
