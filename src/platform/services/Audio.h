#pragma once
// Audio clips and sources. The backend mixes every playing source; without a device the
// sources keep their state and advance their play position with the frames.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace engine {

struct AudioClip {
  static constexpr int kMinRate = 8000;
  static constexpr int kMaxRate = 192000;
  std::string name;
  int sampleRate = 44100;
  std::vector<float> samples;  // mono, -1..1
  [[nodiscard]] double length() const {
    return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0;
  }
  // Something to play: samples at a rate from kMinRate to kMaxRate. Sources stay silent
  // for any other clip.
  [[nodiscard]] bool playable() const {
    return !samples.empty() && sampleRate >= kMinRate && sampleRate <= kMaxRate;
  }
};

// Ogg Vorbis read a piece at a time, so that a long clip can be decoded over several frames;
// several channels are mixed down to mono. The one decoder of every sound the game ships.
class OggDecoder {
 public:
  OggDecoder();
  ~OggDecoder();
  OggDecoder(const OggDecoder&) = delete;
  OggDecoder& operator=(const OggDecoder&) = delete;
  // Takes the file's bytes. False, with the reason in `why`, when they are not an Ogg Vorbis
  // stream or its rate is outside AudioClip::kMinRate to kMaxRate.
  bool Open(std::vector<unsigned char> bytes, std::string* why = nullptr);
  // Decodes up to `frames` more samples; false once the stream has ended (or was never open).
  bool Step(int frames);
  // The samples decoded so far as a clip (the decoder is then empty); nullptr, with the
  // reason in `why`, when there are none.
  std::unique_ptr<AudioClip> Finish(std::string* why = nullptr);

 private:
  struct Stream;
  std::vector<unsigned char> bytes_;
  std::unique_ptr<Stream> stream_;
  std::unique_ptr<AudioClip> clip_;
  int channels_ = 0;
};

// The whole stream at once; nullptr (with the reason in `why`) as OggDecoder refuses it.
std::unique_ptr<AudioClip> DecodeOgg(std::vector<unsigned char> bytes, std::string* why = nullptr);

class AudioSource : public Component {
 public:
  AudioSource();
  ~AudioSource() override;
  void setClip(const AudioClip* clip);
  [[nodiscard]] const AudioClip* clip() const { return clip_; }
  void setLoop(bool on);
  [[nodiscard]] bool loop() const { return loop_; }
  void setVolume(float v);
  [[nodiscard]] float volume() const { return volume_; }
  // Starts the clip from its beginning (restarts when playing).
  void Play();
  void Stop();
  [[nodiscard]] bool isPlaying() const { return playing_; }
  [[nodiscard]] std::uint64_t playCount() const { return playCount_; }

  // Device side, for a device that plays each source itself: the play numbered `play` (its
  // playCount then) reached the clip's end. A later play, a loop or a stop is left as it is.
  void Ended(std::uint64_t play);

  // Mixer side, called with the audio lock held: adds `frames` samples into `out`.
  void MixInto(float* out, int frames, int outRate);
  void Advance(double seconds, int outRate);

 private:
  const AudioClip* clip_ = nullptr;
  bool loop_ = false;
  float volume_ = 1.0F;
  bool playing_ = false;
  double position_ = 0.0;  // in clip samples
  std::uint64_t playCount_ = 0;
};

// What changed on a source, for a device that plays each source itself.
enum class SourceChange : std::uint8_t { Added, Removed, Clip, Loop, Volume, Play, Stop };

// The registry of sources and the lock shared with the backend's mixing thread.
class AudioSystem {
 public:
  virtual ~AudioSystem() = default;
  virtual void Lock() {}
  virtual void Unlock() {}
  // Called with the lock held after every change of a registered source (after it was added,
  // before it is removed). A device that mixes through Mix needs none of this.
  virtual void SourceChanged(AudioSource& /*s*/, SourceChange /*change*/) {}
  void Register(AudioSource* s);
  void Unregister(AudioSource* s);
  // Mixes every playing source into `out` (mono); called with the lock held.
  void Mix(float* out, int frames, int outRate);
  // Without a device: advance every playing source by the frame's time.
  void AdvanceSilently(double seconds);
  [[nodiscard]] const std::vector<AudioSource*>& sources() const { return sources_; }

 private:
  std::vector<AudioSource*> sources_;
};

}  // namespace engine
