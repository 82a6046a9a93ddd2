/*
 * Lets a test compare what the game asked of the application services with what it expected.
 * Requests are kept in call order, and the readers hand back copies or counts. One mutex covers
 * the logged lines and the addresses; the public fields are read and set directly by the test.
 */
#pragma once
// Application services that record instead of acting: the log lines, the addresses asked to
// open, the quit requests and the screen kept awake or let go.
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/App.h"

class RecordingApp : public engine::App {
 public:
  bool OpenUrl(std::string_view url) override {
    const std::lock_guard<std::mutex> lock(mutex_);
    // Recorded before the result is chosen, so a refused address is listed as well.
    urls_.emplace_back(url);
    return openSucceeds;
  }
  void Log(std::string_view line) override {
    const std::lock_guard<std::mutex> lock(mutex_);
    lines_.emplace_back(line);
  }
  void Quit() override {
    ++quitCalls;
    // The base class still gets the request after it is counted.
    App::Quit();
  }
  void KeepScreenAwake(bool on) override { awake.push_back(on); }

  [[nodiscard]] std::vector<std::string> lines() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
  }
  [[nodiscard]] std::vector<std::string> urls() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return urls_;
  }
  [[nodiscard]] int Count(std::string_view line) const {
    const std::lock_guard<std::mutex> lock(mutex_);
    int n = 0;
    for (const auto& l : lines_) {
      n += l == line ? 1 : 0;
    }
    return n;
  }
  [[nodiscard]] int CountPrefix(std::string_view prefix) const {
    const std::lock_guard<std::mutex> lock(mutex_);
    int n = 0;
    for (const auto& l : lines_) {
      // Searching backwards from position 0 can match only at the start of the line.
      n += l.rfind(prefix, 0) == 0 ? 1 : 0;
    }
    return n;
  }
  void ClearLines() {
    const std::lock_guard<std::mutex> lock(mutex_);
    lines_.clear();
  }

  bool openSucceeds = true;
  int quitCalls = 0;
  std::vector<bool> awake;  // every KeepScreenAwake call, in order

 private:
  // Mutable so that the const readers can lock it.
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
  std::vector<std::string> urls_;
};
