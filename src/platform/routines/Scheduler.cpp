#include "platform/routines/Scheduler.h"

#include <algorithm>

namespace engine {

namespace {
// Scaled waits compare with a small tolerance, so twelve frames of 1/60 s make 0.2 s.
constexpr float kWaitTolerance = 1e-5F;

// The outer routine was stopped during this step: nothing of it runs again, and its frames go
// once the step has returned.
bool Stopped(const Routine::promise_type& root) {
  return root.scheduler != nullptr && !root.scheduler->IsRunning(root.self);
}
}  // namespace

Routine::promise_type::RoutineAwaiter Routine::promise_type::await_transform(RoutineHandle h) {
  Scheduler* s = root->scheduler;
  if (s == nullptr) {
    return {true};
  }
  if (Stopped(*root)) {
    return {false};
  }
  if (s->IsRunning(h)) {
    root->wait = WaitKind::Routine;
    root->waitOn = h;
    return {false};
  }
  if (s->WasStopped(h)) {
    // The awaited routine was stopped: the waiter ends too.
    s->Stop(root->self);
    return {false};
  }
  return {true};
}

Routine::promise_type::NestedAwaiter Routine::promise_type::await_transform(Routine&& nested) {
  return {std::move(nested)};
}

bool Routine::promise_type::NestedAwaiter::await_suspend(Handle outer) const noexcept {
  promise_type& root = *outer.promise().root;
  if (Stopped(root)) {
    return true;
  }
  // Not const: older coroutine headers resume only non-const handles.
  Handle inner = nested.handle_;
  promise_type& p = inner.promise();
  p.root = &root;
  p.caller = outer;
  p.scheduler = root.scheduler;
  p.owner = root.owner;
  p.self = root.self;
  root.current = inner;
  inner.resume();
  if (Stopped(root) || !inner.done()) {
    return true;  // it waits (the scheduler resumes it), or everything goes after this step
  }
  root.current = outer;
  return false;
}

Scheduler::Scheduler() {
  slots_.reserve(256);
  order_.reserve(256);
  freeSlots_.reserve(256);
}

Scheduler::~Scheduler() { Clear(); }

void Scheduler::Clear() {
  for (auto& e : slots_) {
    if (e.handle) {
      e.handle.destroy();
      e.handle = {};
    }
    e.alive = false;
  }
  slots_.clear();
  freeSlots_.clear();
  order_.clear();
  aliveCount_ = 0;
}

Scheduler::Entry* Scheduler::Find(RoutineHandle h) {
  if (h.slot >= slots_.size()) {
    return nullptr;
  }
  Entry& e = slots_[h.slot];
  return (e.alive && e.generation == h.generation) ? &e : nullptr;
}

const Scheduler::Entry* Scheduler::Find(RoutineHandle h) const {
  if (h.slot >= slots_.size()) {
    return nullptr;
  }
  const Entry& e = slots_[h.slot];
  return (e.alive && e.generation == h.generation) ? &e : nullptr;
}

bool Scheduler::IsRunning(RoutineHandle h) const { return Find(h) != nullptr; }

bool Scheduler::WasStopped(RoutineHandle h) const {
  if (h.slot >= slots_.size()) {
    return false;
  }
  const Entry& e = slots_[h.slot];
  // Same generation and not alive: stopped inside its own step, frame not yet destroyed.
  return (e.generation == h.generation && !e.alive) ||
         (e.generation == h.generation + 1 && e.previousStopped);
}

std::size_t Scheduler::RunningCount() const { return aliveCount_; }

RoutineHandle Scheduler::Start(Component* owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) {
    return {};
  }
  std::uint32_t slot = 0;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(slots_.size());
    slots_.push_back({});
  }
  Entry& e = slots_[slot];
  e.handle = h;
  e.owner = owner;
  e.startFrame = frame_;
  e.alive = true;
  e.stepping = false;
  const RoutineHandle rh{slot, e.generation};
  auto& p = h.promise();
  p.scheduler = this;
  p.owner = owner;
  p.self = rh;
  p.wait = WaitKind::None;
  p.root = &p;
  p.current = h;
  ++aliveCount_;
  order_.push_back(rh);
  Step(slot);
  return rh;
}

void Scheduler::Step(std::uint32_t slot) {
  slots_[slot].stepping = true;
  slots_[slot].steppedFrame = frame_;
  Routine::promise_type& root = slots_[slot].handle.promise();
  root.wait = WaitKind::None;
  Routine::Handle h = root.current;
  h.resume();
  // A nested routine that ended hands the step back to the routine that awaited it.
  while (h.done() && h.promise().caller && slots_[slot].alive) {
    h = h.promise().caller;
    root.current = h;
    h.resume();
  }
  // The step may have started routines, so the slot array may have moved.
  Entry& e = slots_[slot];
  e.stepping = false;
  if (!e.alive) {
    // Stopped during its own step: the frame goes only now that the step has returned.
    Retire(slot, true);
    return;
  }
  if (e.handle.done()) {
    Finish(slot);
  }
}

void Scheduler::Finish(std::uint32_t slot) {
  Entry& e = slots_[slot];
  const RoutineHandle done{slot, e.generation};
  Retire(slot, false);
  e.alive = false;
  --aliveCount_;
  dirty_ = true;
  WakeWaiters(done);
}

void Scheduler::Kill(std::uint32_t slot) {
  Entry& e = slots_[slot];
  if (!e.alive) {
    return;
  }
  const RoutineHandle stopped{slot, e.generation};
  e.alive = false;
  --aliveCount_;
  dirty_ = true;
  if (!e.stepping) {
    Retire(slot, true);
  }
  StopWaiters(stopped);
}

void Scheduler::Retire(std::uint32_t slot, bool stopped) {
  Entry& e = slots_[slot];
  e.handle.destroy();
  e.handle = {};
  ++e.generation;
  e.previousStopped = stopped;
  freeSlots_.push_back(slot);
}

void Scheduler::WakeWaiters(RoutineHandle done) {
  for (std::size_t i = 0; i < order_.size(); ++i) {
    Entry* w = Find(order_[i]);
    if (w == nullptr || w->stepping) {
      continue;
    }
    auto& p = w->handle.promise();
    if (p.wait != WaitKind::Routine || p.waitOn != done) {
      continue;
    }
    if (w->startFrame == frame_) {
      // Started in this frame: it is next advanced in the next frame.
      p.wait = WaitKind::Frame;
      continue;
    }
    Step(order_[i].slot);
  }
}

void Scheduler::StopWaiters(RoutineHandle stopped) {
  for (std::size_t i = 0; i < order_.size(); ++i) {
    Entry* w = Find(order_[i]);
    if (w == nullptr) {
      continue;
    }
    auto& p = w->handle.promise();
    if (p.wait == WaitKind::Routine && p.waitOn == stopped) {
      Kill(order_[i].slot);
    }
  }
}

void Scheduler::Stop(RoutineHandle handle) {
  if (Find(handle) != nullptr) {
    Kill(handle.slot);
  }
}

void Scheduler::StopAll(const Component* owner) {
  for (std::size_t i = 0; i < order_.size(); ++i) {
    const Entry* e = Find(order_[i]);
    if (e != nullptr && e->owner == owner) {
      Kill(order_[i].slot);
    }
  }
}

void Scheduler::Advance(float scaledDt) {
  const std::uint64_t frame = frame_;
  const std::size_t count = order_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const RoutineHandle h = order_[i];
    Entry* e = Find(h);
    if (e == nullptr || e->startFrame == frame || e->steppedFrame == frame || e->stepping) {
      continue;
    }
    auto& p = e->handle.promise();
    switch (p.wait) {
      case WaitKind::Routine:
        break;  // resumed when the awaited routine ends
      case WaitKind::Seconds:
        p.waited += scaledDt;
        if (p.waited + kWaitTolerance >= p.waitSeconds) {
          Step(h.slot);
        }
        break;
      case WaitKind::None:
      case WaitKind::Frame:
        Step(h.slot);
        break;
    }
  }
  Compact();
}

void Scheduler::Compact() {
  if (!dirty_) {
    return;
  }
  dirty_ = false;
  std::erase_if(order_, [this](RoutineHandle h) { return Find(h) == nullptr; });
}

}  // namespace engine
