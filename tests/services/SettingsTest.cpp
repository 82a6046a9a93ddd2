#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Runtime.h"
#include "platform/core/Services.h"
#include "services/Settings.h"

namespace {

// A fresh run: the in-memory store starts empty.
class SettingsTest : public ::testing::Test {
 protected:
  engine::Runtime runtime_{engine::Runtime::Config{}};
  engine::Prefs& store() { return engine::prefs(); }
};

TEST_F(SettingsTest, SwitchesAndProgressReadAsOneAndAreCreatedOnFirstRead) {
  const struct {
    const char* key;
    std::function<int()> get;
    std::function<void(int)> set;
  } kCases[] = {
      {"level", Settings::GetLevel, Settings::SetLevel},
      {"maxlevel", Settings::GetMaxLevel, Settings::SetMaxLevel},
      {"sound", Settings::GetSound, Settings::SetSound},
      {"music", Settings::GetMusic, Settings::SetMusic},
      {"star12", [] { return Settings::GetStar(12); }, [](int v) { Settings::SetStar(v, 12); }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.key);
    EXPECT_FALSE(Settings::HasKey(c.key));
    EXPECT_EQ(c.get(), 1);
    EXPECT_TRUE(Settings::HasKey(c.key));
    EXPECT_EQ(store().GetInt(c.key, -1), 1);
    // Once the key exists any stored value comes back unchanged, 0 and 2 included.
    for (const int v : {0, 2, -7}) {
      c.set(v);
      EXPECT_EQ(c.get(), v);
      EXPECT_EQ(store().GetInt(c.key, -1), v);
    }
  }
}

TEST_F(SettingsTest, PatternCounterAndTimeReadAsZeroWithoutCreatingTheirKeys) {
  EXPECT_EQ(Settings::GetTypeMove(), 0);
  EXPECT_EQ(Settings::GetTime(), 0);
  EXPECT_FALSE(Settings::HasKey("typemove"));
  EXPECT_FALSE(Settings::HasKey("time"));
  Settings::SetTypeMove(-4);
  Settings::SetTime(90);
  EXPECT_EQ(Settings::GetTypeMove(), -4);
  EXPECT_EQ(Settings::GetTime(), 90);
}

TEST_F(SettingsTest, StarsAreKeptPerLevelUnderStarAndTheLevelNumber) {
  Settings::SetStar(3, 12);
  EXPECT_EQ(Settings::GetStar(12), 3);
  EXPECT_FALSE(Settings::HasKey("star13"));
  EXPECT_EQ(Settings::GetStar(13), 1);
  EXPECT_EQ(store().GetInt("star12"), 3);
  Settings::SetStar(2, 100);
  EXPECT_EQ(store().GetInt("star100", -1), 2);
  EXPECT_EQ(Settings::StarKey(7), "star7");
}

TEST_F(SettingsTest, NothingIsCachedBetweenCalls) {
  EXPECT_EQ(Settings::GetLevel(), 1);
  store().SetInt("level", 42);
  EXPECT_EQ(Settings::GetLevel(), 42);
}

}  // namespace
