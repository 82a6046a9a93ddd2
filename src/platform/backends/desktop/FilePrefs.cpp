#include "platform/backends/desktop/FilePrefs.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "platform/core/RuntimeConfig.h"
#include "platform/services/App.h"
#include "platform/services/PrefsEntry.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// The first line: the data folder's name, then the format's version.
std::string Header() { return runtimeConfig().dataFolder + "-prefs 1"; }

enum class ReadResult : std::uint8_t { Read, Missing, NotRegular, TooLarge, Failed };

struct FileText {
  std::string text;
  bool readOnly = false;
  int err = 0;
};

// Reads a regular file of at most kMaxFileSize bytes whole. It is opened without blocking, so
// a FIFO cannot stall the start, and anything but a regular file is left unread.
ReadResult ReadRegular(const std::string& path, FileText& out) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    out.err = errno;
    return out.err == ENOENT ? ReadResult::Missing : ReadResult::Failed;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return ReadResult::NotRegular;
  }
  // Marked read-only by its owner (which holds for root too), or not ours to write.
  out.readOnly =
      (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0;
  ReadResult result = static_cast<std::uintmax_t>(st.st_size) > FilePrefs::kMaxFileSize
                          ? ReadResult::TooLarge
                          : ReadResult::Read;
  char buf[4096];
  while (result == ReadResult::Read) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno != EINTR) {
        out.err = errno;
        result = ReadResult::Failed;
      }
    } else if (n == 0) {
      break;
    } else {
      out.text.append(buf, static_cast<std::size_t>(n));
      if (out.text.size() > FilePrefs::kMaxFileSize) {
        result = ReadResult::TooLarge;  // it grew after the size was taken
      }
    }
  }
  ::close(fd);
  return result;
}

struct Parsed {
  bool header = false;
  int kept = 0;
  int dropped = 0;
};

// The readable entries of a file's text into `out` (a later line wins).
Parsed ParseText(const std::string& text, Prefs::Entries& out) {
  Parsed parsed;
  std::size_t pos = 0;
  bool first = true;
  while (pos < text.size()) {
    const std::size_t nl = text.find('\n', pos);
    // Every line written ends with '\n': a last line without one was cut short.
    const bool complete = nl != std::string::npos;
    std::string_view line(text.data() + pos, (complete ? nl : text.size()) - pos);
    pos = complete ? nl + 1 : text.size();
    if (complete && !line.empty() && line.back() == '\r') {
      line.remove_suffix(1);  // a file passed through an editor that writes "\r\n"
    }
    if (first) {
      first = false;
      if (complete && line == Header()) {
        parsed.header = true;
        continue;
      }
    }
    std::string_view key;
    int value = 0;
    if (complete && ParsePrefsEntry(line, key, value)) {
      out.insert_or_assign(std::string(key), value);
      ++parsed.kept;
    } else if (!line.empty() || !complete) {
      ++parsed.dropped;
    }
  }
  return parsed;
}

// An empty file, or one with the header, or one whose lines are mostly readable entries (a
// store that lost its first line); anything else is someone else's file, even where a line of
// it happens to read as an entry ("HISTSIZE=1000" in a shell profile).
bool IsOurs(const std::string& text, const Parsed& parsed) {
  return text.empty() || parsed.header || parsed.kept > parsed.dropped;
}

bool WriteAll(int fd, const std::string& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::string Folder(const std::string& path) {
  const fs::path parent = fs::path(path).parent_path();
  return parent.empty() ? std::string(".") : parent.string();
}

// Makes `folder` with its parents; the last one made is its owner's only.
void MakeFolder(const std::string& folder) {
  std::error_code ec;
  if (fs::create_directories(folder, ec)) {
    fs::permissions(folder, fs::perms::owner_all, ec);
  }
}

// The file a write replaces: `path` itself, or the file its symbolic links lead to (which
// need not exist yet). False, with the reason, when the links cannot be followed.
bool FollowLinks(const std::string& path, std::string& out, std::string& why) {
  std::error_code ec;
  if (!fs::is_symlink(path, ec)) {
    out = path;
    return true;
  }
  fs::path target = fs::canonical(path, ec);
  if (ec == std::errc::no_such_file_or_directory) {
    // A link to a file not made yet.
    ec.clear();
    const fs::path link = fs::read_symlink(path, ec);
    if (!ec) {
      target =
          fs::weakly_canonical(link.is_absolute() ? link : fs::path(path).parent_path() / link, ec);
    }
  }
  if (ec) {
    why = ec.message();
    return false;
  }
  out = target.string();
  return true;
}

// A key as it can be shown on one log line.
std::string Printable(std::string_view key) {
  std::string out;
  for (const char ch : key) {
    const auto c = static_cast<unsigned char>(ch);
    out += (c < 0x20 || c >= 0x7F) ? '?' : ch;
  }
  return out;
}

}  // namespace

FilePrefs::FilePrefs(std::string path, App* log)
    : path_(std::move(path)), target_(path_), log_(log) {}

void FilePrefs::Report(const std::string& line) const {
  if (log_ != nullptr) {
    log_->Error(line);
  }
}

void FilePrefs::StopSaving(const std::string& why, bool keepValues) {
  saving_ = false;
  if (!keepValues) {
    Clear();
  }
  Report("prefs: " + why +
         (keepValues ? "; progress will not be saved"
                     : "; playing on with the defaults, progress will not be saved"));
}

void FilePrefs::Load() {
  Clear();
  dropped_ = 0;
  saving_ = true;
  flushFailed_ = false;
  failing_ = false;
  std::string why;
  if (!FollowLinks(path_, target_, why)) {
    target_ = path_;
    StopSaving("cannot follow " + path_ + ": " + why);
    return;
  }
  FileText file;
  switch (ReadRegular(target_, file)) {
    case ReadResult::Missing:
      RemoveStaleTemporaries();
      return;
    case ReadResult::NotRegular:
      StopSaving(target_ + " is not a regular file");
      return;
    case ReadResult::TooLarge:
      StopSaving(target_ + " is larger than 1 MiB, not a preference file");
      return;
    case ReadResult::Failed:
      // Only a missing file may start an empty store: this one may hold progress.
      StopSaving("cannot read " + target_ + ": " + std::strerror(file.err));
      return;
    case ReadResult::Read:
      break;
  }
  const Parsed parsed = ParseText(file.text, values_);
  if (!IsOurs(file.text, parsed)) {
    StopSaving(target_ + " is not a preference file (no header line, mostly unreadable lines)");
    return;
  }
  dropped_ = parsed.dropped;
  if (file.readOnly) {
    StopSaving(target_ + " is read-only", true);
    return;
  }
  RemoveStaleTemporaries();
  if (!parsed.header || dropped_ > 0) {
    Report(std::string("prefs: ") + (parsed.header ? "" : "missing header, ") + "dropped " +
           std::to_string(dropped_) + " unreadable entries from " + target_);
    // Write the repaired file at the next flush.
    dirty_ = true;
  }
}

void FilePrefs::RemoveStaleTemporaries() const {
  const std::string prefix = fs::path(target_).filename().string() + ".tmp";
  std::error_code ec;
  for (fs::directory_iterator it(Folder(target_), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) {
      continue;
    }
    int pid = 0;
    const char* last = name.data() + name.size();
    const auto [stop, err] = std::from_chars(name.data() + prefix.size(), last, pid);
    if (err != std::errc() || stop != last || pid <= 0) {
      continue;
    }
    // Left by a run that has ended (a kill during a write); a live run may be writing its own.
    const bool ended = pid == ::getpid() || (::kill(pid, 0) != 0 && errno == ESRCH);
    std::error_code typeEc;
    if (ended && it->symlink_status(typeEc).type() == fs::file_type::regular) {
      fs::remove(it->path(), typeEc);
    }
  }
}

bool FilePrefs::WriteFile(std::string* error, std::string* skipped) {
  // The folder may have been removed while the game runs.
  MakeFolder(Folder(target_));
  const std::string lockPath = target_ + ".lock";
  const int lock = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
  if (lock < 0) {
    *error = "cannot create " + lockPath + ": " + std::strerror(errno);
    return false;
  }
  // Another game on the same file writes one whole merge at a time, and so does this one.
  while (::flock(lock, LOCK_EX) != 0) {
    if (errno != EINTR) {
      *error = "cannot lock " + lockPath + ": " + std::strerror(errno);
      ::close(lock);
      return false;
    }
  }
  const bool written = WriteLocked(error, skipped);
  ::close(lock);  // and with it the lock
  return written;
}

bool FilePrefs::WriteLocked(std::string* error, std::string* skipped) {
  Entries stored;
  FileText file;
  switch (ReadRegular(target_, file)) {
    case ReadResult::Missing:
      break;
    case ReadResult::Read:
      if (!IsOurs(file.text, ParseText(file.text, stored))) {
        *error = target_ + " is no longer a preference file";
        return false;
      }
      if (file.readOnly) {
        *error = target_ + " is read-only";
        return false;
      }
      break;
    case ReadResult::NotRegular:
      *error = target_ + " is not a regular file";
      return false;
    case ReadResult::TooLarge:
      *error = target_ + " is larger than 1 MiB";
      return false;
    case ReadResult::Failed:
      *error = "cannot read " + target_ + ": " + std::strerror(file.err);
      return false;
  }
  Merge(stored);
  buffer_.clear();
  buffer_.append(Header());
  buffer_ += '\n';
  skipped->clear();
  for (const auto& [key, value] : stored) {
    // Keys the format cannot hold are left out, and named.
    if (!IsPrefsKey(key)) {
      *skipped += (skipped->empty() ? "'" : ", '") + Printable(key) + "'";
      continue;
    }
    buffer_ += key;
    buffer_ += '=';
    buffer_ += std::to_string(value);
    buffer_ += '\n';
  }
  const std::string tmp = target_ + ".tmp" + std::to_string(::getpid());
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    *error = "cannot create " + tmp + ": " + std::strerror(errno);
    return false;
  }
  const bool written = WriteAll(fd, buffer_) && ::fsync(fd) == 0;
  const int writeErr = errno;
  if (::close(fd) != 0 || !written) {
    *error = "cannot write " + tmp + ": " + std::strerror(written ? errno : writeErr);
    ::unlink(tmp.c_str());
    return false;
  }
  // The rename would put a regular file in place of whatever is there now.
  struct stat st {};
  if (::lstat(target_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    *error = target_ + " is not a regular file";
    ::unlink(tmp.c_str());
    return false;
  }
  if (::rename(tmp.c_str(), target_.c_str()) != 0) {
    *error = "cannot replace " + target_ + ": " + std::strerror(errno);
    ::unlink(tmp.c_str());
    return false;
  }
  // Make the rename itself durable.
  const int dir = ::open(Folder(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

void FilePrefs::Flush() {
  if (!dirty_) {
    return;
  }
  if (!saving_) {
    // Said once when the file was loaded; the values live on in memory.
    Saved();
    flushFailed_ = true;
    return;
  }
  std::string error;
  std::string skipped;
  if (!WriteFile(&error, &skipped)) {
    // One line per run of failures; the values stay dirty and the next flush retries.
    flushFailed_ = true;
    if (!failing_) {
      Report("prefs: " + error);
      failing_ = true;
    }
    return;
  }
  failing_ = false;
  Saved();
  // Such keys can never be written: no retry, but the flush failed, said once for each set.
  flushFailed_ = !skipped.empty();
  if (flushFailed_ && skipped != skippedReported_) {
    Report("prefs: cannot store the keys " + skipped + " in " + target_ +
           " (a key is letters, digits and _)");
  }
  skippedReported_ = skipped;
}

std::string FilePrefs::UserDataFolder() {
  fs::path base;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') {
      const passwd* pw = ::getpwuid(::getuid());
      home = pw != nullptr ? pw->pw_dir : nullptr;
    }
    base = fs::path(home != nullptr ? home : ".") / ".local" / "share";
  }
  return (base / runtimeConfig().dataFolder).string();
}

std::string FilePrefs::PathIn(const std::string& folder) {
  MakeFolder(folder);
  return (fs::path(folder) / "prefs.txt").string();
}

}  // namespace engine
