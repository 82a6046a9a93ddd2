#include "platform/backends/desktop/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

void AudioCallback(void* user, Uint8* stream, int len) {
  static_cast<SdlAudio*>(user)->Fill(stream, len);
}

}  // namespace

SdlAudio::~SdlAudio() { Close(); }

bool SdlAudio::Open(std::string* error) {
  if (device_ != 0) {
    return true;
  }
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = AudioCallback;
  want.userdata = this;
  SDL_AudioSpec have{};
  const SDL_AudioDeviceID dev = SDL_OpenAudioDevice(
      nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (dev == 0) {
    if (error != nullptr) {
      *error = SDL_GetError();
    }
    return false;
  }
  rate_ = have.freq > 0 ? have.freq : 44100;
  channels_ = std::max<int>(1, have.channels);
  mono_.assign(have.samples > 0 ? have.samples : 4096U, 0.0F);
  device_ = dev;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudio::Close() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
}

void SdlAudio::Lock() {
  if (device_ != 0) {
    SDL_LockAudioDevice(device_);
  }
}

void SdlAudio::Unlock() {
  if (device_ != 0) {
    SDL_UnlockAudioDevice(device_);
  }
}

void SdlAudio::Fill(std::uint8_t* stream, int len) {
  const int frameBytes = static_cast<int>(sizeof(float)) * channels_;
  const int frames = len / frameBytes;
  auto* out = reinterpret_cast<float*>(stream);
  const auto chunk = static_cast<int>(mono_.size());
  int done = 0;
  while (done < frames && chunk > 0) {
    const int n = std::min(frames - done, chunk);
    Mix(mono_.data(), n, rate_);
    for (int i = 0; i < n; ++i) {
      const float s = std::clamp(mono_[static_cast<std::size_t>(i)], -1.0F, 1.0F);
      float* frame = out + static_cast<std::ptrdiff_t>(done + i) * channels_;
      for (int c = 0; c < channels_; ++c) {
        frame[c] = s;
      }
    }
    done += n;
  }
  const int written = done * frameBytes;
  if (written < len) {
    std::memset(stream + written, 0, static_cast<std::size_t>(len - written));
  }
}

}  // namespace engine
