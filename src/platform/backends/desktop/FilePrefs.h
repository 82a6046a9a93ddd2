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
// Several games may share the file: every write takes an advisory lock (flock on NAME.lock
// beside the file), reads what is stored and merges it with its own values (Prefs::Merge), so
// one game's progress is never written over by another's. A symbolic link is followed and its
// target written. A file that is not the store's is never written: anything but a regular
// file (a device, a FIFO, a folder), a file that cannot be read, one larger than 1 MiB, a
// read-only one, or one without the header line and without one readable entry. The game
// then plays on without saving.
#include <cstddef>
#include <string>

#include "platform/services/Prefs.h"

namespace engine {

class App;

class FilePrefs : public Prefs {
 public:
  static constexpr std::size_t kMaxFileSize = std::size_t{1} << 20U;

  // `log` receives the one-line diagnostics (damaged file, failed write); may be nullptr.
  FilePrefs(std::string path, App* log);

  // Replaces the store with the file's entries. A missing file gives an empty store; a damaged
  // one keeps every readable entry, drops the rest and logs one line. A file that must not be
  // written over gives a store that is never saved (one log line): empty, but for a read-only
  // preference file, whose values are kept. Temporary files left beside it by killed runs are
  // removed. Never throws.
  void Load();
  // Merges every value with the file's (see above) and writes the result when something
  // changed; complete once it has returned. A removed folder is made again. On a failure the
  // values stay in memory, still dirty, and one line is logged. Keys the file cannot hold are
  // left out of it and the flush counts as failed (one log line).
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
  // path, else ~/.local/share/NAME (HOME, else the passwd entry); NAME the data folder the
  // program configured (RuntimeConfig). Not created.
  static std::string UserDataFolder();
  // The preference file in `folder`; creates the folder (only its owner may enter it).
  static std::string PathIn(const std::string& folder);

 private:
  void Report(const std::string& line) const;
  void StopSaving(const std::string& why, bool keepValues = false);
  void RemoveStaleTemporaries() const;
  bool WriteFile(std::string* error, std::string* skipped);
  bool WriteLocked(std::string* error, std::string* skipped);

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
