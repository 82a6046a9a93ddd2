#pragma once
// Application services that say nothing and open nothing, so the benchmark's output stays
// readable (the game logs its advertising moments on every level start and end).
#include <string_view>

#include "platform/services/App.h"

namespace bench {

class QuietApp : public engine::App {
 public:
  bool OpenUrl(std::string_view /*url*/) override { return false; }
  void Log(std::string_view /*line*/) override {}
};

}  // namespace bench
