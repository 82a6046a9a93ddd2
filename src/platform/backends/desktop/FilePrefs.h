#pragma once
// The preference store kept in one small text file, headed by the data folder's name:
//
//   NAME-prefs 1
//   level=4
//   star3=2
//
// Keys are [A-Za-z0-9_]+, values 32-bit signed decimal integers, every line ends with '\n'
// ("\r\n" is read as a line end too). Writes are atomic (temporary file, fsync, rename, fsync
// of the folder), so the file on disk is always either the previous or the new complete version.
// A symbolic link is followed and its target written; anything that is not a regular file (a
// device, a FIFO, a folder), or a file that exists but cannot be read, is never written: the
// game plays on with what it has in memory.
#include <string>

#include "platform/services/Prefs.h"

namespace engine {

class App;

class FilePrefs : public Prefs {
 public:
  // `log` receives the one-line diagnostics (damaged file, failed write); may be nullptr.
  FilePrefs(std::string path, App* log);

  // Replaces the store with the file's entries. A missing file gives an empty store; a damaged
  // one keeps every readable entry, drops the rest and logs one line. A file that cannot be
  // read, or that is not a regular file, gives an empty store that is never saved (one log
  // line). Temporary files left beside it by killed runs are removed. Never throws.
  void Load();
  // Writes every value to disk when something changed; complete once it has returned. On a
  // failure the values stay in memory, still dirty, and one line is logged. Keys the file
  // cannot hold are left out of it and the flush counts as failed (one log line).
  void Flush() override;

  [[nodiscard]] const std::string& path() const { return path_; }
  // The file written: the path with symbolic links followed.
  [[nodiscard]] const std::string& target() const { return target_; }
  // Entries dropped by the last Load.
  [[nodiscard]] int droppedEntries() const { return dropped_; }
  // False when the last Load found a file that must not be written over.
  [[nodiscard]] bool saving() const { return saving_; }
  // The last Flush that had something to write did not store every value.
  [[nodiscard]] bool flushFailed() const { return flushFailed_; }

  // The user's data folder by the XDG rule: $XDG_DATA_HOME/NAME when that is an absolute
  // path, else ~/.local/share/NAME (HOME, else the passwd entry); NAME the configured data
  // folder. Not created.
  static std::string UserDataFolder();
  // The preference file in `folder`; creates the folder.
  static std::string PathIn(const std::string& folder);

 private:
  void Report(const std::string& line) const;
  void StopSaving(const std::string& why);
  void Parse(const std::string& text);
  void RemoveStaleTemporaries() const;
  bool WriteFile(std::string* error, std::string* skipped);

  std::string path_;
  std::string target_;
  App* log_;
  std::string buffer_;
  int dropped_ = 0;
  bool saving_ = true;
  bool flushFailed_ = false;
  bool failing_ = false;  // the last write failed and was reported
  std::string skippedReported_;
};

}  // namespace engine
