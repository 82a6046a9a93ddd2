#include "platform/backends/desktop/FilePrefs.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "platform/core/RuntimeConfig.h"
#include "platform/services/App.h"
#include "platform/services/PrefsEntry.h"

namespace engine {

namespace {

// The first line: the data folder's name, then the format's version.
std::string Header() { return runtimeConfig().dataFolder + "-prefs 1"; }

enum class ReadResult : std::uint8_t { Read, Missing, NotRegular, Failed };

// Reads a regular file whole. It is opened without blocking, so a FIFO cannot stall the start,
// and anything but a regular file is left unread.
ReadResult ReadRegular(const std::string& path, std::string& out, int& err) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    err = errno;
    return err == ENOENT ? ReadResult::Missing : ReadResult::Failed;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return ReadResult::NotRegular;
  }
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      err = errno;
      ::close(fd);
      return ReadResult::Failed;
    }
    if (n == 0) {
      break;
    }
    out.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return ReadResult::Read;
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
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  return parent.empty() ? std::string(".") : parent.string();
}

// Follows symbolic links to the file they name (which need not exist yet); a relative link is
// taken from its own folder. False, with the reason, when the chain cannot be followed.
bool FollowLinks(const std::string& path, std::string& out, std::string& why) {
  constexpr int kMaxLinks = 40;
  std::string current = path;
  for (int hop = 0; hop < kMaxLinks; ++hop) {
    struct stat st {};
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      out = current;
      return true;
    }
    char buf[PATH_MAX];
    const ssize_t n = ::readlink(current.c_str(), buf, sizeof buf - 1);
    if (n <= 0) {
      why = n < 0 ? std::strerror(errno) : "empty link";
      return false;
    }
    std::string next(buf, static_cast<std::size_t>(n));
    if (next[0] != '/') {
      next = Folder(current) + "/" + next;
    }
    current = std::move(next);
  }
  why = "too many levels of symbolic links";
  return false;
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

void FilePrefs::StopSaving(const std::string& why) {
  saving_ = false;
  values_.clear();
  Report("prefs: " + why + "; playing on with the defaults, progress will not be saved");
}

void FilePrefs::Load() {
  values_.clear();
  dirty_ = false;
  dropped_ = 0;
  saving_ = true;
  flushFailed_ = false;
  std::string why;
  if (!FollowLinks(path_, target_, why)) {
    target_ = path_;
    StopSaving("cannot follow " + path_ + ": " + why);
    return;
  }
  std::string text;
  int err = 0;
  switch (ReadRegular(target_, text, err)) {
    case ReadResult::Missing:
      RemoveStaleTemporaries();
      return;
    case ReadResult::NotRegular:
      StopSaving(target_ + " is not a regular file");
      return;
    case ReadResult::Failed:
      // Only a missing file may start an empty store: this one may hold progress.
      StopSaving("cannot read " + target_ + ": " + std::strerror(err));
      return;
    case ReadResult::Read:
      break;
  }
  RemoveStaleTemporaries();
  Parse(text);
}

void FilePrefs::Parse(const std::string& text) {
  bool header = false;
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
        header = true;
        continue;
      }
    }
    std::string_view key;
    int value = 0;
    if (complete && ParsePrefsEntry(line, key, value)) {
      auto it = values_.find(key);
      if (it == values_.end()) {
        values_.emplace(std::string(key), value);
      } else {
        it->second = value;
      }
    } else if (!line.empty() || !complete) {
      ++dropped_;
    }
  }
  if (!header || dropped_ > 0) {
    Report(std::string("prefs: ") + (header ? "" : "missing header, ") + "dropped " +
           std::to_string(dropped_) + " unreadable entries from " + target_);
    // Write the repaired file at the next flush.
    dirty_ = true;
  }
}

void FilePrefs::RemoveStaleTemporaries() const {
  const std::string folder = Folder(target_);
  const std::string prefix = std::filesystem::path(target_).filename().string() + ".tmp";
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) {
    return;
  }
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name(entry->d_name);
    if (name.size() <= prefix.size() || name.size() > prefix.size() + 10 ||
        name.compare(0, prefix.size(), prefix) != 0) {
      continue;
    }
    long long pid = 0;
    bool digits = true;
    for (const char ch : name.substr(prefix.size())) {
      digits = digits && ch >= '0' && ch <= '9';
      pid = pid * 10 + (ch - '0');
    }
    if (!digits || pid <= 0 || pid > INT_MAX) {
      continue;
    }
    // Left by a run that has ended (a kill during a write); a live run may be writing its own.
    const bool ended =
        pid == ::getpid() || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
    const std::string full = folder + "/" + std::string(name);
    struct stat st {};
    if (ended && ::lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
      ::unlink(full.c_str());
    }
  }
  ::closedir(dir);
}

bool FilePrefs::WriteFile(std::string* error, std::string* skipped) {
  buffer_.clear();
  buffer_.append(Header());
  buffer_ += '\n';
  skipped->clear();
  for (const auto& [key, value] : values_) {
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
    dirty_ = false;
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
  dirty_ = false;
  // Such keys can never be written: no retry, but the flush failed, said once for each set.
  flushFailed_ = !skipped.empty();
  if (flushFailed_ && skipped != skippedReported_) {
    Report("prefs: cannot store the keys " + skipped + " in " + target_ +
           " (a key is letters, digits and _)");
  }
  skippedReported_ = skipped;
}

std::string FilePrefs::UserDataFolder() {
  namespace fs = std::filesystem;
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
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  return (std::filesystem::path(folder) / "prefs.txt").string();
}

}  // namespace engine
