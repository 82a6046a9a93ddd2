#pragma once
// The one shape of the game's tweens, as a timed routine: once a frame, while the time passed
// is at most `duration` (and `going()` holds), `write(t)` with t the share of `duration`
// passed, then `done()` once it is over. The clock says which time passes (scaled game time,
// unscaled time, or the real-time clock); the order says whether a frame writes before adding
// its time (write then advance: the first frame writes 0) or after (advance then write: the
// first frame already shows one frame's progress). The end rule says whether a frame that
// finds the time exactly at `duration` still writes (Through) or the tween is over (Before).
#include <concepts>
#include <cstdint>
#include <utility>

#include "effects/EffectControl.h"
#include "platform/Routine.h"
#include "platform/Services.h"

enum class TweenClock : std::uint8_t { Scaled, Unscaled, Real };
enum class TweenOrder : std::uint8_t { WriteThenAdvance, AdvanceThenWrite };
enum class TweenEnd : std::uint8_t { Through, Before };

template <class Write, class Going, class Done>
engine::Routine Tween(float duration, TweenClock clock, TweenOrder order, TweenEnd end, Write write,
                      Going going, Done done) {
  const double start = engine::time().realtimeSinceStartup();
  float elapsed = 0.0F;
  const auto advance = [&] {
    switch (clock) {
      case TweenClock::Scaled:
        elapsed += engine::time().deltaTime();
        break;
      case TweenClock::Unscaled:
        elapsed += engine::time().unscaledDeltaTime();
        break;
      case TweenClock::Real:
        elapsed = static_cast<float>(engine::time().realtimeSinceStartup() - start);
        break;
    }
  };
  const auto running = [&] {
    return (end == TweenEnd::Through ? elapsed <= duration : elapsed < duration) && going();
  };
  while (running()) {
    if (order == TweenOrder::AdvanceThenWrite) {
      advance();
    }
    write(EffectControl::Progress(elapsed, duration));
    if (order == TweenOrder::WriteThenAdvance) {
      advance();
    }
    co_await engine::NextFrame{};
  }
  done();
}

// Through the end of `duration`.
template <std::invocable<float> Write, class Going, class Done>
engine::Routine Tween(float duration, TweenClock clock, TweenOrder order, Write write, Going going,
                      Done done) {
  return Tween(duration, clock, order, TweenEnd::Through, std::move(write), std::move(going),
               std::move(done));
}

// Without an early end.
template <class Write, class Done>
engine::Routine Tween(float duration, TweenClock clock, TweenOrder order, TweenEnd end, Write write,
                      Done done) {
  return Tween(
      duration, clock, order, end, std::move(write), [] { return true; }, std::move(done));
}

// Through the end of `duration`, without an early end.
template <std::invocable<float> Write, class Done>
engine::Routine Tween(float duration, TweenClock clock, TweenOrder order, Write write, Done done) {
  return Tween(duration, clock, order, TweenEnd::Through, std::move(write), std::move(done));
}
