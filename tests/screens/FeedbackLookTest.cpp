// The looks laid over the game's own behaviour: the timer bar's warning, spent buttons, the
// next level's frame in the level select, the failed pair's flash, the burst's flash and
// sparkles, the link line's glow and the win panel's confetti. None of them changes what the
// game does; these tests check they show when they should and leave the game where it was.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "e2e/GameDriver.h"
#include "e2e/PairSolver.h"
#include "e2e/Play.h"
#include "effects/BurstSparkle.h"
#include "effects/LineGlow.h"
#include "effects/PairFailFlash.h"
#include "effects/WinConfetti.h"
#include "level/CuberCreater.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/render/SoftwareRenderer.h"
#include "platform/services/Prefs.h"
#include "platform/ui/Render.h"
#include "platform/ui/Ui.h"
#include "screens/InGameScript.h"
#include "screens/ItemUnit.h"
#include "screens/NextLevelGlow.h"
#include "screens/SelectLevelScript.h"
#include "screens/SpentButtonLook.h"
#include "screens/StarLevelControl.h"
#include "screens/TimerWarning.h"
#include "screens/WinScript.h"
#include "screens/bar.h"
#include "tiles/Tessel.h"

namespace {

constexpr float kDt = 1.0F / 60.0F;

// A clock with its warning, on its own.
class TimerLook : public ::testing::Test {
 protected:
  TimerLook() {
    engine::SceneObject& obj = runtime.scene().CreateUiObject("Bar", nullptr);
    obj.AddComponent<engine::Canvas>();
    image = &obj.AddComponent<engine::Image>();
    image->sprite = &normal;
    timer = &obj.AddComponent<bar>();
    timer->barImage = image;
    timer->durationIn = 1.0F;
    warning = &obj.AddComponent<TimerWarning>();
    warning->timer = timer;
    warning->fill = image;
    warning->normalPicture = &normal;
    warning->warningPicture = &red;
    runtime.scene().FinishBuild(obj);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      runtime.Frame(kDt);
    }
  }
  engine::Runtime runtime{{}};
  engine::Texture normal;
  engine::Texture red;
  engine::Image* image = nullptr;
  bar* timer = nullptr;
  TimerWarning* warning = nullptr;
};

TEST_F(TimerLook, TurnsRedAndPulsesInTheLastFifteenSecondsWithoutTouchingTheClock) {
  timer->TimerGo(20.0F);
  Frames(61 + 180);  // the fill-up and the hold: 20 s left and the countdown begun
  EXPECT_EQ(image->sprite, &normal);
  Frames(4 * 60);  // 16 s left
  EXPECT_EQ(image->sprite, &normal);
  EXPECT_EQ(image->color, (engine::Color{1.0F, 1.0F, 1.0F, 1.0F}));
  Frames(2 * 60);  // 14 s left
  EXPECT_NEAR(timer->duration - timer->timer, 14.0F, 0.05F);
  EXPECT_EQ(image->sprite, &red);
  // The fill is still the clock's own.
  EXPECT_NEAR(image->fillAmount, 1.0F - timer->timer / timer->duration, 1e-5F);
  // It pulses: the brightness moves from frame to frame, between 0.6 and 1.
  float lo = 1.0F;
  float hi = 0.0F;
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    lo = std::min(lo, image->color.r);
    hi = std::max(hi, image->color.r);
    EXPECT_EQ(image->color.a, 1.0F);
  }
  EXPECT_LT(lo, 0.7F);
  EXPECT_GT(hi, 0.95F);
  // Paused, it stands still with the clock.
  engine::time().setTimeScale(0.0F);
  Frames(2);
  const engine::Color held = image->color;
  Frames(17);
  EXPECT_EQ(image->color, held);
  engine::time().setTimeScale(1.0F);
  // A clock stopped from outside (a win, a way home) leaves its running flag set; the bar
  // behind the win panel is steady all the same.
  timer->StopTimer();
  Frames(1);
  EXPECT_TRUE(timer->running);
  EXPECT_EQ(image->sprite, &normal);
  // A new level starts steady again.
  timer->TimerGo(20.0F);
  Frames(1);
  EXPECT_EQ(image->sprite, &normal);
}

TEST(TimerBarMarks, SitWhereTheFillCrossesTheTwoStarThresholds) {
  GameDriver game;
  engine::SceneObject& barObj = GameDriver::timer().gameObject();
  std::vector<float> ys;
  for (engine::Transform* child : barObj.transform().children()) {
    if (child->gameObject().name() == "StarMark") {
      ys.push_back(child->rect().anchoredPosition.y);
    }
  }
  ASSERT_EQ(ys.size(), 2U);
  // The fill spans 588 units centred on the bar; its fraction 0.2 and 0.1 are where 80% and
  // 90% of the countdown are used.
  EXPECT_NEAR(ys[0], -294.0F + 0.2F * 588.0F, 0.01F);
  EXPECT_NEAR(ys[1], -294.0F + 0.1F * 588.0F, 0.01F);
}

std::uint32_t PixelAt(const engine::SoftwareRenderer& r, int x, int y) {
  return r.frame().pixels[static_cast<std::size_t>(y * r.frame().width + x)];
}

// Largest difference between two colour channels: 0 for a grey.
int Saturation(std::uint32_t p) {
  const int red = static_cast<int>(p & 0xFFU);
  const int green = static_cast<int>((p >> 8U) & 0xFFU);
  const int blue = static_cast<int>((p >> 16U) & 0xFFU);
  return std::max({red, green, blue}) - std::min({red, green, blue});
}

TEST(SpentButtons, HintAndReshuffleAreDrawnGreyOnceTheirAllowanceIsUsedUp) {
  GameDriver game;
  game.StartLevelFromSelect(1);
  InGameScript& panel = *GameDriver::canvas().inGameScript;
  engine::SceneObject* hint = game.scene().FindByTapName("InGameScript/Find");
  engine::SceneObject* renew = game.scene().FindByTapName("InGameScript/ReNew");
  ASSERT_NE(hint, nullptr);
  ASSERT_NE(renew, nullptr);
  const SpentButtonLook* hintLook = hint->GetComponent<SpentButtonLook>();
  ASSERT_NE(hintLook, nullptr);
  const engine::Texture* orange = hint->GetComponent<engine::Image>()->sprite;
  for (int i = 0; i < InGameScript::kAllowance; ++i) {
    EXPECT_FALSE(hintLook->Spent());
    game.TapAndSettle("InGameScript/Find");
  }
  EXPECT_EQ(panel.findInt, 0);
  EXPECT_TRUE(hintLook->Spent());
  EXPECT_EQ(hint->GetComponent<engine::Image>()->sprite, hintLook->spentFace);
  EXPECT_EQ(renew->GetComponent<engine::Image>()->sprite, orange);
  // Drawn: the hint button's face is grey, the reshuffle button beside it still orange.
  engine::SoftwareRenderer renderer(*game.runtime().svc().resources);
  renderer.Draw(game.scene());
  // Left of each icon on the button face (hint centred at x 215, reshuffle at 325, y 58).
  EXPECT_LT(Saturation(PixelAt(renderer, 180, 58)), 40);
  EXPECT_GT(Saturation(PixelAt(renderer, 290, 58)), 100);
  // A tap on the spent button still does nothing, as before.
  game.TapAndSettle("InGameScript/Find");
  EXPECT_EQ(panel.findInt, 0);
  // The next attempt gives the allowance back and the orange face with it.
  GameDriver::canvas().Reset(true);
  game.Frames(1);
  EXPECT_EQ(hint->GetComponent<engine::Image>()->sprite, orange);
}

TEST(LevelSelect, FramesOnlyTheNextLevelToPlayAndShowsEmptyStarSlots) {
  engine::MemoryPrefs prefs;
  prefs.SetInt("maxlevel", 3);
  prefs.SetInt("star1", 2);
  GameDriver game({&prefs});
  game.Frames(2);
  game.TapAndSettle("StartGameScript/StartPlayGame");
  auto glowOf = [&](int level) {
    engine::SceneObject* cell =
        game.scene().FindByTapName("SelectLevelScript/" + std::to_string(level));
    const NextLevelGlow* glow = cell != nullptr ? cell->GetComponent<NextLevelGlow>() : nullptr;
    EXPECT_NE(glow, nullptr) << level;
    return glow;
  };
  for (const int level : {1, 2, 4, 50}) {
    EXPECT_FALSE(glowOf(level)->IsNext()) << level;
    EXPECT_FALSE(glowOf(level)->halo->enabled()) << level;
    EXPECT_FALSE(glowOf(level)->rim->enabled()) << level;
  }
  EXPECT_TRUE(glowOf(3)->IsNext());
  EXPECT_TRUE(glowOf(3)->halo->enabled());
  EXPECT_TRUE(glowOf(3)->rim->enabled());
  // The rim stands out steadily; the glow around it pulses but never goes out.
  EXPECT_EQ(glowOf(3)->rim->color.a, 1.0F);
  EXPECT_GT(glowOf(3)->halo->color.a, 0.25F);
  // Level 1's third slot is empty and shows, with the empty-slot picture.
  engine::SceneObject* cell1 = game.scene().FindByTapName("SelectLevelScript/1");
  const ItemUnit* unit = cell1->GetComponent<ItemUnit>();
  EXPECT_TRUE(unit->star3->gameObject().activeInHierarchy());
  EXPECT_FALSE(unit->star3->starObj->activeSelf());
  const engine::Image* slot = unit->star3->gameObject().GetComponent<engine::Image>();
  ASSERT_NE(slot, nullptr);
  ASSERT_NE(slot->sprite, nullptr);
  EXPECT_EQ(slot->sprite->name, "star_small_empty");
}

// Two tiles of the board side by side with different faces, both free.
bool FindMismatch(int& r, int& c) {
  TypeAction& board = GameDriver::board();
  for (r = 1; r + 1 < board.row - 1; ++r) {
    for (c = 1; c < board.col - 1; ++c) {
      const Tessel* a = (*board.listScipt)(r, c);
      const Tessel* b = (*board.listScipt)(r + 1, c);
      if (a != nullptr && b != nullptr && a->index != b->index) {
        return true;
      }
    }
  }
  return false;
}

TEST(FailedPair, FlashesRedWithinItsTimeAndLeavesBothTilesAtRest) {
  GameDriver game;
  game.StartLevelFromSelect(1);
  int r = 0;
  int c = 0;
  ASSERT_TRUE(FindMismatch(r, c));
  CuberCreater& creater = *MainObjControl::main->cubeCreater;
  const PairFailFlash* flash = game.scene().Find("PairFailFlash")->GetComponent<PairFailFlash>();
  ASSERT_NE(flash, nullptr);
  ASSERT_TRUE(game.Press(r, c));
  game.Frames(2);
  EXPECT_FALSE(flash->Showing());  // a selection alone does not flash
  ASSERT_TRUE(game.Press(r + 1, c));
  game.Frames(1);  // the press is handled in the frame's input step
  EXPECT_TRUE(flash->Showing());
  // Over both tiles: each overlay stands where its tile is.
  for (int k = 0; k < 2; ++k) {
    const engine::SceneObject* tile = creater.listTessel(r + k, c);
    const engine::Transform& overlay = flash->flashes[static_cast<std::size_t>(k)]->transform();
    EXPECT_EQ(overlay.parent(), tile->transform().parent());
  }
  const int frames = static_cast<int>(std::ceil(flash->duration / kDt)) + 1;
  game.Frames(frames);
  EXPECT_FALSE(flash->Showing());
  game.Frames(60);
  for (int k = 0; k < 2; ++k) {
    const engine::Point3 at = creater.listTessel(r + k, c)->transform().localPosition();
    const engine::Point3 rest = creater.listPost(r + k, c);
    EXPECT_NEAR(at.x, rest.x, 1e-4F);
    EXPECT_NEAR(at.y, rest.y, 1e-4F);
    EXPECT_NEAR(at.z, rest.z, 1e-4F);
    EXPECT_EQ((*GameDriver::board().listScipt)(r + k, c)->State, Tessel::state::free);
  }
}

float AlphaOf(const engine::MeshRenderer* r) {
  return r != nullptr ? r->sharedMaterial()->color().a : -1.0F;
}

TEST(MatchedPair, TheLineGlowsWhileItShowsAndTheBurstFlashesAndSparklesThenGoesDark) {
  GameDriver game;
  game.StartLevelFromSelect(1);
  const auto pair = FindPair(BoardView::Of(GameDriver::board()));
  ASSERT_TRUE(pair.has_value());
  ASSERT_TRUE(game.Press(pair->first.r, pair->first.c));
  game.Frames(2);
  ASSERT_TRUE(game.Press(pair->second.r, pair->second.c));
  game.Frames(1);  // the press is handled in the frame's input step
  const LineGlow* glow = GameDriver::board().l1->GetComponent<LineGlow>();
  ASSERT_NE(glow, nullptr);
  EXPECT_TRUE(GameDriver::board().l1->activeSelf());
  EXPECT_GT(AlphaOf(glow->halo), 0.2F);
  EXPECT_GT(AlphaOf(glow->spark), 0.9F);
  // The burst comes 0.2 s after the match, bright at once.
  engine::SceneObject* boom = nullptr;
  ASSERT_TRUE(game.FramesUntil(
      [&] {
        boom = game.scene().Find("Boom");
        return boom != nullptr && boom->activeInHierarchy();
      },
      13));
  const BurstSparkle* shine = boom->GetComponent<BurstSparkle>();
  ASSERT_NE(shine, nullptr);
  EXPECT_GT(AlphaOf(shine->flash), 0.8F);
  game.Frames(6);
  for (const engine::MeshRenderer* s : shine->sparkles) {
    EXPECT_GT(AlphaOf(s), 0.5F);
  }
  // The line is gone at its 0.6 s, its glow with it.
  game.Frames(20);
  EXPECT_FALSE(GameDriver::board().l1->activeSelf());
  // The flash and the sparkles are dark again before the burst returns to its pool.
  game.Frames(10);
  EXPECT_EQ(AlphaOf(shine->flash), 0.0F);
  for (const engine::MeshRenderer* s : shine->sparkles) {
    EXPECT_EQ(AlphaOf(s), 0.0F);
  }
}

TEST(WinPanel, ConfettiFliesOnceTheCardHasLandedAndIsGoneWithinItsTime) {
  GameDriver game;
  game.StartLevelFromSelect(1);
  ASSERT_TRUE(ClearLevel(game));
  const WinConfetti* shower = game.scene().Find("Confetti")->GetComponent<WinConfetti>();
  ASSERT_NE(shower, nullptr);
  auto shown = [&] {
    int n = 0;
    for (const engine::Image* p : shower->pieces) {
      n += p->enabled() && p->color.a > 0.0F ? 1 : 0;
    }
    return n;
  };
  // ClearLevel returns in the frame the panel opened or up to 40 frames later; the card
  // slides for 0.8 s first.
  EXPECT_TRUE(game.FramesUntil([&] { return shown() > 0; }, 60));
  game.Frames(18);  // every piece is thrown within its first 0.25 s
  EXPECT_EQ(shown(), WinConfetti::kPieces);
  EXPECT_TRUE(game.FramesUntil([&] { return shown() == 0; },
                               static_cast<int>(WinConfetti::kSeconds / kDt) + 2));
  EXPECT_TRUE(GameDriver::Shown(GameDriver::canvas().winScript));
}

}  // namespace
