#pragma once
// Application services on a desktop: the debug log (the log file, and stderr when verbose),
// error lines (stderr and the log file), both safe from any thread, and web addresses opened
// with the backend's opener.
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/services/App.h"

namespace engine {

class DesktopApp : public App {
 public:
  // `logFile` empty: no log file. The file is appended to. `verbose`: debug lines also on
  // stderr.
  explicit DesktopApp(std::string logFile = "", bool verbose = true);
  ~DesktopApp() override;
  DesktopApp(const DesktopApp&) = delete;
  DesktopApp& operator=(const DesktopApp&) = delete;

  // Hands the address to the opener; only http and https addresses are accepted. Without an
  // opener the address is written to the log and nothing is started.
  bool OpenUrl(std::string_view url) override;
  void Log(std::string_view line) override;
  void Error(std::string_view line) override;

  // nullptr (the default, headless runs): nothing is opened.
  void setOpener(UrlOpener opener) { opener_ = opener; }
  [[nodiscard]] bool logFileOpen() const { return file_ != nullptr; }

 private:
  std::mutex logMutex_;
  std::string logPath_;
  std::FILE* file_ = nullptr;
  bool verbose_;
  UrlOpener opener_ = nullptr;
};

}  // namespace engine
