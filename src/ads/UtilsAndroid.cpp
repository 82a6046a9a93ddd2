/*
 * Sends each operation through Call, which checks for a bridge, looks up the helper class and
 * makes the call. The method names and argument order form the contract with the registered host
 * class, DesktopUtils on the desktop. No state is kept between calls.
 */
#include "ads/UtilsAndroid.h"

#include "platform/core/Services.h"

engine::HostResult UtilsAndroid::Call(std::string_view method, const engine::HostArgs& args) {
  if (engine::services().host == nullptr) {
    return engine::HostResult::Fail("no host bridge");
  }
  // The handle is released when it goes out of scope, whether the call worked or not.
  const engine::HostBridge::ClassHandle helper = engine::host().FindClass(JavaClassName);
  if (!helper.valid()) {
    return engine::HostResult::Fail("no helper class " + std::string(JavaClassName));
  }
  return helper.CallStatic(method, args);
}

engine::HostResult UtilsAndroid::IsAppInstalled(const std::string& identifier) {
  engine::HostResult r = Call("isAppInstalled", {identifier});
  // Guarantees that an ok result holds a boolean, so callers need not check the kind. Failures
  // pass through with their own message.
  if (r.ok && r.value.kind != engine::HostValue::Kind::Bool) {
    return engine::HostResult::Fail("isAppInstalled gave no boolean");
  }
  return r;
}

engine::HostResult UtilsAndroid::OpenApp(const std::string& identifier) {
  return Call("openApp", {identifier});
}

engine::HostResult UtilsAndroid::OpenFacebook(const std::string& pageId,
                                              const std::string& pageName) {
  return Call("openFacebook", {pageId, pageName});
}

engine::HostResult UtilsAndroid::FinishActivity() { return Call("finishActivity", {}); }

engine::HostResult UtilsAndroid::ShowToast(const std::string& message) {
  return Call("showToast", {message});
}
