/*
 * Feeds settings text to Parse and a path to Load, and checks that usable entries replace the
 * built-in defaults while a missing file or unusable line leaves them standing.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "ads/DeploySettings.h"

namespace {

TEST(DeploySettings, FileEntriesOverrideDefaultsAndEverythingElseIsIgnored) {
  DeploySettings s;
  const DeploySettings defaults;
  // Parse returns how many entries it stored: bannerId, interstitialA, rateUrl and pageName make
  // 4. The empty interstitialB and the unknown colour are not counted.
  const int used = s.Parse(
      "# ad units\n"
      "[ads]\n"
      "bannerId = unit-1\r\n"
      "  interstitialA=unit-a  \n"
      "interstitialB =\n"                           // empty: keeps the default
      "rateUrl = https://example.org/app?id=x=y\n"  // the first '=' splits
      "colour = blue\n"                             // unknown key
      "no equals sign here\n"
      "pageName = Tessit Game");  // last line without a newline
  EXPECT_EQ(used, 4);
  EXPECT_EQ(s.bannerId, "unit-1");
  EXPECT_EQ(s.interstitialA, "unit-a");
  EXPECT_EQ(s.interstitialB, defaults.interstitialB);
  EXPECT_EQ(s.rateUrl, "https://example.org/app?id=x=y");
  EXPECT_EQ(s.pageName, "Tessit Game");
  EXPECT_EQ(s.moreGamesUrl, defaults.moreGamesUrl);
}

TEST(DeploySettings, AMissingFileKeepsTheDefaults) {
  const DeploySettings s = DeploySettings::Load("/no/such/folder/deploy.ini");
  EXPECT_EQ(s.bannerId, DeploySettings{}.bannerId);
  EXPECT_FALSE(s.rewardVideoId.empty());
}

TEST(DeploySettings, TheShippedFileNamesEverySetting) {
  std::ifstream in(std::string(TESSIT_ASSETS_DIR) + "/" + std::string(DeploySettings::kFileName));
  ASSERT_TRUE(in.good());
  std::ostringstream text;
  text << in.rdbuf();
  DeploySettings s;
  // A key dropped from the shipped file or misspelt there lowers this count, so the number must
  // change together with the set of settings.
  EXPECT_EQ(s.Parse(text.str()), 9);
}

}  // namespace
