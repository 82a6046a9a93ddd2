#pragma once
// Sound through Web Audio: the browser asks for blocks of samples on the page's thread, and
// every playing source is mixed into them by the same mixer as on the desktop (mono, copied
// to every output channel). Browsers allow sound only after a gesture: the context is made,
// or resumed, inside the page's first touch, click or key press.
#include <vector>

#include "platform/services/Audio.h"

namespace engine {

class WebAudio : public AudioSystem {
 public:
  WebAudio();
  ~WebAudio() override;
  WebAudio(const WebAudio&) = delete;
  WebAudio& operator=(const WebAudio&) = delete;

  // Sound pauses while the page is hidden and goes on when it comes back.
  void SetPageHidden(bool hidden);

  // Page side: mixes `frames` samples at `rate` and returns them (valid until the next call).
  const float* Fill(int frames, int rate);

 private:
  std::vector<float> mono_;
};

}  // namespace engine
