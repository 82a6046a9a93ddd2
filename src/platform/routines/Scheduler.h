#pragma once
// Owns every running routine frame and advances them once per frame, in start order.
#include <cstdint>
#include <vector>

#include "platform/routines/Routine.h"

namespace engine {

class Scheduler {
 public:
  Scheduler();
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Runs the routine's first step at once, inside this call.
  RoutineHandle Start(Component* owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAll(const Component* owner);
  [[nodiscard]] bool IsRunning(RoutineHandle handle) const;
  // The routine was stopped rather than ending by itself. Known until its slot holds another
  // routine; after that a stale handle counts as ended.
  [[nodiscard]] bool WasStopped(RoutineHandle handle) const;
  [[nodiscard]] std::size_t RunningCount() const;

  // Frame `frame` begins: routines started from now on are first advanced in the next one.
  void BeginFrame(std::uint64_t frame) { frame_ = frame; }
  // The frame's one routine pass, with the scaled frame time `scaledDt`.
  void Advance(float scaledDt);
  // Destroys every routine (scene teardown).
  void Clear();

 private:
  struct Entry {
    Routine::Handle handle;
    Component* owner = nullptr;
    std::uint32_t generation = 0;
    std::uint64_t startFrame = 0;
    std::uint64_t steppedFrame = UINT64_MAX;
    bool alive = false;
    bool stepping = false;
    bool previousStopped = false;  // how the routine of generation - 1 ended
  };
  Entry* Find(RoutineHandle h);
  [[nodiscard]] const Entry* Find(RoutineHandle h) const;
  void Step(std::uint32_t slot);
  void Finish(std::uint32_t slot);
  void Kill(std::uint32_t slot);
  // Destroys the slot's routine frame and frees the slot; `stopped`: how the routine ended.
  void Retire(std::uint32_t slot, bool stopped);
  void WakeWaiters(RoutineHandle done);
  void StopWaiters(RoutineHandle stopped);
  void Compact();

  std::vector<Entry> slots_;
  std::vector<std::uint32_t> freeSlots_;
  std::vector<RoutineHandle> order_;
  std::uint64_t frame_ = 0;
  std::size_t aliveCount_ = 0;
  bool dirty_ = false;
};

}  // namespace engine
