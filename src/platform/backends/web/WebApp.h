#pragma once
// Application services in a page: the debug log goes to the browser's console, web addresses
// open in a new tab (http and https only). A page cannot close itself: a quit request (the
// home screen's exit button) leaves the player on the home screen. The screen is kept awake
// through the page's wake lock.
#include <string_view>

#include "platform/backends/web/WebWakeLock.h"
#include "platform/services/App.h"

namespace engine {

class WebApp : public App {
 public:
  void Quit() override;
  bool OpenUrl(std::string_view url) override;
  void Log(std::string_view line) override;
  void KeepScreenAwake(bool on) override { wake_.Hold(on); }

 private:
  WebWakeLock wake_;
};

}  // namespace engine
