#include "platform/services/Audio.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Services.h"

namespace engine {

namespace {
// Takes the audio lock for one change of a source's state.
class AudioLock {
 public:
  AudioLock() : sys_(services().audio) {
    if (sys_ != nullptr) {
      sys_->Lock();
    }
  }
  ~AudioLock() {
    if (sys_ != nullptr) {
      sys_->Unlock();
    }
  }
  AudioLock(const AudioLock&) = delete;
  AudioLock& operator=(const AudioLock&) = delete;

 private:
  AudioSystem* sys_;
};

void Tell(AudioSource& s, SourceChange change) {
  if (AudioSystem* sys = services().audio) {
    sys->SourceChanged(s, change);
  }
}
}  // namespace

AudioSource::AudioSource() {
  if (AudioSystem* sys = services().audio) {
    const AudioLock lock;
    sys->Register(this);
    sys->SourceChanged(*this, SourceChange::Added);
  }
}

AudioSource::~AudioSource() {
  if (AudioSystem* sys = services().audio) {
    const AudioLock lock;
    sys->SourceChanged(*this, SourceChange::Removed);
    sys->Unregister(this);
  }
}

void AudioSource::setClip(const AudioClip* clip) {
  const AudioLock lock;
  clip_ = clip;
  position_ = 0.0;
  Tell(*this, SourceChange::Clip);
}

void AudioSource::setLoop(bool on) {
  const AudioLock lock;
  loop_ = on;
  Tell(*this, SourceChange::Loop);
}

void AudioSource::setVolume(float v) {
  const AudioLock lock;
  volume_ = v;
  Tell(*this, SourceChange::Volume);
}

void AudioSource::Play() {
  const AudioLock lock;
  position_ = 0.0;
  playing_ = clip_ != nullptr;
  ++playCount_;
  Tell(*this, SourceChange::Play);
}

void AudioSource::Stop() {
  const AudioLock lock;
  playing_ = false;
  position_ = 0.0;
  Tell(*this, SourceChange::Stop);
}

void AudioSource::Ended(std::uint64_t play) {
  const AudioLock lock;
  if (play == playCount_ && !loop_) {
    playing_ = false;
    position_ = 0.0;
  }
}

void AudioSource::MixInto(float* out, int frames, int outRate) {
  if (!playing_ || clip_ == nullptr || !clip_->playable() || outRate <= 0) {
    return;
  }
  const double step = static_cast<double>(clip_->sampleRate) / outRate;
  const std::size_t size = clip_->samples.size();
  const auto count = static_cast<double>(size);
  for (int i = 0; i < frames; ++i) {
    if (position_ >= count) {
      if (!loop_) {
        playing_ = false;
        position_ = 0.0;
        return;
      }
      // One step may pass the end of a short clip more than once.
      position_ = std::fmod(position_, count);
    }
    const auto index = std::min(static_cast<std::size_t>(position_), size - 1);
    out[i] += clip_->samples[index] * volume_;
    position_ += step;
  }
}

void AudioSource::Advance(double seconds, int /*outRate*/) {
  if (!playing_ || clip_ == nullptr) {
    return;
  }
  if (!clip_->playable()) {
    playing_ = false;
    position_ = 0.0;
    return;
  }
  position_ += seconds * clip_->sampleRate;
  const auto count = static_cast<double>(clip_->samples.size());
  if (position_ >= count) {
    if (loop_) {
      position_ = std::fmod(position_, count);
    } else {
      playing_ = false;
      position_ = 0.0;
    }
  }
}

void AudioSystem::Register(AudioSource* s) { sources_.push_back(s); }

void AudioSystem::Unregister(AudioSource* s) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), s), sources_.end());
}

void AudioSystem::Mix(float* out, int frames, int outRate) {
  std::fill(out, out + frames, 0.0F);
  for (AudioSource* s : sources_) {
    s->MixInto(out, frames, outRate);
  }
}

void AudioSystem::AdvanceSilently(double seconds) {
  for (AudioSource* s : sources_) {
    s->Advance(seconds, 44100);
  }
}

}  // namespace engine
