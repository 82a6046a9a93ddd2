#include "platform/routines/RoutineFrames.h"

#include <array>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define TESSIT_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define TESSIT_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define TESSIT_POISON(p, n) ((void)(p), (void)(n))
#define TESSIT_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine {

namespace {

struct FreeFrame {
  FreeFrame* next;
};

struct Shelves {
  std::array<FreeFrame*, RoutineFrames::kLargestKept / RoutineFrames::kStep> heads{};
  std::size_t kept = 0;
};

// Never destroyed: a frame freed during static destruction still finds its shelf. What it
// holds stays reachable, so leak checkers do not count it.
Shelves& shelves() {
  static Shelves* s = new Shelves;
  return *s;
}

std::size_t Shelf(std::size_t size) {
  return (size + RoutineFrames::kStep - 1) / RoutineFrames::kStep - 1;
}

}  // namespace

void* RoutineFrames::Take(std::size_t size) {
  if (size == 0 || size > kLargestKept) {
    return ::operator new(size);
  }
  const std::size_t shelf = Shelf(size);
  Shelves& s = shelves();
  if (FreeFrame* f = s.heads[shelf]) {
    TESSIT_UNPOISON(f, (shelf + 1) * kStep);
    s.heads[shelf] = f->next;
    --s.kept;
    return f;
  }
  return ::operator new((shelf + 1) * kStep);
}

void RoutineFrames::Give(void* frame, std::size_t size) noexcept {
  if (frame == nullptr) {
    return;
  }
  if (size == 0 || size > kLargestKept) {
    ::operator delete(frame);
    return;
  }
  const std::size_t shelf = Shelf(size);
  Shelves& s = shelves();
  auto* f = static_cast<FreeFrame*>(frame);
  f->next = s.heads[shelf];
  s.heads[shelf] = f;
  ++s.kept;
  // A frame used after it was freed is still caught by the address sanitizer.
  TESSIT_POISON(reinterpret_cast<char*>(f) + sizeof(FreeFrame),
                (shelf + 1) * kStep - sizeof(FreeFrame));
}

std::size_t RoutineFrames::Kept() { return shelves().kept; }

}  // namespace engine
