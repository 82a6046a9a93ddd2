/*
 * Keeps progress and switches in the preference store under fixed keys. The levels, the sound and
 * music switches and the stars read as 1 until something is saved, the move type and the time as
 * 0. MergeOf decides by the form of a key how two saves of it are combined.
 */
#include "services/Settings.h"

#include "platform/core/Services.h"

namespace {

// Reads a key that is created with 1 on first read.
int GetOrCreate(std::string_view key) {
  engine::Prefs& store = engine::prefs();
  // The default is written as well as returned, so a mere read creates the key and HasKey answers
  // true from then on.
  if (!store.HasKey(key)) {
    store.SetInt(key, 1);
  }
  return store.GetInt(key);
}

}  // namespace

bool Settings::HasKey(std::string_view key) { return engine::prefs().HasKey(key); }

void Settings::SetLevel(int value) { engine::prefs().SetInt("level", value); }
int Settings::GetLevel() { return GetOrCreate("level"); }

void Settings::SetMaxLevel(int value) { engine::prefs().SetInt("maxlevel", value); }
int Settings::GetMaxLevel() { return GetOrCreate("maxlevel"); }

void Settings::SetSound(int value) { engine::prefs().SetInt("sound", value); }
int Settings::GetSound() { return GetOrCreate("sound"); }

void Settings::SetMusic(int value) { engine::prefs().SetInt("music", value); }
int Settings::GetMusic() { return GetOrCreate("music"); }

void Settings::SetTypeMove(int value) { engine::prefs().SetInt("typemove", value); }
// A missing entry reads as 0 here and is not created by the read.
int Settings::GetTypeMove() { return engine::prefs().GetInt("typemove", 0); }

void Settings::SetTime(int value) { engine::prefs().SetInt("time", value); }
int Settings::GetTime() { return engine::prefs().GetInt("time", 0); }

engine::PrefsMerge Settings::MergeOf(std::string_view key) {
  constexpr std::string_view kStar = "star";
  bool progress = key == "maxlevel";
  // At least one character must follow the prefix, and all that follow must be digits: star7
  // counts as progress, star and star7a do not.
  if (key.size() > kStar.size() && key.substr(0, kStar.size()) == kStar) {
    progress = key.find_first_not_of("0123456789", kStar.size()) == std::string_view::npos;
  }
  return progress ? engine::PrefsMerge::Larger : engine::PrefsMerge::LastWriter;
}

std::string Settings::StarKey(int index) { return "star" + std::to_string(index); }

void Settings::SetStar(int value, int index) { engine::prefs().SetInt(StarKey(index), value); }
// A level with no saved rating reads as 1 and is saved that way, so only HasKey, asked beforehand,
// can tell the two cases apart.
int Settings::GetStar(int index) { return GetOrCreate(StarKey(index)); }
