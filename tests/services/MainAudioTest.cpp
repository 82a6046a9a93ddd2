#include <gtest/gtest.h>

#include <array>

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "services/MainAudio.h"

namespace {

constexpr float kDt = 1.0F / 60.0F;

// A sound player with every cue, each clip one second long.
class MainAudioTest : public ::testing::Test {
 protected:
  void Build(bool mute) {
    for (auto& clip : clips_) {
      clip.samples.assign(44100, 0.0F);
    }
    engine::SceneObject& obj = runtime_.scene().CreateObject("audio");
    audio_ = &obj.AddComponent<MainAudio>();
    audio_->isMute = mute;
    for (int i = 0; i < 10; ++i) {
      audio_->listInputAudio.push_back({static_cast<TypeAudio>(i), &clips_[i]});
    }
    runtime_.scene().FinishBuild(obj);
    runtime_.Frame(kDt);  // first frame: the music starts
  }
  engine::AudioSource& Src(TypeAudio t) { return *audio_->Source(t); }

  engine::Runtime runtime_{engine::Runtime::Config{}};
  std::array<engine::AudioClip, 10> clips_;
  MainAudio* audio_ = nullptr;
};

TEST_F(MainAudioTest, EachCueHasItsOwnSourceAndTheMusicLoopsFromTheFirstFrame) {
  Build(false);
  EXPECT_EQ(MainAudio::main, audio_);
  ASSERT_EQ(audio_->sound.size(), 10U);
  for (int i = 0; i < 10; ++i) {
    const auto type = static_cast<TypeAudio>(i);
    EXPECT_EQ(audio_->sound[i], &Src(type));
    EXPECT_EQ(Src(type).clip(), &clips_[i]);
    EXPECT_EQ(Src(type).isPlaying(), type == TypeAudio::SoundBG) << i;
  }
  EXPECT_TRUE(Src(TypeAudio::SoundBG).loop());
  EXPECT_FLOAT_EQ(Src(TypeAudio::SoundBG).volume(), 0.65F);
}

TEST_F(MainAudioTest, SwitchesSetVolumesAndTheMusicPlaysOnSilently) {
  Build(false);
  const struct {
    bool effects;
    bool music;
    float effectVolume;
    float musicVolume;
  } kCases[] = {
      {false, true, 0, 0.65F}, {true, false, 1, 0}, {false, false, 0, 0}, {true, true, 1, 0.65F}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.effects) + "/" + std::to_string(c.music));
    // Music first: the effects switch must leave the music source alone.
    audio_->MuteMusic(c.music);
    audio_->MuteSound(c.effects);
    runtime_.Frame(kDt);
    for (int i = 0; i < 10; ++i) {
      const auto type = static_cast<TypeAudio>(i);
      EXPECT_FLOAT_EQ(Src(type).volume(),
                      type == TypeAudio::SoundBG ? c.musicVolume : c.effectVolume)
          << i;
    }
    EXPECT_TRUE(Src(TypeAudio::SoundBG).isPlaying());
    EXPECT_EQ(Src(TypeAudio::SoundBG).playCount(), 1U);  // never restarted by a switch
  }
}

TEST_F(MainAudioTest, ReplayingACueRestartsItFromTheStartWhileOtherCuesPlayAlongside) {
  Build(false);
  // The click rises from 0 to 1 over its second, so the mixed sample tells where it plays.
  auto& ramp = clips_[static_cast<int>(TypeAudio::SoundClick)].samples;
  for (std::size_t i = 0; i < ramp.size(); ++i) {
    ramp[i] = static_cast<float>(i) / static_cast<float>(ramp.size());
  }
  engine::AudioSource& click = Src(TypeAudio::SoundClick);
  auto mixed = [&] {
    float out[2] = {0.0F, 0.0F};
    click.MixInto(out, 2, 44100);
    return out[0] / click.volume();
  };
  audio_->PlaySound(TypeAudio::SoundClick);
  ASSERT_GT(click.volume(), 0.0F);
  for (int i = 0; i < 30; ++i) {
    runtime_.Frame(kDt);
  }
  EXPECT_NEAR(mixed(), 0.5F, 0.02F);
  audio_->PlaySound(TypeAudio::SoundClick);
  audio_->PlaySound(TypeAudio::SoundTrue);
  EXPECT_NEAR(mixed(), 0.0F, 1e-3F);
  EXPECT_TRUE(click.isPlaying());
  EXPECT_TRUE(Src(TypeAudio::SoundTrue).isPlaying());
}

TEST_F(MainAudioTest, MutedPlayerStartsNoMusicAndNoCueWhateverTheSwitches) {
  Build(true);
  audio_->MuteSound(true);
  audio_->MuteMusic(true);
  for (int i = 0; i < 10; ++i) {
    audio_->PlaySound(static_cast<TypeAudio>(i));
  }
  runtime_.Frame(kDt);
  for (int i = 0; i < 10; ++i) {
    EXPECT_FALSE(Src(static_cast<TypeAudio>(i)).isPlaying()) << i;
    EXPECT_EQ(Src(static_cast<TypeAudio>(i)).playCount(), 0U) << i;
  }
}

}  // namespace
