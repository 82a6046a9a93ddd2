/*
 * Turns Ogg Vorbis bytes into mono clips and plays them through sources. The decoder runs as Open,
 * repeated Step calls until one returns false, then Finish, so long files can be spread over time.
 * Sources change their state under the audio system's lock and report each change to it; the
 * system either mixes its registered sources into a buffer or only advances their positions.
 */
#include "platform/services/Audio.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/core/Services.h"

#define STB_VORBIS_HEADER_ONLY
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb/stb_vorbis.h>

namespace engine {

struct OggDecoder::Stream {
  stb_vorbis* vorbis = nullptr;
  // Closing accepts null, so a Stream without a decoder can be destroyed.
  ~Stream() { stb_vorbis_close(vorbis); }
};

OggDecoder::OggDecoder() = default;
OggDecoder::~OggDecoder() = default;

bool OggDecoder::Open(std::vector<unsigned char> bytes, std::string* why) {
  const auto fail = [why](const char* reason) {
    if (why != nullptr) {
      *why = reason;
    }
    return false;
  };
  // The old decoder goes first, because it reads straight from bytes_, which is replaced next.
  stream_.reset();
  clip_.reset();
  bytes_ = std::move(bytes);
  // The library takes the length as an int.
  if (bytes_.empty() || bytes_.size() > static_cast<std::size_t>(INT_MAX)) {
    return fail("not an Ogg Vorbis file");
  }
  int error = 0;
  stb_vorbis* vorbis =
      stb_vorbis_open_memory(bytes_.data(), static_cast<int>(bytes_.size()), &error, nullptr);
  if (vorbis == nullptr) {
    return fail("not an Ogg Vorbis file");
  }
  stream_ = std::make_unique<Stream>();
  stream_->vorbis = vorbis;
  const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
  if (info.sample_rate < static_cast<unsigned>(AudioClip::kMinRate) ||
      info.sample_rate > static_cast<unsigned>(AudioClip::kMaxRate)) {
    stream_.reset();
    return fail("sample rate outside 8000 to 192000 Hz");
  }
  channels_ = info.channels;
  clip_ = std::make_unique<AudioClip>();
  clip_->sampleRate = static_cast<int>(info.sample_rate);
  // The length is known up front for a whole file, so the samples grow once.
  clip_->samples.reserve(stb_vorbis_stream_length_in_samples(vorbis));
  return true;
}

// Decodes whole Vorbis frames, so it may overshoot: asked for 1000 with frames of 576 it appends
// 1152. False means the stream has ended and Finish is due.
bool OggDecoder::Step(int frames) {
  if (!stream_) {
    return false;
  }
  while (frames > 0) {
    float** channels = nullptr;
    const int n = stb_vorbis_get_frame_float(stream_->vorbis, nullptr, &channels);
    // A decoding stop counts as the end; the samples gathered so far stay in the clip.
    if (n <= 0) {
      stream_.reset();
      return false;
    }
    for (int i = 0; i < n; ++i) {
      float sum = 0.0F;
      for (int c = 0; c < channels_; ++c) {
        sum += channels[c][i];
      }
      // Channels are averaged to mono, then limited: 1.4 and 1.0 give 1.2, stored as 1.0.
      clip_->samples.push_back(std::clamp(sum / static_cast<float>(channels_), -1.0F, 1.0F));
    }
    frames -= n;
  }
  return true;
}

std::unique_ptr<AudioClip> OggDecoder::Finish(std::string* why) {
  // The decoder must close before the bytes it reads from are freed.
  stream_.reset();
  bytes_.clear();
  bytes_.shrink_to_fit();
  if (!clip_ || clip_->samples.empty()) {
    if (why != nullptr) {
      *why = clip_ ? "no samples" : "not an Ogg Vorbis file";
    }
    clip_.reset();
    return nullptr;
  }
  clip_->samples.shrink_to_fit();
  // Leaves clip_ empty, so a second Finish returns nullptr.
  return std::move(clip_);
}

std::unique_ptr<AudioClip> DecodeOgg(std::vector<unsigned char> bytes, std::string* why) {
  OggDecoder decoder;
  if (!decoder.Open(std::move(bytes), why)) {
    return nullptr;
  }
  // INT_MAX asks for everything in one call; the loop covers a stream longer than that.
  while (decoder.Step(INT_MAX)) {
  }
  return decoder.Finish(why);
}

namespace {
// Takes the audio lock for one change of a source's state.
class AudioLock {
 public:
  // Without an audio system the guard does nothing, so sources still work. The pointer is kept so
  // that the same system is unlocked.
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
    // Registered before Added is reported; the destructor mirrors this, so the system hears of a
    // source only while it is listed.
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
  // The position counts samples of the old clip, so it starts over; whether the source is playing
  // does not change.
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
  // Playing again restarts from the beginning. Without a clip the source stays silent, yet the
  // play is still counted.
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
  // Ignores a late notice: if play 3 ends after Play has begun number 4, the new play goes on. A
  // looping source does not end this way either.
  if (play == playCount_ && !loop_) {
    playing_ = false;
    position_ = 0.0;
  }
}

void AudioSource::MixInto(float* out, int frames, int outRate) {
  if (!playing_ || clip_ == nullptr || !clip_->playable() || outRate <= 0) {
    return;
  }
  // Clip samples per output frame: 22050 Hz into 44100 Hz gives 0.5, so each sample is used twice,
  // with no interpolation.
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
    // Adds to what other sources wrote, so the caller clears the buffer first.
    out[i] += clip_->samples[index] * volume_;
    position_ += step;
  }
}

// Moves on without producing sound. The position is in clip samples, so the output rate is not
// needed: half a second at 44100 Hz adds 22050.
void AudioSource::Advance(double seconds, int /*outRate*/) {
  if (!playing_ || clip_ == nullptr) {
    return;
  }
  // An unplayable clip ends at once, even when looping.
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
  // MixInto adds, so the buffer must start at zero; it holds one float per frame.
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
