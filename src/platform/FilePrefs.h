#pragma once
// The preference store kept in one small text file, headed by the data folder's name:
//
//   NAME-prefs 1
//   level=4
//   star3=2
//
// Keys are [A-Za-z0-9_]+, values 32-bit signed decimal integers, every line ends with '\n'.
// Writes are atomic (temporary file, fsync, rename, fsync of the folder), so the file on disk
// is always either the previous or the new complete version.
#include <string>

#include "platform/Prefs.h"

namespace engine {

class App;

class FilePrefs : public Prefs {
 public:
  // `log` receives the one-line diagnostics (damaged file, failed write); may be nullptr.
  FilePrefs(std::string path, App* log);

  // Replaces the store with the file's entries. A missing file gives an empty store; a damaged
  // one keeps every readable entry, drops the rest and logs one line. Never throws.
  void Load();
  // Writes every value to disk when something changed; complete once it has returned. On a
  // failure the values stay in memory, still dirty, and one line is logged.
  void Flush() override;

  [[nodiscard]] const std::string& path() const { return path_; }
  // Entries dropped by the last Load.
  [[nodiscard]] int droppedEntries() const { return dropped_; }

  // $XDG_DATA_HOME/NAME/prefs.txt, else ~/.local/share/NAME/prefs.txt, NAME the configured
  // data folder; creates the folder.
  static std::string DefaultPath();

 private:
  void Report(const std::string& line) const;
  bool WriteFile(std::string* error);

  std::string path_;
  App* log_;
  std::string buffer_;
  int dropped_ = 0;
  bool failing_ = false;  // the last write failed and was reported
};

}  // namespace engine
