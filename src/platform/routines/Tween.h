#pragma once
// The one shape of the game's tweens, as a timed routine: once a frame, while the time passed
// is at most `duration` (and `going()` holds), `write(t)` with t the share of `duration`
// passed (or `write(t, seconds)` with the time passed as well), then `done()` once it is over.
//
// The clock says which time passes (scaled game time, or unscaled time);
// the order says whether a frame writes before adding its time (write then advance: the first
// frame writes 0), after (advance then write: the first frame already shows one frame's
// progress), or writes and then adds the time of the frame it wakes in (write then advance on
// waking: the first frame writes 0, and each later one the time passed since the start frame,
// so a pause that begins in the very next frame holds the tween where it was). The end rule says
// whether a frame that finds the time exactly at `duration` still writes (Through) or the tween is
// over (Before).
//
// Awaited, a tween runs in its caller's place and is stopped with it, so a routine of several
// phases reads as one `co_await Tween(...)` per phase.
#include <concepts>
#include <cstdint>
#include <utility>

#include "platform/core/Services.h"
#include "platform/routines/Routine.h"

namespace engine {

enum class TweenClock : std::uint8_t { Scaled, Unscaled };
enum class TweenOrder : std::uint8_t {
  WriteThenAdvance,
  AdvanceThenWrite,
  WriteThenAdvanceOnWaking
};
enum class TweenEnd : std::uint8_t { Through, Before };

struct TweenTiming {
  float duration = 0.0F;
  TweenClock clock = TweenClock::Scaled;
  TweenOrder order = TweenOrder::WriteThenAdvance;
  TweenEnd end = TweenEnd::Through;
  // Where the time passed is counted, on from what it holds, so others may read it or move it
  // on; a count of the tween's own, from 0, when null.
  float* elapsed = nullptr;
};

// elapsed / duration; a duration of zero or less counts as already over.
inline float TweenProgress(float elapsed, float duration) {
  return duration > 0.0F ? elapsed / duration : 1.0F;
}

struct TweenNoDone {
  void operator()() const {}
};
struct TweenAlwaysGoing {
  bool operator()() const { return true; }
};

template <class Write, std::invocable Done = TweenNoDone, std::invocable Going = TweenAlwaysGoing>
requires std::invocable<Write&, float> || std::invocable<Write&, float, float> Routine
Tween(TweenTiming timing, Write write, Done done = {}, Going going = {}) {
  float own = 0.0F;
  float& elapsed = timing.elapsed != nullptr ? *timing.elapsed : own;
  const auto advance = [&] {
    switch (timing.clock) {
      case TweenClock::Scaled:
        elapsed += time().deltaTime();
        break;
      case TweenClock::Unscaled:
        elapsed += time().unscaledDeltaTime();
        break;
    }
  };
  const auto running = [&] {
    return (timing.end == TweenEnd::Through ? elapsed <= timing.duration
                                            : elapsed < timing.duration) &&
           going();
  };
  while (running()) {
    if (timing.order == TweenOrder::AdvanceThenWrite) {
      advance();
    }
    const float t = TweenProgress(elapsed, timing.duration);
    if constexpr (std::invocable<Write&, float, float>) {
      write(t, elapsed);
    } else {
      write(t);
    }
    if (timing.order == TweenOrder::WriteThenAdvance) {
      advance();
    }
    co_await NextFrame{};
    if (timing.order == TweenOrder::WriteThenAdvanceOnWaking) {
      advance();
    }
  }
  done();
}

}  // namespace engine
