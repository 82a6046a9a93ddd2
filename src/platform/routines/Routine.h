#pragma once
// Timed routines: C++20 coroutines advanced once per frame by the Scheduler.
//
//   engine::Routine Blink() {
//     co_await engine::NextFrame{};           // wait one frame
//     co_await engine::WaitSeconds{0.2F};     // wait 0.2 s of scaled game time
//     co_await Other();                       // run Other() in this routine's place, wait for it
//     co_await handle;                        // wait for an already started routine
//   }
//
// A nested routine runs inside the routine that awaits it: in its slot and place in the frame
// order, with no handle of its own. Stopping the outer routine (by handle or by deactivating its
// object) stops the nested one with it; a nested routine that stops its outer routine never
// returns into it.
#include <cstdint>
#include <exception>
#include <utility>

#include "platform/routines/Coroutine.h"
#include "platform/routines/RoutineFrames.h"

namespace engine {

class Component;
class Scheduler;

// Weak reference to a started routine. Stale handles are harmless.
struct RoutineHandle {
  std::uint32_t slot = UINT32_MAX;
  std::uint32_t generation = 0;
  [[nodiscard]] bool valid() const { return slot != UINT32_MAX; }
  bool operator==(const RoutineHandle&) const = default;
};

struct NextFrame {};
struct WaitSeconds {
  float seconds = 0.0F;
};

enum class WaitKind : std::uint8_t { None, Frame, Seconds, Routine };

class Routine {
 public:
  struct promise_type;
  using Handle = co::coroutine_handle<promise_type>;

  struct promise_type {
    Scheduler* scheduler = nullptr;
    Component* owner = nullptr;
    RoutineHandle self;
    WaitKind wait = WaitKind::None;
    float waitSeconds = 0.0F;
    float waited = 0.0F;
    RoutineHandle waitOn;
    // The scheduled routine this frame runs in (itself when it is not nested), the innermost
    // frame to resume (kept by the root), and the frame a nested routine returns to.
    promise_type* root = this;
    Handle current;
    Handle caller;

    static void* operator new(std::size_t size) { return RoutineFrames::Take(size); }
    static void operator delete(void* frame, std::size_t size) noexcept {
      RoutineFrames::Give(frame, size);
    }

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    co::suspend_always initial_suspend() noexcept { return {}; }
    co::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    [[noreturn]] void unhandled_exception() { std::terminate(); }

    co::suspend_always await_transform(NextFrame /*unused*/) {
      root->wait = WaitKind::Frame;
      return {};
    }
    co::suspend_always await_transform(WaitSeconds w) {
      root->wait = WaitKind::Seconds;
      root->waitSeconds = w.seconds;
      root->waited = 0.0F;
      return {};
    }
    struct RoutineAwaiter {
      bool ready;
      [[nodiscard]] bool await_ready() const noexcept { return ready; }
      void await_suspend(co::coroutine_handle<> /*unused*/) const noexcept {}
      void await_resume() const noexcept {}
    };
    RoutineAwaiter await_transform(RoutineHandle h);
    struct NestedAwaiter;
    NestedAwaiter await_transform(Routine&& nested);
  };

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  [[nodiscard]] bool valid() const { return static_cast<bool>(handle_); }
  // Hands the frame over to the scheduler.
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  void Reset() {
    if (handle_) {
      handle_.destroy();
      handle_ = {};
    }
  }
  Handle handle_;
};

// Owns the nested frame for as long as the outer routine waits on it.
struct Routine::promise_type::NestedAwaiter {
  Routine nested;
  [[nodiscard]] bool await_ready() const noexcept { return !nested.valid(); }
  // Runs the nested routine's first step at once; false (go on) when it ended in that step.
  // No symmetric transfer: the browser build's WebAssembly target has no tail calls.
  bool await_suspend(Handle outer) const noexcept;
  void await_resume() const noexcept {}
};

}  // namespace engine
