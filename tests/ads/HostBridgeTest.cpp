/*
 * Puts a recording fake behind the bridge and checks what UtilsAndroid, UtilsFB and Open send to
 * the host. Both wrapper classes reach the same fake, registered under UtilsAndroid's class name.
 * An operation takes a handle, makes one static call and gives the handle back, which the bridge's
 * two counters make visible. The fake writes into the fixture's list and answers with whatever
 * result the test has set.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/Open.h"
#include "ads/UtilsAndroid.h"
#include "ads/UtilsFB.h"
#include "e2e/RecordingApp.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/services/HostBridge.h"

namespace {

// A helper class that records every call and answers as told.
class FakeUtils : public engine::HostClass {
 public:
  struct Call {
    std::string method;
    engine::HostArgs args;
  };
  // Not owned. It must be set before the first call, since CallStatic uses it without a null
  // check.
  std::vector<Call>* calls = nullptr;
  engine::HostResult answer = engine::HostResult::Ok(engine::HostValue::Bool(true));
  engine::HostResult CallStatic(std::string_view method, const engine::HostArgs& args) override {
    // The method name arrives as a view, so it is copied into a string that stays valid after the
    // call returns.
    calls->push_back({std::string(method), args});
    return answer;
  }
};

class BridgeFixture : public ::testing::Test {
 protected:
  BridgeFixture() : runtime(Config()) {
    auto fake = std::make_unique<FakeUtils>();
    fake->calls = &calls;
    // The raw pointer has to be taken before the move below, which leaves fake empty. Tests use it
    // to change the answer of the registered object.
    utils = fake.get();
    bridge.Register(std::string(UtilsAndroid::JavaClassName), std::move(fake));
  }
  engine::Runtime::Config Config() {
    engine::Runtime::Config c;
    c.app = &app;
    c.host = &bridge;
    return c;
  }
  RecordingApp app;
  engine::HostBridge bridge;
  std::vector<FakeUtils::Call> calls;
  FakeUtils* utils = nullptr;
  engine::Runtime runtime;
};

TEST_F(BridgeFixture, EachOperationCallsOneMethodWithItsArgumentsInOrder) {
  struct Case {
    std::function<engine::HostResult()> op;
    std::string method;
    engine::HostArgs args;
  };
  const std::vector<Case> cases = {
      {[] { return UtilsAndroid::IsAppInstalled("org.example.app"); },
       "isAppInstalled",
       {"org.example.app"}},
      {[] { return UtilsAndroid::OpenApp("org.example.app"); }, "openApp", {"org.example.app"}},
      {[] { return UtilsAndroid::OpenFacebook("page.id", "Page Name"); },
       "openFacebook",
       {"page.id", "Page Name"}},
      {[] { return UtilsAndroid::FinishActivity(); }, "finishActivity", {}},
      {[] { return UtilsAndroid::ShowToast("hello"); }, "showToast", {"hello"}},
      {[] { return UtilsFB::IsAppInstalled("x"); }, "isAppInstalled", {"x"}},
      {[] { return UtilsFB::OpenApp("x"); }, "openApp", {"x"}},
      {[] { return UtilsFB::OpenFacebook("a", "b"); }, "openFacebook", {"a", "b"}},
      {[] { return UtilsFB::FinishActivity(); }, "finishActivity", {}},
      {[] { return UtilsFB::ShowToast("m"); }, "showToast", {"m"}},
  };
  for (const Case& c : cases) {
    // Cleared for every row so that calls[0] belongs to the current operation. The bridge's handle
    // counter keeps growing, so it is compared with its value just before the call.
    calls.clear();
    const int taken = bridge.handlesTaken();
    EXPECT_TRUE(c.op().ok) << c.method;
    // Must be an ASSERT: with no recorded call, reading calls[0] below would be undefined
    // behaviour.
    ASSERT_EQ(calls.size(), 1U) << c.method;
    EXPECT_EQ(calls[0].method, c.method);
    EXPECT_EQ(calls[0].args, c.args) << c.method;  // finishActivity: an empty list
    EXPECT_EQ(bridge.handlesTaken(), taken + 1);
    EXPECT_EQ(bridge.handlesOpen(), 0) << c.method;
  }
}

TEST_F(BridgeFixture, IsAppInstalledPassesTheBooleanOnAndTakesAFreshHandleEachTime) {
  // A false answer is still a successful call, so ok and the boolean are checked apart. Asking
  // twice for the same name takes two handles, which shows that neither the handle nor the answer
  // is cached.
  utils->answer = engine::HostResult::Ok(engine::HostValue::Bool(false));
  const engine::HostResult first = UtilsAndroid::IsAppInstalled("a");
  const engine::HostResult second = UtilsAndroid::IsAppInstalled("a");
  ASSERT_TRUE(first.ok);
  EXPECT_FALSE(first.value.boolean);
  EXPECT_TRUE(second.ok);
  EXPECT_EQ(bridge.handlesTaken(), 2);
  EXPECT_EQ(bridge.handlesOpen(), 0);
}

TEST_F(BridgeFixture, AFailedHostCallComesBackAsAResultAfterTheHandleIsReleased) {
  utils->answer = engine::HostResult::Fail("no such method");
  const engine::HostResult r = UtilsAndroid::OpenFacebook("a", "b");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "no such method");
  // The failure path must release the handle as well, otherwise this count would stay at 1.
  EXPECT_EQ(bridge.handlesOpen(), 0);
}

TEST_F(BridgeFixture, OpenPagePassesItsOwnSettingsIdThenName) {
  engine::SceneObject& obj = runtime.scene().CreateObject("Social");
  auto& open = obj.AddComponent<Open>();
  open.pageId = "the.id";
  open.pageName = "The Name";
  runtime.scene().FinishBuild(obj);
  EXPECT_TRUE(open.OpenPage().ok);
  ASSERT_EQ(calls.size(), 1U);
  EXPECT_EQ(calls[0].method, "openFacebook");
  // The outer parentheses are needed because the preprocessor would split the macro arguments at
  // the comma inside the braces.
  EXPECT_EQ(calls[0].args, (engine::HostArgs{"the.id", "The Name"}));
}

TEST(HostBridgeLookup, UnknownClassOrMissingBridgeFails) {
  engine::HostBridge bridge;
  EXPECT_FALSE(bridge.FindClass("no.such.Class").valid());
  // A failed lookup takes no handle, so there is nothing to release afterwards.
  EXPECT_EQ(bridge.handlesTaken(), 0);
  engine::Runtime runtime({});  // no bridge installed
  EXPECT_FALSE(UtilsAndroid::ShowToast("x").ok);
  EXPECT_FALSE(UtilsAndroid::IsAppInstalled("x").ok);
}

}  // namespace
