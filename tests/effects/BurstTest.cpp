/*
 * Runs tile bursts inside a whole board world and checks their pool, their nine flying pieces,
 * their sparkles and the mesh a piece draws. A burst is taken from the pool, given its flight time
 * and started; stepping frames then shrinks the pieces, and some time after the flight the object
 * is switched off and put back on `listBoom`. Expectations are tied to frame counts at `kDt` a
 * frame, so a change of duration or frame time moves them. Pauses go through the engine's shared
 * time scale.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "board/BoardWorld.h"
#include "effects/BurstSparkle.h"
#include "effects/CreaterMesh.h"
#include "effects/OrangeMest.h"
#include "level/MatControl.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Render.h"

namespace {

class Burst : public ::testing::Test {
 protected:
  // The body runs after the members are built, so the board has been through one frame before a
  // test takes a burst.
  Burst() { w.Frames(1); }
  BoomControl& pool() { return *w.parts.boomControl; }
  // A burst from the pool with its flight time set, started at `pos`.
  OrangeMest& Start(engine::Point3 pos, float duration = 0.49F) {
    // The duration is set before `Boom` starts the flight. At 1/60 s a frame, 0.49 s is 29.4
    // frames, so pieces are still visible after 29 frames and gone after 30, and the end never
    // falls on a rounding edge.
    OrangeMest* burst = pool().GetBoom()->GetComponent<OrangeMest>();
    burst->duration = duration;
    burst->Boom(pos, tex);
    return *burst;
  }

  BoardWorld w;
  // Declared after `w`, so the texture table is read once the board world has been constructed.
  const engine::Texture* tex = MatControl::textures[2];
};

}  // namespace

TEST_F(Burst, FirstRemovalMakesTwoBurstsAndLaterOnesReuseTheLastReturnedFirst) {
  pool().ShowBoom({1, 0, 0}, {2, 0, 0}, tex);
  std::vector<engine::SceneObject*> made;
  // Bursts are looked up by component in the scene, because one in flight is not on `listBoom`.
  for (const auto& obj : w.runtime.scene().objects()) {
    if (obj->GetComponent<OrangeMest>() != nullptr) {
      made.push_back(obj.get());
    }
  }
  ASSERT_EQ(made.size(), 2U);
  EXPECT_TRUE(pool().listBoom.empty());
  w.Frames(35);
  EXPECT_TRUE(pool().listBoom.empty());
  w.Frames(1);  // 0.5 s x 1.2
  ASSERT_EQ(pool().listBoom.size(), 2U);
  EXPECT_FALSE(made[0]->activeSelf());
  // The list is used from the back: the burst returned last goes out first and takes the first
  // position given to `ShowBoom`. The second position takes the other burst, which empties the
  // list.
  engine::SceneObject* last = pool().listBoom.back();
  pool().ShowBoom({5, 0, 0}, {6, 0, 0}, tex);
  EXPECT_TRUE(last->activeSelf());
  EXPECT_EQ(last->transform().position(), (engine::Point3{5, 0, 0}));
  EXPECT_TRUE(pool().listBoom.empty());
}

TEST_F(Burst, TwoRemovalsCloseTogetherNeedFourBurstsWhichThePoolThenKeeps) {
  pool().ShowBoom({1, 0, 0}, {2, 0, 0}, tex);
  // Ten frames are fewer than the 36 a burst stays out, so the second removal finds the list empty
  // and two more are made. After 40 further frames the pairs are 50 and 40 frames old, and all
  // four are back.
  w.Frames(10);
  pool().ShowBoom({3, 0, 0}, {4, 0, 0}, tex);
  w.Frames(40);
  ASSERT_EQ(pool().listBoom.size(), 4U);
  // A burst returned twice would count twice in the list but only once in this set.
  const std::set<engine::SceneObject*> distinct(pool().listBoom.begin(), pool().listBoom.end());
  EXPECT_EQ(distinct.size(), 4U);
}

TEST_F(Burst, PiecesStartAsTheWholeFaceAndShrinkToNothingWhenTheFlightEnds) {
  // Started in a paused frame, the first step of each flight moves nothing.
  engine::time().setTimeScale(0.0F);
  w.Frames(1);
  OrangeMest& burst = Start({0, 0, 0});
  std::set<const engine::Material*> materials;
  for (int k = 0; k < OrangeMest::kPieces; ++k) {
    // The grid runs row by row from the lowest x and y: k = 0 sits at (-1, -1) units, k = 4 in the
    // centre and k = 8 at (1, 1).
    const engine::Point3 p = burst.listTrans[k]->localPosition();
    EXPECT_NEAR(p.x, static_cast<float>(k % 3 - 1) * burst.unit, 1e-6F);
    EXPECT_NEAR(p.y, static_cast<float>(k / 3 - 1) * burst.unit, 1e-6F);
    EXPECT_LE(std::abs(p.z), 0.02F);
    EXPECT_EQ(burst.listRender[k]->sharedMaterial()->mainTexture(), tex);
    materials.insert(burst.listRender[k]->sharedMaterial());
    EXPECT_EQ(burst.listTrans[k]->localScale(), (engine::Point3{1, 1, 1}));
  }
  EXPECT_EQ(materials.size(), 9U);  // each piece draws with a copy of its own
  engine::time().setTimeScale(1.0F);
  w.Frames(1);
  // The scale falls in a straight line with time: one frame leaves 1 - 0.01667 / 0.49, about
  // 0.966.
  EXPECT_NEAR(burst.listTrans[4]->localScale().x, 1.0F - kDt / 0.49F, 1e-5F);
  w.Frames(28);
  EXPECT_GT(burst.listTrans[4]->localScale().x, 0.0F);
  w.Frames(1);
  for (int k = 0; k < OrangeMest::kPieces; ++k) {
    EXPECT_EQ(burst.listTrans[k]->localScale(), (engine::Point3{0, 0, 0}));
  }
  const engine::Point3 still = burst.listTrans[0]->position();
  w.Frames(3);
  EXPECT_EQ(burst.listTrans[0]->position(), still);  // the flight is over
}

TEST_F(Burst, AReusedBurstStartsAgainAsTheWholeNewFaceAndFliesItsFullFlight) {
  OrangeMest& first = Start({0, 0, 0});
  w.Frames(40);  // flown, shrunk to nothing, back in the pool
  ASSERT_EQ(pool().listBoom.size(), 1U);
  engine::time().setTimeScale(0.0F);
  w.Frames(1);
  const engine::Texture* other = MatControl::textures[5];
  OrangeMest& again = *pool().GetBoom()->GetComponent<OrangeMest>();
  // The same component comes back, so scale, position or texture left over from its first flight
  // would show in the checks below.
  ASSERT_EQ(&again, &first);
  again.Boom({3, 0, 1}, other);
  for (int k = 0; k < OrangeMest::kPieces; ++k) {
    const engine::Point3 p = again.listTrans[k]->localPosition();
    EXPECT_NEAR(p.x, static_cast<float>(k % 3 - 1) * again.unit, 1e-6F) << k;
    EXPECT_NEAR(p.y, static_cast<float>(k / 3 - 1) * again.unit, 1e-6F) << k;
    EXPECT_LE(std::abs(p.z), 0.02F) << k;
    EXPECT_EQ(again.listTrans[k]->localScale(), (engine::Point3{1, 1, 1})) << k;
    EXPECT_EQ(again.listRender[k]->sharedMaterial()->mainTexture(), other) << k;
  }
  engine::time().setTimeScale(1.0F);
  w.Frames(29);
  EXPECT_GT(again.listTrans[4]->localScale().x, 0.0F);
  EXPECT_TRUE(pool().listBoom.empty());
  w.Frames(1);
  EXPECT_EQ(again.listTrans[4]->localScale(), (engine::Point3{0, 0, 0}));
  w.Frames(10);
  EXPECT_EQ(pool().listBoom.size(), 1U);
}

TEST_F(Burst, ArcSpeedRisesToTheTopAtTheJumpTimeAndBack) {
  // Speed falls evenly from 8 through 0 to -8. The climb covers 8 x 0.25 / 2 = 1, which is the
  // height passed as the second argument.
  EXPECT_FLOAT_EQ(OrangeMest::GetSpeedZ(0.0F, 1.0F, 0.25F), 8.0F);
  EXPECT_FLOAT_EQ(OrangeMest::GetSpeedZ(0.25F, 1.0F, 0.25F), 0.0F);
  EXPECT_FLOAT_EQ(OrangeMest::GetSpeedZ(0.5F, 1.0F, 0.25F), -8.0F);
}

TEST_F(Burst, APieceWithALongTimeToTheTopIsStillRisingWhenTheFlightEnds) {
  OrangeMest* burst = pool().GetBoom()->GetComponent<OrangeMest>();
  burst->duration = 0.49F;
  // Equal limits leave one possible jump time. At 0.6 s the top lies beyond the 0.49 s flight, so
  // z has to grow in each of the 29 frames before the end.
  burst->JumpTimeMin = burst->JumpTimeMax = 0.6F;
  burst->Boom({0, 0, 0}, tex);
  float z = burst->listTrans[0]->position().z;
  for (int i = 0; i < 29; ++i) {
    w.Frames(1);
    const float now = burst->listTrans[0]->position().z;
    EXPECT_GT(now, z) << "frame " << i;
    z = now;
  }
}

TEST_F(Burst, FlightsAndTheReturnStandStillWhilePaused) {
  OrangeMest& burst = Start({0, 0, 0});
  w.Frames(5);
  engine::time().setTimeScale(0.0F);
  // The baseline is read after one paused frame, so a step that this frame still writes is already
  // part of it.
  w.Frames(1);
  const engine::Point3 at = burst.listTrans[3]->position();
  const engine::Point3 size = burst.listTrans[3]->localScale();
  // 120 frames are 2 s, far longer than flight and return together; a timer that ignored the pause
  // would have put the burst back by now.
  w.Frames(120);
  EXPECT_EQ(burst.listTrans[3]->position(), at);
  EXPECT_EQ(burst.listTrans[3]->localScale(), size);
  EXPECT_TRUE(pool().listBoom.empty());
  engine::time().setTimeScale(1.0F);
  w.Frames(40);
  EXPECT_EQ(pool().listBoom.size(), 1U);
}

TEST_F(Burst, APauseHoldsTheSparklesAsTheyLookedInTheLastFrameBeforeIt) {
  OrangeMest& burst = Start({0, 0, 0});
  const BurstSparkle* shine = burst.gameObject().GetComponent<BurstSparkle>();
  ASSERT_NE(shine, nullptr);
  w.Frames(4);
  const auto look = [shine] {
    const engine::MeshRenderer& s = *shine->sparkles[0];
    return std::make_pair(s.transform().localScale(), s.transform().localPosition());
  };
  // Taken before the pause begins, so not even the first paused frame may change the look. The
  // single running frame at the end shows that the sparkles were held and had not simply finished.
  const auto before = look();
  engine::time().setTimeScale(0.0F);
  w.Frames(30);
  EXPECT_EQ(look(), before);
  engine::time().setTimeScale(1.0F);
  w.Frames(1);
  EXPECT_NE(look(), before);
}

TEST_F(Burst, BurstsOfAMatchShowTheFirstTilesFaceWhereTheTilesWere) {
  StandInLevelStart(1);
  w.UniqueFaces();
  w.SameFace(4, 5, 4, 6);
  const engine::Texture* face = w.Tile(4, 5)->GetTexture();
  // Read before the presses, because the tile rises once it is matched.
  const engine::Point3 first = w.Object(4, 5)->transform().position();
  w.Press(4, 5);
  w.Press(4, 6);
  w.Frames(12);
  int shown = 0;
  for (const auto& obj : w.runtime.scene().objects()) {
    const auto* burst = obj->GetComponent<OrangeMest>();
    if (burst == nullptr || !obj->activeSelf()) {
      continue;
    }
    ++shown;
    EXPECT_EQ(burst->listRender[0]->sharedMaterial()->mainTexture(), face);
    if (shown == 1) {
      // Over the first tile's cell, at the height it had risen to.
      EXPECT_FLOAT_EQ(obj->transform().position().x, first.x);
      EXPECT_FLOAT_EQ(obj->transform().position().z, first.z);
    }
  }
  EXPECT_EQ(shown, 2);
}

struct PartCase {
  int part;
  engine::Point2 offset;
};

TEST(BurstPiece, EachPartShowsItsNinthAndAnyOtherValueTheTopRightOne) {
  // Parts count from 1 along the rows, starting at the lowest offset: column (part - 1) % 3 and
  // row (part - 1) / 3, times 0.33. Part 8 gives column 1 and row 2, so (0.33, 0.66). Values
  // outside 1 to 9, here 0 and 12, give the same offset as part 9.
  const std::vector<PartCase> cases = {
      {1, {0.0F, 0.0F}},   {2, {0.33F, 0.0F}},  {3, {0.66F, 0.0F}},
      {4, {0.0F, 0.33F}},  {5, {0.33F, 0.33F}}, {8, {0.33F, 0.66F}},
      {9, {0.66F, 0.66F}}, {0, {0.66F, 0.66F}}, {12, {0.66F, 0.66F}},
  };
  for (const PartCase& t : cases) {
    const engine::Point2 got = CreaterMesh::OffsetOf(t.part);
    EXPECT_NEAR(got.x, t.offset.x, 1e-6F) << "part " << t.part;
    EXPECT_NEAR(got.y, t.offset.y, 1e-6F) << "part " << t.part;
  }
}

TEST(BurstPiece, MeshIsACentredSquareOfTwoTriangles) {
  const auto mesh = CreaterMesh::CreateMesh(0.33F, 0.33F, {0.33F, 0.66F});
  // Corners lie at half the size, 0.33 / 2 = 0.165, around the origin, while the texture
  // coordinates run from the given offset to the offset plus 0.33. Both lists must keep the same
  // corner order.
  const std::vector<engine::Point3> vertices = {{-0.165F, -0.165F, 0.0F},
                                                {-0.165F, 0.165F, 0.0F},
                                                {0.165F, 0.165F, 0.0F},
                                                {0.165F, -0.165F, 0.0F}};
  const std::vector<engine::Point2> uv = {
      {0.33F, 0.66F}, {0.33F, 0.99F}, {0.66F, 0.99F}, {0.66F, 0.66F}};
  ASSERT_EQ(mesh->vertices.size(), 4U);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(mesh->vertices[i].x, vertices[i].x, 1e-6F);
    EXPECT_NEAR(mesh->vertices[i].y, vertices[i].y, 1e-6F);
    EXPECT_NEAR(mesh->uv[i].x, uv[i].x, 1e-6F);
    EXPECT_NEAR(mesh->uv[i].y, uv[i].y, 1e-6F);
  }
  EXPECT_EQ(mesh->triangles, (std::vector<int>{0, 1, 2, 0, 2, 3}));
}
