/*
 * Checks the per-face lists of materials kept by MatControl. GetMat takes a material for a face
 * and SetMat hands it back, and the tests follow single materials by pointer through that cycle.
 * The lists are rebuilt for each test, with a runtime already in place.
 */
#include <gtest/gtest.h>

#include "level/MatControl.h"
#include "platform/core/Runtime.h"

namespace {

class Materials : public ::testing::Test {
 protected:
  // Members are initialised before this body runs, so the runtime exists when SetListMat is
  // called, although it is declared below.
  Materials() { MatControl::SetListMat(); }
  engine::Runtime runtime{[] {
    engine::Runtime::Config config;
    config.assetsDir = TESSIT_ASSETS_DIR;
    return config;
  }()};
};

}  // namespace

TEST_F(Materials, LoadsTheFaceImagesInNaturalOrderWithTheFaceShader) {
  ASSERT_GE(MatControl::textures.size(), 35U);
  EXPECT_EQ(MatControl::textures[0]->name, "face01");
  EXPECT_EQ(MatControl::textures[9]->name, "face10");
  EXPECT_EQ(MatControl::materials.size(), MatControl::textures.size());
  engine::Material* mat = MatControl::GetMat(4);
  EXPECT_EQ(mat->shader(), engine::Shader::Find("Unlit/TesselShader"));
  EXPECT_EQ(mat->GetTexture("_MainTex"), MatControl::textures[4]);
}

TEST_F(Materials, HandedBackMaterialsReturnFirstInFirstOutThenNewOnes) {
  engine::Material* a = MatControl::GetMat(3);
  engine::Material* b = MatControl::GetMat(3);
  EXPECT_NE(a, b);
  a->SetFloat("_Value", 0.4F);
  MatControl::SetMat(a, 3);
  MatControl::SetMat(b, 3);
  EXPECT_EQ(a->GetFloat("_Value"), 0.0F);  // never comes back highlighted
  EXPECT_EQ(MatControl::GetMat(3), a);
  EXPECT_EQ(MatControl::GetMat(3), b);
  // Both returned materials are out again, so the next GetMat has to make one.
  const std::size_t made = MatControl::MadeCount();
  engine::Material* c = MatControl::GetMat(3);
  EXPECT_NE(c, a);
  EXPECT_NE(c, b);
  EXPECT_EQ(MatControl::MadeCount(), made + 1);
  // Another face's list is its own.
  MatControl::SetMat(c, 3);
  EXPECT_NE(MatControl::GetMat(5), c);
}

// If the second SetMat listed the same pointer again, two tiles would share one material.
TEST_F(Materials, AMaterialHandedBackTwiceIsStillGivenToOneTileOnly) {
  engine::Material* a = MatControl::GetMat(6);
  MatControl::SetMat(a, 6);
  MatControl::SetMat(a, 6);
  EXPECT_EQ(MatControl::GetMat(6), a);
  EXPECT_NE(MatControl::GetMat(6), a);
}
