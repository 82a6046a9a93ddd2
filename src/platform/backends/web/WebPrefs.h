#pragma once
// The preference store in the page's local storage, one entry per key: "PREFIX.level" = "4".
// Keys are [A-Za-z0-9_]+ and values 32-bit decimal integers, as in the desktop's file; each
// entry is read on its own. An entry that does not read back is dropped (its default holds)
// with one log line; a storage that is full or refused is logged once and play goes on with
// the values in memory. Several tabs of the page share the storage: every save merges with
// what is stored (Prefs::Merge) and writes only the entries that differ, and a tab takes in
// another tab's saves when the page's storage event tells of them.
#include <string>

#include "platform/services/Prefs.h"

namespace engine {

class App;

class WebPrefs : public Prefs {
 public:
  // `log` receives the one-line diagnostics; may be nullptr. Listens to the storage event
  // from then on (one store per page).
  WebPrefs(std::string prefix, App* log);
  ~WebPrefs() override;
  WebPrefs(const WebPrefs&) = delete;
  WebPrefs& operator=(const WebPrefs&) = delete;

  // Replaces the store with the entries stored under the prefix. Never throws.
  void Load();
  // Stores every value when something changed. On a failure the values stay in memory, still
  // dirty, and the failure is logged once until a write succeeds again.
  void Flush() override;
  // Merges in what the storage holds now (another tab saved); a value this tab holds better
  // makes it save again, so that two tabs' crossing writes settle on the merge.
  void TakeInStored();

  [[nodiscard]] int droppedEntries() const { return dropped_; }

 private:
  void Report(const std::string& line) const;
  // The readable entries stored under the prefix; false when the storage cannot be read.
  bool ReadStored(Entries& out, int& dropped);

  std::string prefix_;
  App* log_;
  int dropped_ = 0;
  bool failing_ = false;
  bool skipSaid_ = false;
};

}  // namespace engine
