#include "platform/backends/desktop/SdlAudio.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

void AudioCallback(void* user, Uint8* stream, int len) {
  static_cast<SdlAudio*>(user)->Fill(stream, len);
}

// Without a sound card, libasound prints its own lines for every failed device probe on top of
// the reason SDL hands back. While one probe runs its messages are dropped; the default
// handler is back for everything after it. Only when SDL plays through ALSA, whose library is
// then already loaded, so nothing is loaded here.
class QuietAlsaProbe {
 public:
  QuietAlsaProbe() {
    const char* driver = SDL_GetCurrentAudioDriver();
    if (driver == nullptr || std::strcmp(driver, "alsa") != 0) {
      return;
    }
    lib_ = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (lib_ != nullptr) {
      set_ = reinterpret_cast<SetHandler>(dlsym(lib_, "snd_lib_error_set_handler"));
    }
    if (set_ != nullptr) {
      set_(Drop);
    }
  }
  ~QuietAlsaProbe() {
    if (set_ != nullptr) {
      set_(nullptr);  // the library's default handler
    }
    if (lib_ != nullptr) {
      dlclose(lib_);
    }
  }
  QuietAlsaProbe(const QuietAlsaProbe&) = delete;
  QuietAlsaProbe& operator=(const QuietAlsaProbe&) = delete;

 private:
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  static void Drop(const char* /*file*/, int /*line*/, const char* /*function*/, int /*err*/,
                   const char* /*format*/, ...) {}

  void* lib_ = nullptr;
  SetHandler set_ = nullptr;
};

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
  SDL_AudioDeviceID dev = 0;
  {
    const QuietAlsaProbe quiet;
    dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                              SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  }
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
