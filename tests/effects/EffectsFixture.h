#pragma once
// A headless run with a fixed frame time and a plain component to start routines on.
#include <gtest/gtest.h>

#include "platform/core/Math.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Services.h"

inline constexpr float kDt = 1.0F / 60.0F;

// Hosts routines started by a test, like a caller's own component.
class Runner : public engine::Component {};

class EffectsTest : public ::testing::Test {
 protected:
  EffectsTest() : host_(scene().CreateObject("host").AddComponent<Runner>()) {
    scene().FinishBuild(host_.gameObject());
  }

  engine::Scene& scene() { return runtime_.scene(); }
  Runner& host() { return host_; }

  void Frames(int n, float dt = kDt) {
    for (int i = 0; i < n; ++i) {
      runtime_.Frame(dt);
    }
  }
  engine::SceneObject& Make(std::string_view name) {
    engine::SceneObject& obj = scene().CreateUiObject(name, nullptr);
    scene().FinishBuild(obj);
    return obj;
  }

  engine::Runtime runtime_{engine::Runtime::Config{}};

 private:
  Runner& host_;
};

inline void ExpectNear(engine::Point3 actual, engine::Point3 expected, float tol = 1e-4F) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
  EXPECT_NEAR(actual.z, expected.z, tol);
}
