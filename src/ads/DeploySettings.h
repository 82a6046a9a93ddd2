#pragma once
// Deployment settings of one build of the game: the ad unit ids, the store addresses and the
// social page. Read from a small "key = value" file (assets/deploy.ini); a missing file or a
// missing key keeps the default, and unknown keys are ignored.
#include <string>
#include <string_view>

#include "level/GameDefine.h"

struct DeploySettings {
  std::string bannerId = "test-banner";
  std::string rewardVideoId = "test-rewarded-video";
  std::string interstitialA = "test-interstitial-a";
  std::string interstitialB = "test-interstitial-b";
  std::string rateUrl = "https://play.google.com/store/apps/details?id=com.velmora.tessit";
  std::string moreGamesUrl = "https://play.google.com/store/apps/developer?id=Velmora";
  // The social network's address that the page id is appended to.
  std::string pageBaseUrl = "https://www.facebook.com/";
  std::string pageID{GameDefine::pageID};
  std::string pageName{GameDefine::pageName};

  static constexpr std::string_view kFileName = "deploy.ini";

  // Defaults overridden by the file's entries; the file may be missing, and anything but a
  // regular file of at most kMaxAssetBytes is not read (AssetFile.h).
  static DeploySettings Load(const std::string& path);
  // The file of that name in the runtime's assets folder; a file that is there but is refused
  // is named once in the log.
  static DeploySettings LoadFromAssets();
  // Applies one "key = value" text (the file's contents); returns the number of lines used.
  int Parse(std::string_view text);
};
