#pragma once
// Test helpers for the engine's services: application services that keep their log lines,
// and a fresh temporary folder.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/App.h"

class LogApp : public engine::App {
 public:
  bool OpenUrl(std::string_view /*url*/) override { return false; }
  void Log(std::string_view line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

// A new empty folder under the system's temporary one, named from `prefix`; empty on failure.
inline std::filesystem::path MakeTempDir(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    return {};
  }
  return pattern;
}
