/*
 * Runs the desktop helper class from the static UtilsAndroid calls down to their effects. A call
 * finds the bridge through the live Runtime, reaches the class that InstallDesktopHost put there,
 * and ends in the recorded application services, the scene or a program on PATH. The order
 * matters: the runtime needs the app and bridge first, and the installation needs the runtime's
 * scene.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ads/DesktopHost.h"
#include "ads/DesktopUtils.h"
#include "ads/UtilsAndroid.h"
#include "e2e/RecordingApp.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Services.h"
#include "platform/services/HostBridge.h"
#include "platform/ui/Ui.h"

namespace fs = std::filesystem;

namespace {

constexpr float kDt = 1.0F / 60.0F;

// The desktop host's helper class, with the application services recorded.
class DesktopHost : public ::testing::Test {
 protected:
  DesktopHost() : runtime(Config()) { InstallDesktopHost(bridge, &runtime.scene()); }
  // Called while runtime is still being initialised, so it may use app and bridge but not runtime.
  engine::Runtime::Config Config() {
    engine::Runtime::Config c;
    c.app = &app;
    c.host = &bridge;
    return c;
  }
  // Declaration order is construction order: app and bridge must stay above runtime, which
  // receives pointers to both and is destroyed before them.
  RecordingApp app;
  engine::HostBridge bridge;
  engine::Runtime runtime;
};

TEST_F(DesktopHost, OpenFacebookOpensThePageAddressInTheBrowser) {
  EXPECT_TRUE(UtilsAndroid::OpenFacebook("velmora.tessit", "Tessit").ok);
  EXPECT_EQ(app.urls(), std::vector<std::string>{"https://www.facebook.com/velmora.tessit"});
  // An id that is not a plain page id opens nothing.
  EXPECT_FALSE(UtilsAndroid::OpenFacebook("a/../b?x=1", "n").ok);
  // The recorder notes an address even when opening fails. The count is therefore 2: the first
  // page and this failed one, with nothing from the malformed id in between.
  app.openSucceeds = false;
  EXPECT_FALSE(UtilsAndroid::OpenFacebook("velmora.tessit", "Tessit").ok);
  EXPECT_EQ(app.urls().size(), 2U);
}

TEST(DesktopHostSettings, TheSocialPageIsOnTheNetworkTheDeploymentSettingsName) {
  std::string pattern = (fs::temp_directory_path() / "tessit-deploy-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place, so pattern holds the real folder name only after this
  // call.
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path assets = pattern;
  // The temporary stream closes at the end of the statement, so the settings are on disk before
  // the runtime is built.
  std::ofstream(assets / "deploy.ini") << "pageBaseUrl = https://social.example/\n";
  RecordingApp app;
  engine::HostBridge bridge;
  engine::Runtime::Config c;
  c.app = &app;
  c.host = &bridge;
  c.assetsDir = assets.string();
  {
    engine::Runtime runtime(c);
    InstallDesktopHost(bridge, &runtime.scene());
    EXPECT_TRUE(UtilsAndroid::OpenFacebook("velmora.tessit", "Tessit").ok);
  }
  EXPECT_EQ(app.urls(), std::vector<std::string>{"https://social.example/velmora.tessit"});
  std::error_code ec;
  fs::remove_all(assets, ec);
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
  // At 60 frames a second, 110 frames are about 1.83 s and the toast still shows; 20 more make
  // about 2.17 s and it is gone.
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
    EXPECT_EQ(DesktopUtils::ValidProgramName(c.name), c.valid) << c.name;
  }
  const engine::HostResult sh = UtilsAndroid::IsAppInstalled("sh");
  // Here ok means that the question was answered and boolean carries the answer. A malformed name
  // also counts as answered, with false, whereas OpenApp reports failure for both missing and
  // malformed names.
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
  // Goes straight to the class handle, because the typed wrappers cannot send an unknown method or
  // a wrong number of arguments.
  engine::HostBridge::ClassHandle h = bridge.FindClass(UtilsAndroid::JavaClassName);
  ASSERT_TRUE(h.valid());
  EXPECT_FALSE(h.CallStatic("vibrate", {}).ok);
  // One empty string is still one argument, so it does not match the empty list that
  // finishActivity takes. The quit count below shows that the refusal came before any effect.
  EXPECT_FALSE(h.CallStatic("finishActivity", {""}).ok);
  EXPECT_FALSE(h.CallStatic("openFacebook", {"only-one"}).ok);
  EXPECT_EQ(app.quitCalls, 0);
}

}  // namespace
