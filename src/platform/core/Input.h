#pragma once
// Pointer and key input. Backends and tests queue events; the runtime applies them at the
// input step of the frame (hit tests, presses, taps).
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

struct InputEvent {
  // AppPause: the player left the game (its window lost focus or was minimised).
  enum class Kind : std::uint8_t { PointerDown, PointerUp, PointerMove, Back, AppPause };
  Kind kind;
  Point2 position;  // canvas coordinates: the view, origin top left, y down
};

class Input {
 public:
  Input() { queue_.reserve(64); }
  // Backend / test side.
  void Queue(InputEvent e) { queue_.push_back(e); }
  void PointerDown(Point2 p) { Queue({InputEvent::Kind::PointerDown, p}); }
  void PointerUp(Point2 p) { Queue({InputEvent::Kind::PointerUp, p}); }
  void PointerMove(Point2 p) { Queue({InputEvent::Kind::PointerMove, p}); }
  // The back key went down (never on repeat).
  void BackKey() { Queue({InputEvent::Kind::Back, {}}); }
  // The player left the game; components hear it through OnAppPause.
  void AppPause() { Queue({InputEvent::Kind::AppPause, {}}); }

  // Game side, valid for the current frame.
  [[nodiscard]] Point2 pointerPosition() const { return pointer_; }
  [[nodiscard]] bool primaryHeld() const { return held_; }
  [[nodiscard]] bool primaryPressedThisFrame() const { return pressed_; }
  [[nodiscard]] bool primaryReleasedThisFrame() const { return released_; }
  [[nodiscard]] bool backPressedThisFrame() const { return back_; }

  // Runtime side.
  std::vector<InputEvent>& pending() { return queue_; }
  void BeginFrame() {
    pressed_ = false;
    released_ = false;
    back_ = false;
  }
  void Apply(const InputEvent& e) {
    switch (e.kind) {
      case InputEvent::Kind::PointerDown:
        pointer_ = e.position;
        held_ = true;
        pressed_ = true;
        break;
      case InputEvent::Kind::PointerUp:
        pointer_ = e.position;
        held_ = false;
        released_ = true;
        break;
      case InputEvent::Kind::PointerMove:
        pointer_ = e.position;
        break;
      case InputEvent::Kind::Back:
        back_ = true;
        break;
      case InputEvent::Kind::AppPause:
        break;
    }
  }

 private:
  std::vector<InputEvent> queue_;
  Point2 pointer_{-1.0F, -1.0F};
  bool held_ = false;
  bool pressed_ = false;
  bool released_ = false;
  bool back_ = false;
};

}  // namespace engine
