// The stand-alone sound switch.
#include <gtest/gtest.h>

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "screens/MainButton.h"
#include "screens/MainState.h"
#include "services/MainAudio.h"
#include "services/Settings.h"

namespace {

class SoundButton : public ::testing::Test {
 protected:
  engine::SceneObject& Build() {
    engine::SceneObject& audioObj = runtime.scene().CreateObject("MainAudio");
    audio = &audioObj.AddComponent<MainAudio>();
    audio->listInputAudio = {{TypeAudio::SoundClick, nullptr}, {TypeAudio::SoundBG, nullptr}};
    runtime.scene().FinishBuild(audioObj);
    engine::SceneObject& obj = runtime.scene().CreateObject("Sound");
    button = &obj.AddComponent<MainButton>();
    runtime.scene().FinishBuild(obj);
    return obj;
  }
  engine::Runtime runtime{{}};
  MainAudio* audio = nullptr;
  MainButton* button = nullptr;
};

TEST_F(SoundButton, CreationAppliesTheStoredSwitch) {
  engine::prefs().SetInt("sound", 0);
  Build();
  EXPECT_EQ(MainButton::mainButton, button);
  EXPECT_FALSE(button->soundOn);
  EXPECT_EQ(Settings::GetSound(), 0);
  EXPECT_EQ(audio->Source(TypeAudio::SoundClick)->volume(), 0.0F);
}

TEST_F(SoundButton, PressFlipsOnlyWhenInputIsAllowedAndUpdateSetsIt) {
  Build();
  EXPECT_TRUE(button->soundOn);
  MainState::allowButton = false;
  button->ChangeSound();
  EXPECT_TRUE(button->soundOn);
  MainState::allowButton = true;
  button->ChangeSound();
  EXPECT_FALSE(button->soundOn);
  EXPECT_EQ(Settings::GetSound(), 0);
  for (const bool on : {true, true, false, false}) {
    button->UpdateSound(on);
    EXPECT_EQ(button->soundOn, on);
    EXPECT_EQ(Settings::GetSound(), on ? 1 : 0);
    EXPECT_EQ(audio->Source(TypeAudio::SoundClick)->volume(), on ? 1.0F : 0.0F);
  }
  EXPECT_EQ(audio->Source(TypeAudio::SoundBG)->volume(), 1.0F);  // music untouched
  MainState::allowButton = false;
}

}  // namespace
