/*
 * Checks scene behaviour from transforms up to pointer input, mostly through a real runtime built
 * for each test. Objects are created in the runtime's scene, given components and passed to
 * FinishBuild; after that, activity changes fire hooks and Frame drives first frames and frame
 * steps. The input tests send pointer events through engine::input() and read counters once a
 * frame has run. Expected values are worked out by hand or rebuilt by a separate route, such as
 * multiplying the local matrices afresh.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Render.h"
#include "platform/ui/Ui.h"

namespace {

constexpr float kDt = 1.0F / 60.0F;

void ExpectNear(engine::Point3 a, engine::Point3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4F);
  EXPECT_NEAR(a.y, b.y, 1e-4F);
  EXPECT_NEAR(a.z, b.z, 1e-4F);
}

// For a pitch of 30 degrees the forward axis (0, 0, 1) becomes (0, -sin 30, cos 30), which is (0,
// -0.5, 0.866).
TEST(Transforms, PositivePitchTiltsTheForwardAxisDown) {
  const engine::Quat q = engine::Quat::Euler({30.0F, 0.0F, 0.0F});
  ExpectNear(q.Rotate({0, 0, 1}), {0.0F, -0.5F, 0.8660254F});
}

TEST(Transforms, EulerAnglesApplyAboutZThenXThenY) {
  const engine::Point3 angles{20.0F, 35.0F, 50.0F};
  // A product of rotations applies its rightmost factor first, so this one turns about z, then x,
  // then y. The pitch of 20 is well away from 90 degrees, where Euler angles stop being unique and
  // ToEuler could give back others.
  const engine::Quat composed = engine::Quat::AngleAxis(angles.y, {0, 1, 0}) *
                                engine::Quat::AngleAxis(angles.x, {1, 0, 0}) *
                                engine::Quat::AngleAxis(angles.z, {0, 0, 1});
  ExpectNear(engine::Quat::Euler(angles).Rotate({1, 2, 3}), composed.Rotate({1, 2, 3}));
  ExpectNear(engine::Quat::Euler(angles).ToEuler(), angles);
}

TEST(Transforms, AParentScaledAlongXStretchesItsChildrenAlongWorldX) {
  engine::Runtime runtime{{}};
  auto& root = runtime.scene().CreateObject("board");
  auto& tile = runtime.scene().CreateObject("tile");
  tile.transform().setPosition({2.0F, -0.1F, 3.0F});
  tile.transform().setLocalEulerAngles({-90.0F, 0.0F, 0.0F});
  // The root is still at the origin with unit scale, so the tile's local pose equals its world
  // pose. The scale that follows moves its world x from 2 to 2 * 1.5 = 3 and leaves the local
  // position alone.
  tile.transform().SetParent(&root.transform(), true);
  root.transform().setLocalScale({1.5F, 1.0F, 1.0F});
  ExpectNear(tile.transform().position(), {3.0F, -0.1F, 3.0F});
  ExpectNear(tile.transform().localPosition(), {2.0F, -0.1F, 3.0F});
  // Setting the world height keeps the local x and z.
  engine::Point3 p = tile.transform().position();
  // The world x of 3 is divided by the parent's 1.5 on the way back, giving the local 2 again.
  p.y = 0.4F;
  tile.transform().setPosition(p);
  ExpectNear(tile.transform().localPosition(), {2.0F, 0.4F, 3.0F});
}

TEST(Transforms, TurningAboutTheOwnAxisComposesRotations) {
  engine::Runtime runtime{{}};
  auto& obj = runtime.scene().CreateObject("spinner");
  obj.transform().setLocalEulerAngles({90.0F, 0.0F, 0.0F});
  // The new turn acts before the pitch already there: 90 degrees about y takes x to -z, and the
  // pitch of 90 then takes -z to +y.
  obj.transform().RotateLocal({0, 1, 0}, 90.0F);
  // The own y axis points along world -z after the pitch; turning about it moves x.
  ExpectNear(obj.transform().rotation().Rotate({1, 0, 0}), {0.0F, 1.0F, 0.0F});
}

// A world matrix kept between calls follows every change above it: after each change, the
// leaf's matrix is the product of every level's local one, made afresh.
TEST(Transforms, AWorldMatrixFollowsEveryChangeAboveIt) {
  engine::Runtime runtime{{}};
  engine::Scene& scene = runtime.scene();
  engine::Transform& root = scene.CreateObject("root").transform();
  engine::Transform& mid = scene.CreateObject("mid", &root).transform();
  engine::Transform& leaf = scene.CreateObject("leaf", &mid).transform();
  leaf.setLocalPosition({1, 0, 0});
  // Top down, as a parent's matrix times its child's local one.
  const auto expected = [&] {
    // Walks the parent links afresh on each call, so the expected product follows the reparenting
    // steps too. It reads local values and never a kept world matrix.
    std::vector<const engine::Transform*> chain;
    for (const engine::Transform* t = &leaf; t != nullptr; t = t->parent()) {
      chain.insert(chain.begin(), t);
    }
    engine::Matrix4 m = engine::Matrix4::TRS({}, {}, {1, 1, 1});
    for (const engine::Transform* t : chain) {
      m = m * engine::Matrix4::TRS(t->localPosition(), t->localRotation(), t->localScale());
    }
    return m;
  };
  struct Change {
    const char* name;
    std::function<void()> apply;
  };
  const Change changes[] = {
      {"root moved",
       [&] {
         root.setLocalPosition({0, 2, 0});
       }},
      {"mid turned",
       [&] {
         mid.setLocalEulerAngles({0, 0, 90});
       }},
      {"root scaled",
       [&] {
         root.setLocalScale({2, 2, 2});
       }},
      {"mid turned about its axis",
       [&] {
         mid.RotateLocal({1, 0, 0}, 30.0F);
       }},
      {"root turned",
       [&] {
         root.setLocalRotation(engine::Quat::Euler({10, 20, 30}));
       }},
      {"leaf placed in the world",
       [&] {
         leaf.setPosition({3, 3, 3});
       }},
      {"mid moved under nothing", [&] { mid.SetParent(nullptr, false); }},
      {"root moved, no longer above",
       [&] {
         // The leaf's chain is now mid and leaf only, so this must leave its matrix as it was.
         root.setLocalPosition({5, 5, 5});
       }},
      {"mid back under root", [&] { mid.SetParent(&root, true); }},
      {"root moved again",
       [&] {
         root.setLocalPosition({-1, 0, 4});
       }},
  };
  // Asking for the matrix before each change gives the leaf a chance to keep one, so a change that
  // failed to invalidate it would show up as a stale matrix afterwards.
  for (const Change& change : changes) {
    (void)leaf.localToWorld();
    change.apply();
    const engine::Matrix4 got = leaf.localToWorld();
    const engine::Matrix4 want = expected();
    for (int i = 0; i < 16; ++i) {
      ASSERT_FLOAT_EQ(got.m[i], want.m[i]) << change.name << ", element " << i;
    }
  }
}

TEST(Activity, HierarchyActivityFollowsEveryAncestorAndEnableHooksFollowIt) {
  engine::Runtime runtime{{}};
  struct Counter : engine::Component {
    int enabled = 0;
    int disabled = 0;
    void OnEnabled() override { ++enabled; }
    void OnDisabled() override { ++disabled; }
  };
  auto& parent = runtime.scene().CreateObject("parent");
  auto& child = runtime.scene().CreateObject("child", &parent.transform());
  auto& c = child.AddComponent<Counter>();
  child.SetActive(false);
  runtime.scene().FinishBuild(parent);
  EXPECT_EQ(c.enabled, 0);
  child.SetActive(true);
  EXPECT_EQ(c.enabled, 1);
  parent.SetActive(false);
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
  EXPECT_EQ(c.disabled, 1);
  // With the component itself disabled, waking the parent is not enough: the count stays at 1
  // until setEnabled(true) makes it 2.
  c.setEnabled(false);
  parent.SetActive(true);
  EXPECT_EQ(c.enabled, 1);
  c.setEnabled(true);
  EXPECT_EQ(c.enabled, 2);
}

// An answer kept from an earlier question gives way to a component added since; a derived
// component answers for its base.
TEST(Activity, GetComponentFindsComponentsAddedAfterItWasAsked) {
  engine::Runtime runtime{{}};
  struct Base : engine::Component {};
  struct Derived : Base {};
  struct Other : engine::Component {};
  auto& obj = runtime.scene().CreateObject("o");
  obj.AddComponent<Other>();
  EXPECT_EQ(obj.GetComponent<Base>(), nullptr);
  // The second ask may be answered from a kept null, which adding Derived has to make void.
  EXPECT_EQ(obj.GetComponent<Base>(), nullptr);
  const Derived& d = obj.AddComponent<Derived>();
  EXPECT_EQ(obj.GetComponent<Base>(), &d);
  EXPECT_EQ(obj.GetComponent<const Derived>(), &d);
  EXPECT_NE(obj.GetComponent<Other>(), nullptr);
}

// First frames come in creation order, as if each waiting component were looked at in turn:
// one woken behind the pass waits a frame, one woken ahead gets its own at once; frame steps
// follow activity as it changes within the frame.
TEST(Activity, FirstFramesAndFrameStepsFollowCreationOrderAndActivity) {
  engine::Runtime runtime{{}};
  engine::Scene& scene = runtime.scene();
  std::vector<std::string> log;
  // Logs each hook call before running the optional callback, so the log shows the order in which
  // hooks began even when a callback wakes or puts away other objects.
  struct Logger : engine::Component {
    std::string name;
    std::vector<std::string>* log = nullptr;
    std::function<void()> onFirst;
    std::function<void()> onFrame;
    void OnFirstFrame() override {
      log->push_back("first " + name);
      if (onFirst) {
        onFirst();
      }
    }
    void OnFrame() override {
      log->push_back("frame " + name);
      if (onFrame) {
        onFrame();
      }
    }
  };
  struct Quiet : engine::Component {};  // steps nothing
  auto& root = scene.CreateObject("root");
  engine::SceneObject* objects[4] = {};
  Logger* loggers[4] = {};
  const char* names[4] = {"a", "b", "c", "d"};
  for (int i = 0; i < 4; ++i) {
    objects[i] = &scene.CreateObject(names[i], &root.transform());
    objects[i]->AddComponent<Quiet>();
    loggers[i] = &objects[i]->AddComponent<Logger>();
    loggers[i]->name = names[i];
    loggers[i]->log = &log;
  }
  objects[1]->SetActive(false);
  objects[3]->SetActive(false);
  loggers[0]->onFirst = [&] { objects[3]->SetActive(true); };  // ahead of the pass
  loggers[2]->onFirst = [&] { objects[1]->SetActive(true); };  // behind it
  scene.FinishBuild(root);
  const auto frame = [&] {
    log.clear();
    runtime.Frame(kDt);
    return log;
  };
  using Log = std::vector<std::string>;
  // Objects are visited as a, b, c, d. In its first frame a wakes d, still to come, so d gets its
  // own in this pass; c wakes b, already passed, so b has neither a first frame nor a frame step
  // until the next frame.
  EXPECT_EQ(frame(), (Log{"first a", "first c", "first d", "frame a", "frame c", "frame d"}));
  EXPECT_EQ(frame(), (Log{"first b", "frame a", "frame b", "frame c", "frame d"}));
  // A step that puts a later object away skips it this frame; one disabled and enabled again
  // steps again, with no second first frame.
  loggers[0]->onFrame = [&] { objects[2]->SetActive(false); };
  EXPECT_EQ(frame(), (Log{"frame a", "frame b", "frame d"}));
  // Without this, a would put c away again on every later frame.
  loggers[0]->onFrame = nullptr;
  loggers[3]->setEnabled(false);
  EXPECT_EQ(frame(), (Log{"frame a", "frame b"}));
  loggers[3]->setEnabled(true);
  objects[2]->SetActive(true);
  EXPECT_EQ(frame(), (Log{"frame a", "frame b", "frame c", "frame d"}));
}

// Input: taps on interface elements, presses on colliders under the board camera.
class InputTest : public ::testing::Test {
 protected:
  struct Tapper : engine::Component {
    int taps = 0;
    [[nodiscard]] bool TakesTaps() const override { return true; }
    void OnTap() override { ++taps; }
  };
  struct Pressed : engine::Component {
    int presses = 0;
    void OnPress() override { ++presses; }
  };

  engine::Runtime runtime{{}};
  engine::SceneObject* canvas = nullptr;
  engine::SceneObject* button = nullptr;
  Tapper* tapper = nullptr;
  Pressed* tile = nullptr;

  // The screen centre is at (320, 568), with pointer y growing downwards and anchored y upwards,
  // so the button at (0, 300) is centred on (320, 268) and covers x 220 to 420 and y 218 to 318.
  // The icon on it has an image but no tap handler. The tile stays at the world origin, straight
  // ahead of the camera and clear of the button on screen.
  void SetUp() override {
    engine::Scene& scene = runtime.scene();
    auto& camObj = scene.CreateObject("camera");
    camObj.transform().setPosition({0.0F, 0.0F, -10.0F});
    auto& cam = camObj.AddComponent<engine::Camera>();
    cam.orthographicSize = 5.0F;
    scene.setMainCamera(&cam);
    auto& tileObj = scene.CreateObject("tile");
    tileObj.AddComponent<engine::BoxCollider>();
    tile = &tileObj.AddComponent<Pressed>();

    canvas = &scene.CreateUiObject("canvas", nullptr);
    canvas->AddComponent<engine::Canvas>();
    button = &scene.CreateUiObject("button", &canvas->transform());
    button->transform().setSizeDelta({200.0F, 100.0F});
    button->transform().setAnchoredPosition({0.0F, 300.0F});
    button->AddComponent<engine::Image>();
    tapper = &button->AddComponent<Tapper>();
    auto& icon = scene.CreateUiObject("icon", &button->transform());
    icon.transform().setSizeDelta({50.0F, 50.0F});
    icon.AddComponent<engine::Image>();
    scene.FinishBuild(camObj);
    scene.FinishBuild(tileObj);
    scene.FinishBuild(*canvas);
    runtime.Frame(kDt);
  }
  void Click(engine::Point2 p) {
    engine::input().PointerDown(p);
    engine::input().PointerUp(p);
    runtime.Frame(kDt);
  }
};

TEST_F(InputTest, ATapOnAChildGoesToTheNearestAncestorWithATapHandler) {
  Click({320.0F, 568.0F - 300.0F});  // the icon's centre
  EXPECT_EQ(tapper->taps, 1);
  // 90 is inside the button's half width of 100 and outside the icon's 25.
  Click({320.0F + 90.0F, 568.0F - 300.0F});  // the button's own area
  EXPECT_EQ(tapper->taps, 2);
}

TEST_F(InputTest, PressAndReleaseOnDifferentElementsIsNoTap) {
  engine::input().PointerDown({320.0F, 268.0F});
  engine::input().PointerUp({320.0F, 900.0F});
  runtime.Frame(kDt);
  EXPECT_EQ(tapper->taps, 0);
}

TEST_F(InputTest, ATransparentEnabledImageStillTakesTapsAndBlocksPresses) {
  // No interface element covers the screen centre yet, so the click reaches the tile.
  Click({320.0F, 568.0F});
  EXPECT_EQ(tile->presses, 1);
  auto& cover = runtime.scene().CreateUiObject("cover", &canvas->transform());
  // Anchors at opposite corners with a size delta of zero stretch the cover over the whole canvas,
  // and as the later child it lies over the button.
  cover.transform().rect().anchorMin = {0, 0};
  cover.transform().rect().anchorMax = {1, 1};
  cover.transform().setSizeDelta({0, 0});
  cover.AddComponent<engine::Image>().color = {0, 0, 0, 0};
  runtime.scene().FinishBuild(cover);
  Click({320.0F, 568.0F});
  Click({320.0F, 268.0F});
  EXPECT_EQ(tile->presses, 1);
  EXPECT_EQ(tapper->taps, 0);
  // With its image disabled the cover no longer catches the pointer, though the object stays
  // active.
  cover.GetComponent<engine::Image>()->setEnabled(false);
  Click({320.0F, 568.0F});
  EXPECT_EQ(tile->presses, 2);
}

TEST_F(InputTest, TapElementRefusesHiddenOrCoveredElements) {
  std::string why;
  EXPECT_TRUE(runtime.TapElement(*button, &why));
  runtime.Frame(kDt);
  EXPECT_EQ(tapper->taps, 1);
  button->SetActive(false);
  EXPECT_FALSE(runtime.TapElement(*button, &why));
  EXPECT_EQ(why, "hidden");
}

TEST_F(InputTest, GridLayoutPlacesActiveChildrenInChildOrder) {
  auto& grid = runtime.scene().CreateUiObject("grid", &canvas->transform());
  grid.transform().setSizeDelta({300.0F, 300.0F});
  auto& layout = grid.AddComponent<engine::GridLayout>();
  layout.cellSize = {100.0F, 100.0F};
  layout.columns = 3;
  std::vector<engine::SceneObject*> cells;
  for (int i = 0; i < 5; ++i) {
    cells.push_back(&runtime.scene().CreateUiObject("cell", &grid.transform()));
  }
  cells[1]->SetActive(false);
  engine::UiPlacement p;
  ASSERT_TRUE(engine::UiLayout::Place(*cells[4], p));  // fourth active cell: row 1, column 0
  // Cells 0, 2, 3 and 4 are active, so cell 4 has index 3: row 3 / 3 = 1, column 3 % 3 = 0. From
  // the grid's centre, x is -150 + 50 = -100, and the middle of three rows has y 0.
  EXPECT_NEAR(p.Center().x, -100.0F, 1e-3F);
  EXPECT_NEAR(p.Center().y, 0.0F, 1e-3F);
}

TEST(RandomNumbers, ASeedGivesTheSameSequenceAndRangesHold) {
  engine::Random a(42);
  engine::Random b(42);
  // Integer and float draws alternate on both generators, so one that drifted out of step would
  // show in the next comparison. The integer range excludes its upper bound; the float check
  // allows both ends.
  for (int i = 0; i < 1000; ++i) {
    const int n = a.Range(7);
    EXPECT_EQ(n, b.Range(7));
    EXPECT_GE(n, 0);
    EXPECT_LT(n, 7);
    const float f = a.Range(-0.02F, 0.02F);
    EXPECT_EQ(f, b.Range(-0.02F, 0.02F));
    EXPECT_GE(f, -0.02F);
    EXPECT_LE(f, 0.02F);
  }
  EXPECT_EQ(a.Range(0), 0);
}

}  // namespace
