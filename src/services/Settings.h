#pragma once
// Everything that survives between runs, as integer entries of the preference store. Nothing
// is cached: every call reads or writes the store.
#include <string>
#include <string_view>

#include "platform/core/RuntimeConfig.h"

class Settings {
 public:
  static bool HasKey(std::string_view key);
  static void SetLevel(int value);
  static int GetLevel();
  static void SetMaxLevel(int value);
  static int GetMaxLevel();
  static void SetSound(int value);
  static int GetSound();
  static void SetMusic(int value);
  static int GetMusic();
  static void SetTypeMove(int value);
  static int GetTypeMove();
  static void SetTime(int value);
  static int GetTime();
  // Value first, level number second.
  static void SetStar(int value, int index);
  static int GetStar(int index);
  // "star" followed by the level number in plain decimal: star7, star100.
  static std::string StarKey(int index);
  // How two games on one store combine their saves: "maxlevel" and the stars only move
  // forward (the larger value), the switches and the current level are the last writer's.
  static engine::PrefsMerge MergeOf(std::string_view key);
};
