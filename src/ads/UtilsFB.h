/*
 * Offers the UtilsAndroid operations under a second class name. It holds no state and adds no
 * checks, so results, failures and any change in behaviour come straight from UtilsAndroid.
 */
#pragma once
// The same device calls as UtilsAndroid, forwarded unchanged.
#include <string>

#include "ads/UtilsAndroid.h"

class UtilsFB {
 public:
  static engine::HostResult IsAppInstalled(const std::string& identifier) {
    return UtilsAndroid::IsAppInstalled(identifier);
  }
  static engine::HostResult OpenApp(const std::string& identifier) {
    return UtilsAndroid::OpenApp(identifier);
  }
  static engine::HostResult OpenFacebook(const std::string& pageId, const std::string& pageName) {
    return UtilsAndroid::OpenFacebook(pageId, pageName);
  }
  static engine::HostResult FinishActivity() { return UtilsAndroid::FinishActivity(); }
  static engine::HostResult ShowToast(const std::string& message) {
    return UtilsAndroid::ShowToast(message);
  }
};
