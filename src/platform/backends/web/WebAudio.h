#pragma once
// Sound through Web Audio, mixed by the browser off the page's thread: each clip is copied
// once into an AudioBuffer, each source is a voice (a gain node) that plays its clip as an
// AudioBufferSourceNode, looping where the source loops; volume changes set the gain. Nothing
// runs per frame: the voices follow the sources' changes, and a clip that plays to its end
// tells its source, which then no longer plays.
//
// Browsers allow sound only after a gesture: the context is made, or resumed, inside the
// page's first touch, click or key press. Until then a looping source waits and starts with
// the context, and a cue is played silently (it ends at once).
#include <cstdint>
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
  void SourceChanged(AudioSource& s, SourceChange change) override;

  // Page side: the node that voice `voice` started for play number `play` ended by itself.
  void OnEnded(int voice, std::uint64_t play);

 private:
  [[nodiscard]] int VoiceOf(const AudioSource& s) const;

  std::vector<AudioSource*> voices_;  // by voice number; nullptr once its source is gone
};

}  // namespace engine
