#include <gtest/gtest.h>

#include <vector>

#include "board/BoardWorld.h"
#include "platform/ui/Render.h"

namespace {

// One tile on its own, with tuning values chosen so that no phase ends exactly on a frame.
class TileRoutines : public ::testing::Test {
 protected:
  TileRoutines() : material(engine::Shader::Find("Unlit/TesselShader")) {
    engine::SceneObject& obj = runtime.scene().CreateObject("tile");
    tile = &obj.AddComponent<Tessel>();
    engine::SceneObject& face = runtime.scene().CreateObject("face", &obj.transform());
    face.AddComponent<engine::MeshRenderer>();
    tile->durationColor = 0.07F;
    tile->speedMove = 9.0F;
    tile->duration = 0.11F;
    tile->durationPressDown = 0.04F;
    tile->toUp = 1.0F;
    tile->toDown = 0.0F;
    tile->toUpFind = 2.0F;
    tile->waiterTimeToMve = 0.04F;
    tile->targetDownY = -0.5F;
    runtime.scene().FinishBuild(obj);
    tile->SetFaceMat(&material);
    Frames(1);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      runtime.Frame(kDt);
    }
  }
  float Height() const { return tile->transform().position().y; }
  float Glow() const { return material.GetFloat("_Value"); }
  engine::Point3 Local() const { return tile->transform().localPosition(); }

  engine::Runtime runtime{engine::Runtime::Config{}};
  engine::Material material;
  Tessel* tile = nullptr;
};

}  // namespace

TEST_F(TileRoutines, LiftDipsThenRisesToTheSelectedHeight) {
  tile->MoveUp(false);
  EXPECT_TRUE(tile->isMoveUp);
  EXPECT_EQ(tile->State, Tessel::state::selecting);
  EXPECT_FLOAT_EQ(Height(), 0.0F);
  Frames(1);
  EXPECT_NEAR(Height(), -0.5F * kDt / 0.04F, 1e-5F);
  Frames(2);
  EXPECT_FLOAT_EQ(Height(), -0.5F);  // the dip is over; the rise starts in the same frame
  Frames(6);
  EXPECT_NEAR(Height(), -0.5F + 1.5F * (6.0F * kDt / 0.11F), 1e-4F);
  EXPECT_TRUE(tile->isMoveUp);
  Frames(1);
  EXPECT_FLOAT_EQ(Height(), 1.0F);
  EXPECT_FALSE(tile->isMoveUp);
  EXPECT_EQ(tile->State, Tessel::state::selecting);
}

TEST_F(TileRoutines, SecondLiftWhileLiftingChangesNothingEvenForTheHintHeight) {
  tile->MoveUp(false);
  Frames(2);
  tile->MoveUp(true);
  Frames(20);
  EXPECT_FLOAT_EQ(Height(), 1.0F);
}

TEST_F(TileRoutines, DropInTheMiddleOfALiftStartsFromThereAndFreesOnlyAtTheEnd) {
  tile->MoveUp(false);
  Frames(5);
  const float there = Height();
  tile->MoveDown();
  EXPECT_FALSE(tile->isMoveUp);
  EXPECT_TRUE(tile->isMoveDown);
  EXPECT_FLOAT_EQ(Height(), there);
  Frames(6);
  EXPECT_EQ(tile->State, Tessel::state::selecting);
  EXPECT_NEAR(Height(), there * (1.0F - 6.0F * kDt / 0.11F), 1e-5F);
  Frames(1);
  EXPECT_EQ(tile->State, Tessel::state::free);
  EXPECT_FLOAT_EQ(Height(), 0.0F);
  EXPECT_FALSE(tile->isMoveDown);
}

TEST_F(TileRoutines, FlashPulsesWhileSelectedAndFadesOutAfterTheDrop) {
  tile->MoveUp(false);
  EXPECT_TRUE(tile->flashing);
  std::vector<float> glow;
  for (int i = 0; i < 12; ++i) {
    Frames(1);
    glow.push_back(Glow());
  }
  // Rising half up to 0.5, one frame held at the top, the falling half back to 0, again.
  EXPECT_FLOAT_EQ(glow[3], 0.5F);
  EXPECT_FLOAT_EQ(glow[4], 0.5F);
  EXPECT_NEAR(glow[5], 0.5F - 0.5F * kDt / 0.07F, 1e-5F);
  EXPECT_FLOAT_EQ(glow[9], 0.0F);
  EXPECT_GT(glow[10], 0.0F);
  tile->MoveDown();
  bool faded = false;
  for (int i = 0; i < 40 && !faded; ++i) {
    Frames(1);
    EXPECT_GE(Glow(), 0.0F);
    EXPECT_LE(Glow(), 0.5F);
    faded = !tile->flashing;
  }
  EXPECT_TRUE(faded);
  EXPECT_EQ(Glow(), 0.0F);
  EXPECT_EQ(tile->State, Tessel::state::free);
}

TEST_F(TileRoutines, RemovedTileRisesWithoutFlashing) {
  tile->SetDie();
  tile->MoveUp(false);
  EXPECT_FALSE(tile->flashing);
  EXPECT_TRUE(tile->isDie());
  Frames(5);
  EXPECT_EQ(Glow(), 0.0F);
}

TEST_F(TileRoutines, StopFlashRestsTheHighlightAndNoNewFlashStartsUntilReset) {
  tile->MoveUp(false);
  Frames(2);
  tile->StopFlash();
  EXPECT_EQ(Glow(), 0.0F);
  EXPECT_TRUE(tile->flashing);
  tile->SelectColor();
  Frames(5);
  EXPECT_EQ(Glow(), 0.0F);
}

TEST_F(TileRoutines, TwoSlidesQueuedTogetherShareOneWaitAndRunBackToBack) {
  tile->transform().setLocalPosition({0.0F, 0.3F, 0.0F});
  const engine::Point3 first{1.0F, 9.0F, 0.0F};
  const engine::Point3 second{1.0F, 9.0F, 2.0F};
  tile->MovingToPos(first, 1);
  tile->MovingToPos(second, 2);
  EXPECT_TRUE(tile->isMoving);
  Frames(2);
  EXPECT_EQ(Local(), (engine::Point3{0.0F, 0.3F, 0.0F}));  // still waiting
  Frames(8);
  EXPECT_EQ(Local(), (engine::Point3{1.0F, 0.3F, 0.0F}));  // first target reached, y kept
  Frames(13);
  EXPECT_TRUE(tile->isMoving);
  EXPECT_LT(Local().z, 2.0F);
  Frames(1);
  EXPECT_EQ(Local(), (engine::Point3{1.0F, 0.3F, 2.0F}));
  EXPECT_FALSE(tile->isMoving);
  EXPECT_TRUE(tile->listTarget.empty());
}

TEST_F(TileRoutines, ZeroDistanceSlideSetsTheTileOnItsCellAfterTheWait) {
  tile->MovingToPos({0.5F, 0.0F, 0.5F}, 0);
  Frames(2);
  EXPECT_EQ(Local().x, 0.0F);
  Frames(1);
  EXPECT_EQ(Local(), (engine::Point3{0.5F, 0.0F, 0.5F}));
  EXPECT_FALSE(tile->isMoving);
}

TEST_F(TileRoutines, ChangePosCancelsEveryQueuedSlideAndALaterSlideWaitsAgain) {
  tile->MovingToPos({3.0F, 0.0F, 0.0F}, 3);
  tile->MovingToPos({3.0F, 0.0F, 3.0F}, 3);
  Frames(5);
  tile->ChangePos({-1.0F, -0.1F, -1.0F});
  EXPECT_FALSE(tile->isMoving);
  EXPECT_TRUE(tile->listTarget.empty());
  Frames(30);
  EXPECT_EQ(Local(), (engine::Point3{-1.0F, -0.1F, -1.0F}));
  tile->MovingToPos({0.0F, 0.0F, -1.0F}, 0);
  Frames(2);
  EXPECT_EQ(Local().x, -1.0F);
  Frames(1);
  EXPECT_EQ(Local(), (engine::Point3{0.0F, -0.1F, -1.0F}));
}

TEST_F(TileRoutines, RoutinesStandStillWhileTheGameIsPaused) {
  tile->MoveUp(false);
  tile->MovingToPos({1.0F, 0.0F, 0.0F}, 1);
  Frames(4);
  engine::time().setTimeScale(0.0F);
  Frames(1);  // writes what the last running frame advanced to
  const float h = Height();
  const float glow = Glow();
  Frames(60);
  EXPECT_FLOAT_EQ(Height(), h);
  EXPECT_FLOAT_EQ(Glow(), glow);
  EXPECT_TRUE(tile->isMoving);
  engine::time().setTimeScale(1.0F);
  Frames(30);
  EXPECT_FLOAT_EQ(Height(), 1.0F);
  EXPECT_FALSE(tile->isMoving);
}

TEST_F(TileRoutines, ResetStopsTheRoutinesOfTheLastLevel) {
  tile->MoveUp(false);
  tile->MovingToPos({4.0F, 0.0F, 0.0F}, 4);
  Frames(5);
  tile->Reset();
  const float h = Height();
  const engine::Point3 at = Local();
  Frames(40);
  EXPECT_FLOAT_EQ(Height(), h);
  EXPECT_EQ(Local(), at);
  EXPECT_FALSE(tile->isMoving || tile->isMoveUp || tile->flashing);
  EXPECT_EQ(tile->State, Tessel::state::free);
  // A new flash can start at once.
  tile->MoveUp(false);
  EXPECT_TRUE(tile->flashing);
}

// ------------------------------------------------------------ press entry

namespace {

struct PressCase {
  const char* name;
  MainState::State state;
  bool gate;
  bool removed;
  bool reaches;
};

}  // namespace

TEST(TilePress, ReachesTheBoardOnlyForLiveTilesInPlayWithTheGateOpen) {
  const std::vector<PressCase> cases = {
      {"in play", MainState::State::Ingame, true, false, true},
      {"removed tile", MainState::State::Ingame, true, true, false},
      {"gate closed", MainState::State::Ingame, false, false, false},
      {"home screen", MainState::State::Home, true, false, false},
      {"level over screen", MainState::State::GameOver, true, false, false},
  };
  for (const PressCase& t : cases) {
    SCOPED_TRACE(t.name);
    BoardWorld w;
    StandInLevelStart(1);
    w.Frames(1);
    MainState::state = t.state;
    MainState::allowButton = t.gate;
    if (t.removed) {
      w.Tile(2, 3)->SetDie();
    }
    w.Press(2, 3);
    EXPECT_EQ(w.board().pos1.has_value(), t.reaches);
  }
}

TEST(TilePress, PressingTheSelectedTileAgainReachesTheBoardWhichLowersIt) {
  BoardWorld w;
  StandInLevelStart(1);
  w.Frames(1);
  w.Press(2, 3);
  w.Frames(20);
  ASSERT_EQ(w.Tile(2, 3)->State, Tessel::state::selecting);
  w.Press(2, 3);
  EXPECT_FALSE(w.board().pos1.has_value());
  EXPECT_TRUE(w.Tile(2, 3)->isMoveDown);
}
