#pragma once
// Where routine frames live: freed frames are kept by size and handed out again, so effects
// that start a routine phase after phase (a pulse, a swing) allocate nothing once they have
// gone round once. Routines run on the game's thread only.
#include <cstddef>

namespace engine {

class RoutineFrames {
 public:
  // Frames up to this size are kept; larger ones come from the heap each time.
  static constexpr std::size_t kLargestKept = 4096;
  static constexpr std::size_t kStep = 64;

  static void* Take(std::size_t size);
  static void Give(void* frame, std::size_t size) noexcept;
  // Freed frames waiting to be handed out again (tests).
  static std::size_t Kept();
};

}  // namespace engine
