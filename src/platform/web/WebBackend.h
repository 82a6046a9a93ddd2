#pragma once
// The phone-browser backend: the page's canvas filling the page in any orientation, its
// backing store at the screen's density (devicePixelRatio), the view letterboxed in it;
// touch and mouse mapped into the view, the Escape key as the back key; the page's
// visibility; the animation-frame clock; Web Audio.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/web/WebLetterbox.h"

namespace engine {

class AudioSystem;
class Input;
class Resources;
class Scene;
class SoftwareRenderer;
class WebAudio;
class WebCanvas2d;

class WebBackend {
 public:
  WebBackend();
  ~WebBackend();
  WebBackend(const WebBackend&) = delete;
  WebBackend& operator=(const WebBackend&) = delete;

  // Sizes the canvas and listens to its input and the page's visibility.
  bool Open(std::string* error);
  [[nodiscard]] AudioSystem* audio();
  bool StartRenderer(Resources& resources, std::string* error);
  void Draw(Scene& scene);

  // Input since the last call into `input` (view coordinates). Also follows the canvas's size.
  void Poll(Input& input);
  // Seconds since the last frame by the page's clock; one frame's worth on the first call and
  // on the first call after the page was hidden, so the game's clock never jumps.
  float FrameTime();
  void Present();

  [[nodiscard]] bool hidden() const { return hidden_; }
  // True once for each time the page went from shown to hidden.
  bool TakeHiddenChange();
  [[nodiscard]] const WebLetterbox& letterbox() const { return box_; }
  [[nodiscard]] SoftwareRenderer* softwareRenderer() { return software_.get(); }

  // Event side (called from the page's handlers).
  enum class Pointer : std::uint8_t { Down, Up, Move, Cancel };
  // One finger drives the pointer: the first to touch, until it lifts.
  void OnTouch(Pointer kind, long id, float cssX, float cssY);
  void OnMouse(Pointer kind, float cssX, float cssY);
  void OnBackKey();
  void OnVisibility(bool hidden);

 private:
  struct Pending {
    Pointer kind;
    Point2 css;
  };
  void FollowCanvasSize();

  std::unique_ptr<WebAudio> audio_;
  std::unique_ptr<SoftwareRenderer> software_;
  std::unique_ptr<WebCanvas2d> canvas2d_;
  std::vector<Pending> pending_;
  bool backPending_ = false;
  WebLetterbox box_;
  int drawableWidth_ = 0;
  int drawableHeight_ = 0;
  double last_ = -1.0;
  bool hidden_ = false;
  bool hiddenChange_ = false;
  bool touchActive_ = false;
  long touchId_ = -1;
};

}  // namespace engine
