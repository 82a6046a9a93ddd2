// The one letterbox every backend draws with and turns pointer positions back through.
#include <gtest/gtest.h>

#include "platform/render/Letterbox.h"

namespace {

TEST(Letterbox, FitsWholePixelsCentredWithTheOddRowInTheTopBar) {
  struct Case {
    int drawableWidth;
    int drawableHeight;
    engine::Letterbox fit;  // x, y, width, height
    int bottom;
  };
  const Case cases[] = {
      {640, 1136, {.x = 0, .y = 0, .width = 640, .height = 1136}, 0},
      {450, 800, {.x = 0, .y = 1, .width = 450, .height = 799}, 0},          // one row over
      {1170, 2532, {.x = 0, .y = 228, .width = 1170, .height = 2077}, 227},  // a phone, scale 3
      {1000, 1000, {.x = 218, .y = 0, .width = 563, .height = 1000}, 0},     // the odd column right
      {0, 0, {.x = 0, .y = 0, .width = 640, .height = 1136}, 0},             // no drawable yet
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.drawableWidth << " x " << k.drawableHeight);
    const engine::Letterbox box =
        engine::Letterbox::Fit(640, 1136, k.drawableWidth, k.drawableHeight);
    EXPECT_EQ(box.x, k.fit.x);
    EXPECT_EQ(box.y, k.fit.y);
    EXPECT_EQ(box.width, k.fit.width);
    EXPECT_EQ(box.height, k.fit.height);
    EXPECT_EQ(box.bottom(), k.bottom);
  }
}

TEST(Letterbox, PointsAndViewCoordinatesMapBothWays) {
  // A page of 390 x 844 CSS pixels at three device pixels each.
  const engine::Letterbox box = engine::Letterbox::Fit(640, 1136, 1170, 2532, 3.0F);
  const engine::Point2 corner = box.ViewToPoint({0.0F, 0.0F});
  EXPECT_FLOAT_EQ(corner.x, 0.0F);
  EXPECT_FLOAT_EQ(corner.y, 228.0F / 3.0F);
  const engine::Point2 end = box.PointToView(box.ViewToPoint({640.0F, 1136.0F}));
  EXPECT_NEAR(end.x, 640.0F, 1e-3F);
  EXPECT_NEAR(end.y, 1136.0F, 1e-3F);
  const engine::Point2 centre = box.PointToView({195.0F, (228.0F + 2077.0F / 2.0F) / 3.0F});
  EXPECT_NEAR(centre.x, 320.0F, 1e-3F);
  EXPECT_NEAR(centre.y, 568.0F, 1e-3F);
}

}  // namespace
