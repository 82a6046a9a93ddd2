#pragma once
// The bridge to the host application's helper class. Each operation takes a fresh handle to
// the class, makes exactly one call to one of its static methods and releases the handle.
// A failed call (no bridge, no such class or method, the host could not do it) comes back as
// a result that is not ok; nothing is thrown.
#include <string>
#include <string_view>

#include "platform/services/HostBridge.h"

class UtilsAndroid {
 public:
  static constexpr std::string_view JavaClassName = "com.velmora.tessit.utils.Utils";

  // On success the result's value is the helper's boolean.
  static engine::HostResult IsAppInstalled(const std::string& identifier);
  static engine::HostResult OpenApp(const std::string& identifier);
  static engine::HostResult OpenFacebook(const std::string& pageId, const std::string& pageName);
  static engine::HostResult FinishActivity();
  static engine::HostResult ShowToast(const std::string& message);

 private:
  static engine::HostResult Call(std::string_view method, const engine::HostArgs& args);
};
