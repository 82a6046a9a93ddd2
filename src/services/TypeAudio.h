/*
 * Lists the cues by which MainAudio looks up its audio sources.
 */
#pragma once
// The ten sound cues.
enum class TypeAudio {
  SoundTrue = 0,
  SoundFalse = 1,
  SoundChoice = 2,
  SoundFind = 3,
  SoundRenew = 4,
  SoundClick = 5,
  SoundWin = 6,
  SoundLose = 7,
  SoundBG = 8,
  SoundStar = 9,
};
