/*
 * Writes log and error lines under one mutex and opens web addresses by spawning an external
 * program. OpenUrl checks the address first, then either logs it or starts the opener without
 * waiting for it to end. The process ids of started openers stay in children_ until ReapChildren
 * finds them finished, which is tried at each OpenUrl and at destruction.
 */
#include "platform/DesktopApp.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

extern char** environ;

namespace engine {

namespace {

// Lowers only the letters of a, so b has to be given in lower case.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    char ca = a[i];
    if (ca >= 'A' && ca <= 'Z') {
      ca = static_cast<char>(ca - 'A' + 'a');
    }
    if (ca != b[i]) {
      return false;
    }
  }
  return true;
}

constexpr std::size_t kMaxUrlLength = 4096;

}  // namespace

DesktopApp::DesktopApp(std::string logFile, bool verbose)
    : logPath_(std::move(logFile)), verbose_(verbose) {
  if (!logPath_.empty()) {
    // The "e" mode closes the file on exec, so a started opener does not inherit the log.
    file_ = std::fopen(logPath_.c_str(), "ae");
    if (file_ == nullptr) {
      std::fprintf(stderr, "log: cannot open %s: %s\n", logPath_.c_str(), std::strerror(errno));
    }
  }
}

DesktopApp::~DesktopApp() {
  ReapChildren();
  if (file_ != nullptr) {
    std::fclose(file_);
  }
}

void DesktopApp::Log(std::string_view line) {
  const std::lock_guard<std::mutex> lock(logMutex_);
  // A string_view need not end in a zero byte, so the length is passed to "%.*s", which takes it
  // as an int.
  const int n = static_cast<int>(line.size());
  if (verbose_) {
    std::fprintf(stderr, "%.*s\n", n, line.data());
  }
  if (file_ != nullptr) {
    std::fprintf(file_, "%.*s\n", n, line.data());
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

bool DesktopApp::IsWebAddress(std::string_view url) {
  if (url.size() > kMaxUrlLength) {
    return false;
  }
  for (const char ch : url) {
    // Where char is signed, bytes from 0x80 up would be negative and pass for control characters
    // without this cast.
    const auto c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c == 0x7F) {
      return false;
    }
  }
  const std::size_t sep = url.find("://");
  if (sep == std::string_view::npos) {
    return false;
  }
  const std::string_view scheme = url.substr(0, sep);
  if (!EqualsNoCase(scheme, "http") && !EqualsNoCase(scheme, "https")) {
    return false;
  }
  std::string_view authority = url.substr(sep + 3);
  authority = authority.substr(0, authority.find_first_of("/?#"));
  // What stands before the last '@' is user information, not host: "u@h:80" leaves "h:80" here and
  // "h" once the port is cut.
  const std::size_t at = authority.rfind('@');
  std::string_view host = at == std::string_view::npos ? authority : authority.substr(at + 1);
  // A host in brackets is an IPv6 literal, whose own colons must not be taken for the start of a
  // port.
  if (!host.empty() && host[0] != '[') {
    host = host.substr(0, host.find(':'));
  }
  return !host.empty();
}

void DesktopApp::ReapChildren() {
  children_.erase(std::remove_if(children_.begin(), children_.end(),
                                 [](pid_t pid) {
                                   int status = 0;
                                   const pid_t r = ::waitpid(pid, &status, WNOHANG);
                                   // waitpid returns 0 while the opener still runs, which keeps
                                   // its id in the list. ECHILD means there is no such child left
                                   // to wait for, so the id is dropped too.
                                   return r == pid || (r < 0 && errno == ECHILD);
                                 }),
                  children_.end());
}

bool DesktopApp::OpenUrl(std::string_view url) {
  ReapChildren();
  if (!IsWebAddress(url)) {
    Error("open url: refused, not an http or https address");
    return false;
  }
  if (!startsOpener_) {
    Log("open url: " + std::string(url));
    return true;
  }
  const std::string address(url);
  // The opener gets no standard input or output (they may carry a script and its dumps) and
  // default signal handling.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  sigemptyset(&defaults);
  // An ignored signal stays ignored across exec, so SIGPIPE is set back to its default for the
  // opener. The empty mask below does the same for blocked signals, which are inherited as well.
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  std::string program = opener_;
  char* argv[] = {program.data(), const_cast<char*>(address.c_str()), nullptr};
  pid_t pid = 0;
  const int err = posix_spawnp(&pid, program.c_str(), &actions, &attr, argv, environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns the error number itself, so err is used here rather than errno.
  if (err != 0) {
    Error("open url: cannot start " + opener_ + ": " + std::strerror(err));
    return false;
  }
  children_.push_back(pid);
  return true;
}

}  // namespace engine
