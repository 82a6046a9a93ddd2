#pragma once
// The audio device: every playing source is mixed on SDL's audio thread, float samples at
// 44100 Hz, the mono mix copied to every output channel.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/services/Audio.h"

namespace engine {

class SdlAudio : public AudioSystem {
 public:
  SdlAudio() = default;
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Needs SDL's audio subsystem started. False (with the reason) when no device opens.
  bool Open(std::string* error);
  void Close();
  void Lock() override;
  void Unlock() override;
  [[nodiscard]] int sampleRate() const { return rate_; }
  [[nodiscard]] int channels() const { return channels_; }

  // Audio thread, with the device lock held: fills `len` bytes of interleaved floats.
  void Fill(std::uint8_t* stream, int len);

 private:
  std::uint32_t device_ = 0;
  int rate_ = 44100;
  int channels_ = 1;
  std::vector<float> mono_;  // sized when opened: the callback never allocates
};

}  // namespace engine
