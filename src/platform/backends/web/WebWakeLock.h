#pragma once
// The screen kept awake while asked to, through the page's screen wake lock where the browser
// has one. The browser lets the lock go when the page is hidden; it is taken again when the
// page comes back and is still asked for. A refusal is taken quietly: the screen may dim.
namespace engine {

class WebWakeLock {
 public:
  WebWakeLock();
  void Hold(bool on);
  [[nodiscard]] bool held() const { return on_; }

 private:
  bool on_ = false;
};

}  // namespace engine
