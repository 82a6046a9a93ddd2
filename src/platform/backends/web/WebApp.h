#pragma once
// Application services in a page: the debug log goes to the browser's console, web addresses
// open in a new tab (http and https only). A page cannot close itself: a quit request (the
// home screen's exit button) leaves the player on the home screen.
#include <string_view>

#include "platform/services/App.h"

namespace engine {

class WebApp : public App {
 public:
  void Quit() override;
  bool OpenUrl(std::string_view url) override;
  void Log(std::string_view line) override;
};

}  // namespace engine
