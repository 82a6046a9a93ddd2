/*
 * Reads the preference file into the in-memory values and writes them back as a whole. Load parses
 * line by line and marks the store dirty when the file needs repair; Flush does nothing unless the
 * store is dirty, and otherwise has WriteFile build the text and swap it in through a temporary
 * file. The dirty mark is cleared only after a successful write, so a failed one is tried again by
 * the next Flush.
 */
#include "platform/FilePrefs.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "platform/App.h"
#include "platform/RuntimeConfig.h"

namespace engine {

namespace {

// The first line: the data folder's name, then the format's version.
std::string Header() { return runtimeConfig().dataFolder + "-prefs 1"; }

bool ValidKey(std::string_view key) {
  if (key.empty()) {
    return false;
  }
  for (const char ch : key) {
    const bool ok = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') ||
                    (ch >= '0' && ch <= '9') || ch == '_';
    if (!ok) {
      return false;
    }
  }
  return true;
}

// Accepts an optional minus and 1 to 11 digits, a length that cannot overflow long long. The range
// check then does the exact work: "-2147483648" passes, "2147483648" does not. out is left alone
// on failure.
bool ParseInt32(std::string_view text, int& out) {
  std::size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) {
    i = 1;
  }
  if (i == text.size() || text.size() - i > 11) {
    return false;
  }
  long long v = 0;
  for (; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch < '0' || ch > '9') {
      return false;
    }
    v = v * 10 + (ch - '0');
  }
  if (negative) {
    v = -v;
  }
  if (v < INT_MIN || v > INT_MAX) {
    return false;
  }
  out = static_cast<int>(v);
  return true;
}

// One "key=value" line without its '\n'.
bool ParseEntry(std::string_view line, std::string_view& key, int& value) {
  const std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) {
    return false;
  }
  key = line.substr(0, eq);
  // Only the first '=' splits the line, so "a=1=2" fails because "1=2" is not a number.
  return ValidKey(key) && ParseInt32(line.substr(eq + 1), value);
}

// Appends the file to out; err is set only when the result is false.
bool ReadWhole(const std::string& path, std::string& out, int& err) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    err = errno;
    return false;
  }
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      // A signal arriving during the read is no failure, so the read is simply repeated.
      if (errno == EINTR) {
        continue;
      }
      err = errno;
      ::close(fd);
      return false;
    }
    if (n == 0) {
      break;
    }
    out.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return true;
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
    // write may take fewer bytes than asked, so the next round goes on from what was accepted.
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::string Folder(const std::string& path) {
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  // A bare file name such as "prefs.txt" has no parent path and lies in the current folder.
  return parent.empty() ? std::string(".") : parent.string();
}

}  // namespace

FilePrefs::FilePrefs(std::string path, App* log) : path_(std::move(path)), log_(log) {}

void FilePrefs::Report(const std::string& line) const {
  if (log_ != nullptr) {
    log_->Log(line);
  }
}

void FilePrefs::Load() {
  values_.clear();
  dirty_ = false;
  dropped_ = 0;
  std::string text;
  int err = 0;
  if (!ReadWhole(path_, text, err)) {
    // A file that does not exist yet is the normal first start and is not reported.
    if (err != ENOENT) {
      Report("prefs: cannot read " + path_ + ": " + std::strerror(err));
    }
    return;
  }
  bool header = false;
  std::size_t pos = 0;
  bool first = true;
  while (pos < text.size()) {
    const std::size_t nl = text.find('\n', pos);
    // Every line written ends with '\n': a last line without one was cut short.
    const bool complete = nl != std::string::npos;
    const std::string_view line(text.data() + pos, (complete ? nl : text.size()) - pos);
    pos = complete ? nl + 1 : text.size();
    if (first) {
      first = false;
      // Only the first line can be the header. When it does not match, it is still tried as an
      // entry below, so a file that begins with "level=4" keeps that value.
      if (complete && line == Header()) {
        header = true;
        continue;
      }
    }
    std::string_view key;
    int value = 0;
    // A cut line may still parse, but to a wrong number: "level=12" could be the start of
    // "level=123". It is therefore dropped and counted.
    if (complete && ParseEntry(line, key, value)) {
      auto it = values_.find(key);
      if (it == values_.end()) {
        values_.emplace(std::string(key), value);
      } else {
        // When a key occurs twice, the later line wins.
        it->second = value;
      }
    } else if (!line.empty() || !complete) {
      ++dropped_;
    }
  }
  if (!header || dropped_ > 0) {
    Report(std::string("prefs: ") + (header ? "" : "missing header, ") + "dropped " +
           std::to_string(dropped_) + " unreadable entries from " + path_);
    // Write the repaired file at the next flush.
    dirty_ = true;
  }
}

bool FilePrefs::WriteFile(std::string* error) {
  buffer_.clear();
  buffer_.append(Header());
  buffer_ += '\n';
  for (const auto& [key, value] : values_) {
    // Keys the format cannot hold are not persisted.
    if (!ValidKey(key)) {
      continue;
    }
    buffer_ += key;
    buffer_ += '=';
    buffer_ += std::to_string(value);
    buffer_ += '\n';
  }
  // The temporary file sits beside the target because rename cannot cross file systems. The
  // process id keeps two running programs from writing to the same one.
  const std::string tmp = path_ + ".tmp" + std::to_string(::getpid());
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    *error = "cannot create " + tmp + ": " + std::strerror(errno);
    return false;
  }
  // The data has to reach the disk before the rename, or a power cut could leave the new name on
  // an incomplete file.
  const bool written = WriteAll(fd, buffer_) && ::fsync(fd) == 0;
  // Saved at once, since close may overwrite errno.
  const int writeErr = errno;
  // close can itself report a failed write, so it counts as a failure even when everything before
  // it succeeded.
  if (::close(fd) != 0 || !written) {
    *error = "cannot write " + tmp + ": " + std::strerror(written ? errno : writeErr);
    ::unlink(tmp.c_str());
    return false;
  }
  if (::rename(tmp.c_str(), path_.c_str()) != 0) {
    *error = "cannot replace " + path_ + ": " + std::strerror(errno);
    ::unlink(tmp.c_str());
    return false;
  }
  // Make the rename itself durable.
  const int dir = ::open(Folder(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // By now the new file is in place, so failing to open the folder does not make the write fail.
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
  std::string error;
  if (!WriteFile(&error)) {
    // One line per run of failures; the values stay dirty and the next flush retries.
    if (!failing_) {
      Report("prefs: " + error);
      failing_ = true;
    }
    return;
  }
  failing_ = false;
  dirty_ = false;
}

std::string FilePrefs::DefaultPath() {
  namespace fs = std::filesystem;
  fs::path base;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // The XDG rules allow only absolute paths here; a relative one is ignored and the home folder is
  // used.
  if (xdg != nullptr && xdg[0] == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') {
      // Without HOME, the user database supplies the home folder, and failing that the current
      // folder serves.
      const passwd* pw = ::getpwuid(::getuid());
      home = pw != nullptr ? pw->pw_dir : nullptr;
    }
    base = fs::path(home != nullptr ? home : ".") / ".local" / "share";
  }
  const fs::path folder = base / runtimeConfig().dataFolder;
  std::error_code ec;
  // The error_code overload reports a failure without throwing. If the folder is still missing,
  // the next write fails and is logged by Flush.
  fs::create_directories(folder, ec);
  return (folder / "prefs.txt").string();
}

}  // namespace engine
