/*
 * Creates an audio source for each listed cue and then plays or silences them by type. The sources
 * are made in OnCreated, so the first frame can set the music to loop and start it. The sound and
 * music switches change only volumes, whereas isMute keeps PlaySound from starting a cue at all.
 */
#include "services/MainAudio.h"

#include "platform/core/SceneObject.h"

MainAudio* MainAudio::main = nullptr;

MainAudio::~MainAudio() {
  // Only the current instance clears the pointer, so destroying an older one does not take away
  // its successor.
  if (main == this) {
    main = nullptr;
  }
}

void MainAudio::OnCreated() {
  AddComponienAudioSources();
  main = this;
}

void MainAudio::OnFirstFrame() {
  if (engine::AudioSource* bg = Source(TypeAudio::SoundBG)) {
    bg->setLoop(true);
    bg->setVolume(kMusicVolume);
  }
  PlaySound(TypeAudio::SoundBG);
}

void MainAudio::AddComponienAudioSources() {
  sound.assign(listInputAudio.size(), nullptr);
  for (std::size_t i = 0; i < listInputAudio.size(); ++i) {
    auto& source = gameObject().AddComponent<engine::AudioSource>();
    source.setClip(listInputAudio[i].audioClip);
    sound[i] = &source;
    // If a type is listed twice, both sources stay in sound, but the map and so PlaySound know
    // only the later one.
    audioDict[listInputAudio[i].type] = &source;
  }
}

engine::AudioSource* MainAudio::Source(TypeAudio type) const {
  auto it = audioDict.find(type);
  return it == audioDict.end() ? nullptr : it->second;
}

void MainAudio::PlaySound(TypeAudio type) {
  if (isMute) {
    return;
  }
  if (engine::AudioSource* s = Source(type)) {
    s->Play();
  }
}

void MainAudio::MuteSound(bool bol) {
  // Entry i of sound belongs to entry i of listInputAudio, so the list must not change once the
  // sources are made.
  for (std::size_t i = 0; i < listInputAudio.size(); ++i) {
    if (listInputAudio[i].type != TypeAudio::SoundBG) {
      sound[i]->setVolume(bol ? 1.0F : 0.0F);
    }
  }
}

void MainAudio::MuteMusic(bool bol) {
  if (engine::AudioSource* bg = Source(TypeAudio::SoundBG)) {
    bg->setVolume(bol ? kMusicVolume : 0.0F);
  }
}

void MainAudio::StopBGSound() {
  if (engine::AudioSource* bg = Source(TypeAudio::SoundBG)) {
    bg->Stop();
  }
}
