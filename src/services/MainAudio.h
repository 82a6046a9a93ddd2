#pragma once
// Plays every sound of the game: one audio source per cue, the background music looped.
// The switches work by volume: the sources go on playing silently.
#include <map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/services/Audio.h"
#include "services/TypeAudio.h"

struct InputAudio {
  TypeAudio type;
  const engine::AudioClip* audioClip;
};

class MainAudio : public engine::Component {
 public:
  static MainAudio* main;
  static MainAudio* Main() { return main; }

  std::vector<InputAudio> listInputAudio;  // scene
  std::vector<engine::AudioSource*> sound;
  std::map<TypeAudio, engine::AudioSource*> audioDict;
  bool isMute = false;  // scene

  static constexpr float kMusicVolume = 0.65F;

  void OnCreated() override;
  void OnFirstFrame() override;
  ~MainAudio() override;

  void AddComponienAudioSources();
  void PlaySound(TypeAudio type);
  // true: effects on.
  void MuteSound(bool bol);
  // true: music on.
  void MuteMusic(bool bol);
  void StopBGSound();
  engine::AudioSource* Source(TypeAudio type) const;
};
