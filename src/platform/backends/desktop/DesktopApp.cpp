/*
 * Writes log and error lines under one mutex and passes accepted web addresses to an opener
 * function. OpenUrl rejects a bad address before it looks at the opener, so a run without one
 * refuses the same addresses as a run with one.
 */
#include "platform/backends/desktop/DesktopApp.h"

#include <cerrno>
#include <cstring>

#include "platform/services/WebAddress.h"

namespace engine {

DesktopApp::DesktopApp(std::string logFile, bool verbose)
    : logPath_(std::move(logFile)), verbose_(verbose) {
  if (!logPath_.empty()) {
    file_ = std::fopen(logPath_.c_str(), "ae");
    if (file_ == nullptr) {
      std::fprintf(stderr, "log: cannot open %s: %s\n", logPath_.c_str(), std::strerror(errno));
    }
  }
}

DesktopApp::~DesktopApp() {
  if (file_ != nullptr) {
    std::fclose(file_);
  }
}

void DesktopApp::Log(std::string_view line) {
  const std::lock_guard<std::mutex> lock(logMutex_);
  const int n = static_cast<int>(line.size());
  if (verbose_) {
    std::fprintf(stderr, "%.*s\n", n, line.data());
  }
  if (file_ != nullptr) {
    std::fprintf(file_, "%.*s\n", n, line.data());
    // Flushed line by line, so lines already logged are not lost in the buffer if the program
    // crashes.
    std::fflush(file_);
  }
}

void DesktopApp::Error(std::string_view line) {
  const std::lock_guard<std::mutex> lock(logMutex_);
  const int n = static_cast<int>(line.size());
  std::fprintf(stderr, "%.*s\n", n, line.data());
  if (file_ != nullptr) {
    std::fprintf(file_, "%.*s\n", n, line.data());
    std::fflush(file_);
  }
}

bool DesktopApp::OpenUrl(std::string_view url) {
  if (!IsWebAddress(url)) {
    Error("open url: refused, not an http or https address");
    return false;
  }
  // The view is copied into a string, which the log text and the opener call both use.
  const std::string address(url);
  if (opener_ == nullptr) {
    Log("open url: " + address);
    // Logging the address counts as success, so callers see the same result as after a real
    // opening.
    return true;
  }
  std::string why;
  if (!opener_(address, &why)) {
    Error("open url: cannot open " + address + ": " + why);
    return false;
  }
  return true;
}

}  // namespace engine
