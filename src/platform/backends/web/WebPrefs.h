#pragma once
// The preference store in the page's local storage, one entry per key: "PREFIX.level" = "4".
// Keys are [A-Za-z0-9_]+ and values 32-bit decimal integers, as in the desktop's file. An
// entry that does not read back is dropped (its default holds) with one log line; a storage
// that is full or refused is logged once and play goes on with the values in memory.
#include <string>

#include "platform/services/Prefs.h"

namespace engine {

class App;

class WebPrefs : public Prefs {
 public:
  // `log` receives the one-line diagnostics; may be nullptr.
  WebPrefs(std::string prefix, App* log);

  // Replaces the store with the entries stored under the prefix. Never throws.
  void Load();
  // Stores every value when something changed. On a failure the values stay in memory, still
  // dirty, and the failure is logged once until a write succeeds again.
  void Flush() override;

  [[nodiscard]] int droppedEntries() const { return dropped_; }

 private:
  void Report(const std::string& line) const;

  std::string prefix_;
  App* log_;
  std::string buffer_;
  int dropped_ = 0;
  bool failing_ = false;
  bool skipSaid_ = false;
};

}  // namespace engine
