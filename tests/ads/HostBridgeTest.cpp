#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/DesktopHost.h"
#include "ads/Open.h"
#include "ads/UtilsAndroid.h"
#include "ads/UtilsFB.h"
#include "e2e/RecordingApp.h"
#include "platform/HostBridge.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"

namespace {

constexpr float kDt = 1.0F / 60.0F;

// A helper class that records every call and answers as told.
class FakeUtils : public engine::HostClass {
 public:
  struct Call {
    std::string method;
    engine::HostArgs args;
  };
  std::vector<Call>* calls = nullptr;
  engine::HostResult answer = engine::HostResult::Ok(engine::HostValue::Bool(true));
  engine::HostResult CallStatic(std::string_view method, const engine::HostArgs& args) override {
    calls->push_back({std::string(method), args});
    return answer;
  }
};

class BridgeFixture : public ::testing::Test {
 protected:
  BridgeFixture() : runtime(Config()) {
    auto fake = std::make_unique<FakeUtils>();
    fake->calls = &calls;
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
    calls.clear();
    const int taken = bridge.handlesTaken();
    EXPECT_TRUE(c.op().ok) << c.method;
    ASSERT_EQ(calls.size(), 1U) << c.method;
    EXPECT_EQ(calls[0].method, c.method);
    EXPECT_EQ(calls[0].args, c.args) << c.method;  // finishActivity: an empty list
    EXPECT_EQ(bridge.handlesTaken(), taken + 1);
    EXPECT_EQ(bridge.handlesOpen(), 0) << c.method;
  }
}

TEST_F(BridgeFixture, IsAppInstalledPassesTheBooleanOnAndTakesAFreshHandleEachTime) {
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
  EXPECT_EQ(calls[0].args, (engine::HostArgs{"the.id", "The Name"}));
}

TEST(HostBridgeLookup, UnknownClassOrMissingBridgeFails) {
  engine::HostBridge bridge;
  EXPECT_FALSE(bridge.FindClass("no.such.Class").valid());
  EXPECT_EQ(bridge.handlesTaken(), 0);
  engine::Runtime runtime({});  // no bridge installed
  EXPECT_FALSE(UtilsAndroid::ShowToast("x").ok);
  EXPECT_FALSE(UtilsAndroid::IsAppInstalled("x").ok);
}

// The desktop host's helper class, with the application services recorded.
class DesktopHost : public ::testing::Test {
 protected:
  DesktopHost() : runtime(Config()) { InstallDesktopHost(bridge, &runtime.scene()); }
  engine::Runtime::Config Config() {
    engine::Runtime::Config c;
    c.app = &app;
    c.host = &bridge;
    return c;
  }
  RecordingApp app;
  engine::HostBridge bridge;
  engine::Runtime runtime;
};

TEST_F(DesktopHost, OpenFacebookOpensThePageAddressInTheBrowser) {
  EXPECT_TRUE(UtilsAndroid::OpenFacebook("velmora.tessit", "Tessit").ok);
  EXPECT_EQ(app.urls(), std::vector<std::string>{"https://www.facebook.com/velmora.tessit"});
  // An id that is not a plain page id opens nothing.
  EXPECT_FALSE(UtilsAndroid::OpenFacebook("a/../b?x=1", "n").ok);
  app.openSucceeds = false;
  EXPECT_FALSE(UtilsAndroid::OpenFacebook("velmora.tessit", "Tessit").ok);
  EXPECT_EQ(app.urls().size(), 2U);
}

TEST_F(DesktopHost, FinishActivityQuitsAtTheEndOfTheFrame) {
  EXPECT_TRUE(UtilsAndroid::FinishActivity().ok);
  EXPECT_EQ(app.quitCalls, 1);
  runtime.Frame(kDt);
  EXPECT_TRUE(runtime.quitting());
}

TEST_F(DesktopHost, ToastShowsOverTheGameForTwoSeconds) {
  ASSERT_TRUE(UtilsAndroid::ShowToast("Saved").ok);
  engine::SceneObject* toast = runtime.scene().Find("Toast");
  ASSERT_NE(toast, nullptr);
  EXPECT_TRUE(toast->activeSelf());
  engine::SceneObject* label = runtime.scene().Find("ToastText");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetComponent<engine::Text>()->text(), "Saved");
  engine::time().setTimeScale(0.0F);  // real time: runs while paused
  for (int i = 0; i < 110; ++i) {
    runtime.Frame(kDt);
  }
  EXPECT_TRUE(toast->activeSelf());
  for (int i = 0; i < 20; ++i) {
    runtime.Frame(kDt);
  }
  EXPECT_FALSE(toast->activeSelf());
}

TEST_F(DesktopHost, AppLookupsTakeOnlyPlainProgramNamesFromPath) {
  struct Case {
    const char* name;
    bool valid;
  };
  for (const Case& c :
       {Case{"sh", true}, Case{"my-app_2.1", true}, Case{"", false}, Case{"..", false},
        Case{"a/b", false}, Case{"a b", false}, Case{"x;rm", false}, Case{"$(id)", false}}) {
    EXPECT_EQ(engine::DesktopUtils::ValidProgramName(c.name), c.valid) << c.name;
  }
  const engine::HostResult sh = UtilsAndroid::IsAppInstalled("sh");
  ASSERT_TRUE(sh.ok);
  EXPECT_TRUE(sh.value.boolean);
  const engine::HostResult none = UtilsAndroid::IsAppInstalled("no-such-program-here-42");
  ASSERT_TRUE(none.ok);
  EXPECT_FALSE(none.value.boolean);
  const engine::HostResult bad = UtilsAndroid::IsAppInstalled("../bin/sh");
  ASSERT_TRUE(bad.ok);
  EXPECT_FALSE(bad.value.boolean);
  EXPECT_FALSE(UtilsAndroid::OpenApp("no-such-program-here-42").ok);
  EXPECT_FALSE(UtilsAndroid::OpenApp("/bin/sh").ok);
  EXPECT_TRUE(UtilsAndroid::OpenApp("true").ok);
}

TEST_F(DesktopHost, UnknownMethodOrWrongArgumentsFail) {
  engine::HostBridge::ClassHandle h = bridge.FindClass(UtilsAndroid::JavaClassName);
  ASSERT_TRUE(h.valid());
  EXPECT_FALSE(h.CallStatic("vibrate", {}).ok);
  EXPECT_FALSE(h.CallStatic("finishActivity", {""}).ok);
  EXPECT_FALSE(h.CallStatic("openFacebook", {"only-one"}).ok);
  EXPECT_EQ(app.quitCalls, 0);
}

}  // namespace
