#pragma once
// Application services on a desktop: the debug log (the log file, and stderr when verbose),
// error lines (stderr and the log file), both safe from any thread, and web addresses opened
// with the system opener.
#include <sys/types.h>

#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/App.h"

namespace engine {

class DesktopApp : public App {
 public:
  // `logFile` empty: no log file. The file is appended to. `verbose`: debug lines also on
  // stderr.
  explicit DesktopApp(std::string logFile = "", bool verbose = true);
  ~DesktopApp() override;
  DesktopApp(const DesktopApp&) = delete;
  DesktopApp& operator=(const DesktopApp&) = delete;

  // Starts the opener with the address as its one argument (never through a shell); only
  // http and https addresses are accepted.
  bool OpenUrl(std::string_view url) override;
  void Log(std::string_view line) override;
  void Error(std::string_view line) override;

  // The program started by OpenUrl, looked up on PATH (default "xdg-open").
  void setOpener(std::string program) { opener_ = std::move(program); }
  // Off (headless runs): OpenUrl writes the address to the log and starts nothing.
  void setStartsOpener(bool on) { startsOpener_ = on; }
  // Reaps openers that have finished; never blocks.
  void ReapChildren();
  [[nodiscard]] bool logFileOpen() const { return file_ != nullptr; }

  // http:// or https:// (any case), a non-empty host, no spaces or control characters.
  static bool IsWebAddress(std::string_view url);

 private:
  std::mutex logMutex_;
  std::string logPath_;
  std::FILE* file_ = nullptr;
  bool verbose_;
  std::string opener_ = "xdg-open";
  bool startsOpener_ = true;
  std::vector<pid_t> children_;
};

}  // namespace engine
