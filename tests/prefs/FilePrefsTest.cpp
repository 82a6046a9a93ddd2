/*
 * Checks the file-backed preference store against real files in a temporary folder: what Load
 * accepts, what Flush writes, and when the store refuses to touch a file. The stored text is a
 * header line and then key=value lines in key order. A typical test puts bytes at path_, loads a
 * store, changes values, flushes, and then reads the raw bytes or loads a second store to see what
 * reached the disk. Tests of Settings wrap the store in a headless Runtime, whose frame does the
 * write. Others fork child processes to check killed and competing writers.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/backends/desktop/FilePrefs.h"
#include "platform/core/Runtime.h"
#include "platform/services/App.h"
#include "services/Settings.h"
#include "support/LogApp.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// A headless run over the given store, so Settings reach it.
engine::Runtime::Config StoreConfig(engine::Prefs& prefs, engine::App& app) {
  engine::Runtime::Config config;
  // The config holds bare pointers, so the store and the app must outlive the runtime; the tests
  // declare the runtime after them.
  config.prefs = &prefs;
  config.app = &app;
  return config;
}

class FilePrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTempDir("tessit-prefs");
    ASSERT_FALSE(dir_.empty());
    path_ = (dir_ / "prefs.txt").string();
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // Binary mode keeps line ends as given, and the temporary stream closes at the end of the
  // statement, so a following Load sees the whole content.
  void WriteRaw(const std::string& bytes) const { std::ofstream(path_, std::ios::binary) << bytes; }
  [[nodiscard]] std::string ReadRaw() const {
    std::ifstream in(path_, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  fs::path dir_;
  std::string path_;
  LogApp log_;
};

TEST_F(FilePrefsTest, MissingFileLoadsEmptyWithoutLogLine) {
  engine::FilePrefs prefs(path_, &log_);
  // A missing file is a normal first run, unlike an empty one, which costs a log line in the
  // damaged cases below.
  prefs.Load();
  EXPECT_TRUE(prefs.entries().empty());
  EXPECT_FALSE(prefs.dirty());
  EXPECT_TRUE(log_.lines.empty());
}

TEST_F(FilePrefsTest, FlushWritesHeaderAndEntriesThatReloadUnchanged) {
  engine::FilePrefs prefs(path_, &log_);
  prefs.SetInt("level", 7);
  // The smallest int is built by subtraction because the literal 2147483648 does not fit an int.
  prefs.SetInt("star12", -2147483647 - 1);
  prefs.SetInt("music", 2147483647);
  prefs.Flush();
  EXPECT_FALSE(prefs.dirty());
  // star12 was set before music but comes after it here: lines follow key order, not the order of
  // the calls.
  EXPECT_EQ(ReadRaw(), "tessit-prefs 1\nlevel=7\nmusic=2147483647\nstar12=-2147483648\n");

  engine::FilePrefs again(path_, &log_);
  again.Load();
  EXPECT_EQ(again.entries(), prefs.entries());
  EXPECT_TRUE(log_.lines.empty());
}

TEST_F(FilePrefsTest, FailedWriteKeepsValuesDirtyAndLogsOnce) {
  // A file where the folder should be: no folder can be made there.
  std::ofstream(dir_ / "not-yet") << "in the way";
  const std::string missing = (dir_ / "not-yet" / "prefs.txt").string();
  engine::FilePrefs prefs(missing, &log_);
  prefs.SetInt("level", 3);
  prefs.Flush();
  // The second flush tries again and fails for the same reason, yet adds no line. The values stay
  // dirty so that a later flush can still save them.
  prefs.Flush();
  EXPECT_TRUE(prefs.dirty());
  EXPECT_EQ(prefs.GetInt("level"), 3);
  ASSERT_EQ(log_.lines.size(), 1U);
  EXPECT_NE(log_.lines[0].find("prefs: "), std::string::npos);

  fs::remove(dir_ / "not-yet");
  prefs.Flush();
  EXPECT_FALSE(prefs.dirty());
  engine::FilePrefs again(missing, nullptr);
  again.Load();
  EXPECT_EQ(again.GetInt("level"), 3);
}

struct DamagedCase {
  const char* name;
  std::string bytes;
  std::vector<std::pair<std::string, int>> kept;
};

void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

class DamagedFileTest : public FilePrefsTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedFileTest, KeepsReadableEntriesLogsOneLineAndSettingsDefaultTheRest) {
  const DamagedCase& c = GetParam();
  WriteRaw(c.bytes);
  engine::FilePrefs prefs(path_, &log_);
  prefs.Load();
  std::map<std::string, int, std::less<>> expected(c.kept.begin(), c.kept.end());
  EXPECT_EQ(prefs.entries(), expected);
  ASSERT_EQ(log_.lines.size(), 1U);
  EXPECT_NE(log_.lines[0].find(path_), std::string::npos) << log_.lines[0];

  {
    // In the inner scope the runtime is gone before the file is loaded again. None of the cases
    // keeps "level", so GetLevel supplies its default of 1 and stores it, and the frame writes it.
    engine::Runtime runtime(StoreConfig(prefs, log_));
    EXPECT_EQ(Settings::GetLevel(), 1);
    EXPECT_EQ(Settings::GetTypeMove(), 0);
    runtime.Frame(1.0F / 60);
  }
  // The frame wrote a repaired file: it reloads clean, with the default now stored.
  engine::FilePrefs reloaded(path_, &log_);
  reloaded.Load();
  EXPECT_EQ(log_.lines.size(), 1U);
  EXPECT_EQ(reloaded.droppedEntries(), 0);
  EXPECT_EQ(reloaded.GetInt("level"), 1);
}

// A last line without a line end is dropped even if it reads well: "level=1" might be the start of
// "level=12". Among the bad values, 99999999999 is too large for an int, " 2" has a leading space
// and "level=" has no number, so music alone survives. The s suffix on the garbage bytes keeps the
// embedded NUL, at which a conversion from a plain literal would stop.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedFileTest,
    ::testing::Values(
        DamagedCase{"TruncatedMidLine", "tessit-prefs 1\nmaxlevel=7\nlevel=1", {{"maxlevel", 7}}},
        DamagedCase{"GarbageBytes",
                    "tessit-prefs 1\nsound=0\n\x01\xff\xfe=zz\nmax\0level=3\n"s,
                    {{"sound", 0}}},
        DamagedCase{"BadValues",
                    "tessit-prefs 1\nlevel=abc\nstar3=99999999999\nstar4= 2\nmusic=2\nlevel=\n",
                    {{"music", 2}}},
        DamagedCase{
            "MissingHeader", "maxlevel=4\nlevel=1x\nstar2=3\n", {{"maxlevel", 4}, {"star2", 3}}},
        DamagedCase{"EmptyFile", "", {}}),
    [](const ::testing::TestParamInfo<DamagedCase>& info) { return info.param.name; });

TEST_F(FilePrefsTest, SettingsOnTheFileStoreCreateOnFirstReadAndSurviveReload) {
  {
    engine::FilePrefs prefs(path_, &log_);
    prefs.Load();
    engine::Runtime runtime(StoreConfig(prefs, log_));
    // Reading the level creates its key, reading typemove does not; the HasKey check after the
    // reload confirms that typemove was not written either.
    EXPECT_EQ(Settings::GetLevel(), 1);
    EXPECT_TRUE(Settings::HasKey("level"));
    EXPECT_EQ(Settings::GetTypeMove(), 0);
    EXPECT_FALSE(Settings::HasKey("typemove"));
    EXPECT_EQ(Settings::GetStar(12), 1);
    EXPECT_EQ(prefs.GetInt("star12"), 1);
    // The value comes first, then the level: this stores 3 under "star12", replacing the 1 that
    // the first read created.
    Settings::SetStar(3, 12);
    EXPECT_EQ(Settings::GetStar(12), 3);
    EXPECT_FALSE(Settings::HasKey("star13"));
    Settings::SetSound(0);
    EXPECT_EQ(Settings::GetSound(), 0);
    runtime.Frame(1.0F / 60);
    EXPECT_FALSE(prefs.dirty());
  }
  engine::FilePrefs prefs(path_, &log_);
  prefs.Load();
  engine::Runtime runtime(StoreConfig(prefs, log_));
  EXPECT_EQ(Settings::GetStar(12), 3);
  EXPECT_EQ(Settings::GetSound(), 0);
  EXPECT_EQ(Settings::GetLevel(), 1);
  EXPECT_FALSE(Settings::HasKey("typemove"));
  EXPECT_FALSE(Settings::HasKey("star13"));
  EXPECT_TRUE(log_.lines.empty());
}

// Sets an environment variable (nullptr: unset) for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    const char* old = std::getenv(name);
    had_ = old != nullptr;
    // The old value is copied before setenv runs, as getenv's pointer may not survive the change.
    // had_ tells an unset variable from an empty one, so that either is restored as it was.
    old_ = had_ ? old : "";
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (had_) {
      ::setenv(name_, old_.c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  bool had_ = false;
  std::string old_;
};

std::string PasswdHome() {
  const passwd* pw = ::getpwuid(::getuid());
  return pw != nullptr ? pw->pw_dir : ".";
}

// The desktop keeps progress in $XDG_DATA_HOME/tessit when XDG_DATA_HOME is an absolute path,
// and in ~/.local/share/tessit otherwise; progress stored there is found.
TEST_F(FilePrefsTest, StoredProgressIsFoundInXdgDataHomeWhenAbsoluteElseInLocalShare) {
  const std::string home = (dir_ / "home").string();
  const std::string xdg = (dir_ / "xdg").string();
  const std::string relative = "tessit-relative-data-home";
  struct Case {
    const char* what;
    std::optional<std::string> xdgDataHome;
    std::optional<std::string> home;
    std::string folder;
  };
  // std::nullopt unsets a variable, while "" sets it to an empty value; for XDG_DATA_HOME both
  // lead to the folder under HOME. A trailing slash must not give a double slash in the result.
  const std::vector<Case> cases = {
      {"XDG_DATA_HOME absolute", xdg, home, xdg + "/tessit"},
      {"XDG_DATA_HOME absolute with a trailing slash", xdg + "/", home, xdg + "/tessit"},
      {"XDG_DATA_HOME absolute, no HOME", xdg, std::nullopt, xdg + "/tessit"},
      {"no XDG_DATA_HOME", std::nullopt, home, home + "/.local/share/tessit"},
      {"XDG_DATA_HOME relative", relative, home, home + "/.local/share/tessit"},
      {"XDG_DATA_HOME empty", "", home, home + "/.local/share/tessit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ScopedEnv xdgEnv("XDG_DATA_HOME", c.xdgDataHome ? c.xdgDataHome->c_str() : nullptr);
    const ScopedEnv homeEnv("HOME", c.home ? c.home->c_str() : nullptr);
    fs::create_directories(c.folder);
    std::ofstream(c.folder + "/prefs.txt") << "tessit-prefs 1\nlevel=37\n";

    const std::string folder = engine::FilePrefs::UserDataFolder();
    EXPECT_EQ(folder, c.folder);
    engine::FilePrefs prefs(engine::FilePrefs::PathIn(folder), &log_);
    prefs.Load();
    EXPECT_EQ(prefs.GetInt("level"), 37);
    // Both trees go after each case, so the next one starts with no stored file from this one.
    fs::remove_all(dir_ / "xdg");
    fs::remove_all(dir_ / "home");
  }
  // A relative value is ignored, so no folder of that name may appear in the working directory.
  EXPECT_FALSE(fs::exists(relative));
  EXPECT_TRUE(log_.lines.empty());
}

TEST_F(FilePrefsTest, WithoutXdgDataHomeAnEmptyOrMissingHomeFallsBackOnThePasswdEntry) {
  const ScopedEnv xdgEnv("XDG_DATA_HOME", nullptr);
  // The cast gives both list elements the type const char*; with a bare nullptr and "" the element
  // type could not be deduced.
  for (const char* home : {static_cast<const char*>(nullptr), ""}) {
    SCOPED_TRACE(home == nullptr ? "no HOME" : "empty HOME");
    const ScopedEnv homeEnv("HOME", home);
    // Only the folder's name: the passwd entry's home is the real one.
    EXPECT_EQ(engine::FilePrefs::UserDataFolder(), PasswdHome() + "/.local/share/tessit");
  }
}

TEST_F(FilePrefsTest, ThePreferenceFileIsCreatedWithItsFolder) {
  const fs::path folder = dir_ / "a" / "b";
  // PathIn makes the missing folders a and a/b before it returns the path.
  EXPECT_EQ(engine::FilePrefs::PathIn(folder.string()), (folder / "prefs.txt").string());
  EXPECT_TRUE(fs::is_directory(folder));
}

// A child keeps writing and flushing; it is killed at random moments. Every write it reported
// complete must be on disk, and the file must never be torn.
TEST_F(FilePrefsTest, KilledWriterNeverLosesCompletedWritesNorTearsTheFile) {
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> pause(0, 40000);  // microseconds
  int reported = 0;
  for (int round = 0; round < 8; ++round) {
    // The child sends its counter down this pipe once Flush has returned, so the largest number
    // read is a lower bound for what the file must hold.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      engine::FilePrefs prefs(path_, nullptr);
      prefs.Load();
      // Each round goes on from the stored level, so the file keeps growing over the eight rounds,
      // and there is one key per number for the check to find.
      for (int i = prefs.GetInt("level", 0) + 1;; ++i) {
        prefs.SetInt("k" + std::to_string(i), i);
        prefs.SetInt("level", i);
        prefs.Flush();
        // A failed write ends the child with _exit, which runs no destructors and no TearDown that
        // would remove the parent's folder.
        if (::write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) {
          ::_exit(1);
        }
      }
    }
    ::close(fds[1]);
    int value = 0;
    // Wait until the child is writing, then kill it at a random moment.
    ASSERT_EQ(::read(fds[0], &value, sizeof value), static_cast<ssize_t>(sizeof value));
    std::this_thread::sleep_for(std::chrono::microseconds(pause(rng)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    reported = std::max(reported, value);
    // Reports sent before the kill are still in the pipe. The loop stops at end of file, which
    // comes because the child is dead and the parent has closed its own write end.
    while (::read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) {
      reported = std::max(reported, value);
    }
    ::close(fds[0]);

    engine::FilePrefs prefs(path_, &log_);
    prefs.Load();
    ASSERT_TRUE(log_.lines.empty()) << "round " << round << ": " << log_.lines[0];
    const int level = prefs.GetInt("level", 0);
    // The file may be ahead: if the child dies between Flush and write, it can hold 18 while 17
    // was reported. It may not be behind.
    ASSERT_GE(level, reported) << "round " << round;
    for (int i = 1; i <= level; ++i) {
      ASSERT_EQ(prefs.GetInt("k" + std::to_string(i), -1), i) << "round " << round;
    }
    // For level 18, the keys k1 to k18 plus "level" make 19 entries, so no stray key slipped in.
    ASSERT_EQ(prefs.entries().size(), static_cast<std::size_t>(level) + 1);
  }
}

TEST_F(FilePrefsTest, CrlfLineEndsAreReadAsLineEnds) {
  // Were the carriage return left on the value, it would not be a plain number and the entry would
  // be dropped with a log line.
  WriteRaw("tessit-prefs 1\r\nlevel=4\r\nstar3=2\r\n");
  engine::FilePrefs prefs(path_, &log_);
  prefs.Load();
  EXPECT_EQ(prefs.entries(), (std::map<std::string, int, std::less<>>{{"level", 4}, {"star3", 2}}));
  EXPECT_FALSE(prefs.dirty());
  EXPECT_TRUE(log_.lines.empty()) << log_.lines[0];
}

TEST_F(FilePrefsTest, KeysTheFileCannotHoldMakeTheFlushFailOnceAndTheRestIsWritten) {
  engine::FilePrefs prefs(path_, &log_);
  prefs.Load();
  prefs.SetInt("level", 2);
  prefs.SetInt("bad key", 5);
  prefs.Flush();
  EXPECT_TRUE(prefs.flushFailed());
  // Unlike after a failed write, the store is not dirty: the writable part is saved, and
  // flushFailed alone still reports the loss.
  EXPECT_FALSE(prefs.dirty());
  EXPECT_EQ(ReadRaw(), "tessit-prefs 1\nlevel=2\n");
  ASSERT_EQ(log_.lines.size(), 1U);
  EXPECT_NE(log_.lines[0].find("'bad key'"), std::string::npos) << log_.lines[0];
  // The same key again: no new line, still a failure.
  prefs.SetInt("level", 3);
  prefs.Flush();
  EXPECT_TRUE(prefs.flushFailed());
  EXPECT_EQ(log_.lines.size(), 1U);
  EXPECT_EQ(ReadRaw(), "tessit-prefs 1\nlevel=3\n");
}

TEST_F(FilePrefsTest, ExistingFileThatCannotBeReadIsNeverWrittenOver) {
  struct Case {
    std::string path;
    bool denied;  // made unreadable with chmod, which does not hold for root
  };
  WriteRaw("tessit-prefs 1\nmaxlevel=40\n");
  // Reading /proc/self/mem from its start fails with an I/O error.
  std::vector<Case> cases = {{"/proc/self/mem", false}};
  if (::geteuid() != 0) {
    fs::permissions(path_, fs::perms::none);
    cases.push_back({path_, true});
  }
  for (const Case& c : cases) {
    log_.lines.clear();
    engine::FilePrefs prefs(c.path, &log_);
    prefs.Load();
    EXPECT_FALSE(prefs.saving()) << c.path;
    EXPECT_TRUE(prefs.entries().empty()) << c.path;
    {
      engine::Runtime runtime(StoreConfig(prefs, log_));
      // The default of 1 lives in memory while the file at path_ holds 40; a write now would
      // destroy that progress, so both the frame and the flush must refuse.
      EXPECT_EQ(Settings::GetMaxLevel(), 1);
      runtime.Frame(1.0F / 60);
      prefs.Flush();
    }
    EXPECT_TRUE(prefs.flushFailed());
    ASSERT_EQ(log_.lines.size(), 1U) << c.path << ": " << log_.lines.back();
    EXPECT_NE(log_.lines[0].find("cannot read " + c.path), std::string::npos) << log_.lines[0];
    if (c.denied) {
      fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write);
      EXPECT_EQ(ReadRaw(), "tessit-prefs 1\nmaxlevel=40\n");
    }
  }
}

// Loads on a thread; a Load still blocked after a few seconds (a FIFO opened for reading
// waits for a writer) is released by opening the FIFO for writing, and fails the test.
void LoadWithoutBlocking(engine::FilePrefs& prefs, const std::string& fifo) {
  std::atomic<bool> done{false};
  std::thread loader([&] {
    prefs.Load();
    done = true;
  });
  for (int i = 0; i < 300 && !done; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!done) {
    ADD_FAILURE() << "Load blocked on " << fifo;
    // O_NONBLOCK keeps this open from waiting in turn: with no reader on the FIFO it fails at
    // once.
    const int w = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (w >= 0) {
      ::close(w);
    }
  }
  // The thread uses locals by reference, so it has to be joined before they go; destroying a
  // joinable std::thread would end the program.
  loader.join();
}

TEST_F(FilePrefsTest, ADeviceAFifoOrAFolderIsRefusedAndLeftAsItWas) {
  const fs::path device = dir_ / "device";  // a link to a device: the device must stay
  fs::create_symlink("/dev/null", device);
  const fs::path fifo = dir_ / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path folder = dir_ / "folder";
  fs::create_directory(folder);
  for (const fs::path& path : {device, fifo, folder}) {
    log_.lines.clear();
    // symlink_status looks at the path itself, so for the first case it notices a link that was
    // replaced by a plain file.
    const fs::file_type before = fs::symlink_status(path).type();
    engine::FilePrefs prefs(path.string(), &log_);
    LoadWithoutBlocking(prefs, fifo.string());
    EXPECT_FALSE(prefs.saving()) << path;
    prefs.SetInt("level", 9);
    prefs.Flush();
    EXPECT_EQ(prefs.GetInt("level"), 9) << path;
    EXPECT_TRUE(prefs.flushFailed()) << path;
    ASSERT_EQ(log_.lines.size(), 1U) << path;
    EXPECT_NE(log_.lines[0].find("is not a regular file"), std::string::npos) << log_.lines[0];
    EXPECT_EQ(fs::symlink_status(path).type(), before) << path;
  }
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  // Nothing else was made in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 3);
}

TEST_F(FilePrefsTest, SymbolicLinkIsFollowedAndItsTargetWrittenInPlace) {
  fs::create_directory(dir_ / "real");
  const fs::path target = dir_ / "real" / "store.txt";
  // A relative link, and a link to a file that does not exist yet.
  for (const bool exists : {false, true}) {
    fs::remove(path_);
    // A relative link is resolved from the folder that holds it, not from the working directory,
    // hence the target under dir_ below.
    fs::create_symlink(fs::path("real") / "store.txt", path_);
    if (exists) {
      std::ofstream(target, std::ios::binary) << "tessit-prefs 1\nlevel=5\n";
    }
    engine::FilePrefs prefs(path_, &log_);
    prefs.Load();
    EXPECT_EQ(prefs.target(), (dir_ / "real" / "store.txt").string());
    EXPECT_EQ(prefs.GetInt("level", 0), exists ? 5 : 0);
    prefs.SetInt("maxlevel", 6);
    prefs.Flush();
    EXPECT_FALSE(prefs.flushFailed());
    // Renaming a new file over path_ would have replaced the link; the link must remain and its
    // target receive the text.
    EXPECT_TRUE(fs::is_symlink(path_));
    std::ifstream in(target, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(),
              exists ? "tessit-prefs 1\nlevel=5\nmaxlevel=6\n" : "tessit-prefs 1\nmaxlevel=6\n");
    fs::remove(target);
  }
  EXPECT_TRUE(log_.lines.empty()) << log_.lines[0];
}

TEST_F(FilePrefsTest, TemporaryFilesOfEndedRunsAreRemovedAtLoad) {
  // The pid of a process that has ended and been reaped.
  const pid_t ended = ::fork();
  ASSERT_GE(ended, 0);
  if (ended == 0) {
    ::_exit(0);
  }
  ::waitpid(ended, nullptr, 0);
  // The suffix is a pid. The file of a dead process is removed; that of a living process, here the
  // parent, may still be in use and stays, and so does one whose suffix is no number.
  const std::string stale = path_ + ".tmp" + std::to_string(ended);
  const std::string live = path_ + ".tmp" + std::to_string(::getppid());
  const std::string other = path_ + ".tmpnotes";
  for (const std::string& file : {stale, live, other}) {
    std::ofstream(file) << "tessit-prefs 1\nlevel=";
  }
  WriteRaw("tessit-prefs 1\nlevel=2\n");
  engine::FilePrefs prefs(path_, &log_);
  prefs.Load();
  EXPECT_EQ(prefs.GetInt("level"), 2);
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(live));
  EXPECT_TRUE(fs::exists(other));
}

}  // namespace

namespace {

using Entries = std::map<std::string, int, std::less<>>;

// Two games on one file: progress only moves forward, the switches and the current level are
// the last writer's, and each game takes in the other's progress when it writes.
TEST_F(FilePrefsTest, TwoGamesOnOneFileMergeTheirSaves) {
  WriteRaw("tessit-prefs 1\nlevel=5\nmaxlevel=5\nsound=1\nstar1=2\n");
  engine::FilePrefs a(path_, &log_);
  engine::FilePrefs b(path_, &log_);
  b.Load();
  a.Load();
  // A wins level 5.
  a.SetInt("maxlevel", 6);
  a.SetInt("star5", 3);
  a.Flush();
  // B, which never saw that, wins level 1 and turns the sound off.
  b.SetInt("level", 1);
  b.SetInt("star1", 3);
  b.SetInt("sound", 0);
  // B still holds maxlevel 5 from its load, but the file has 6, and the larger one wins. B's star1
  // of 3 beats the stored 2. Level and sound are taken from B, although the level goes down from 5
  // to 1.
  b.Flush();
  EXPECT_EQ(ReadRaw(), "tessit-prefs 1\nlevel=1\nmaxlevel=6\nsound=0\nstar1=3\nstar5=3\n");
  EXPECT_EQ(b.GetInt("maxlevel"), 6);
  EXPECT_EQ(b.GetInt("star5"), 3);
  // A plays level 2 with a worse result: its level is written, the better star stays, and
  // the sound it never touched keeps B's switch.
  a.SetInt("level", 2);
  a.SetInt("star1", 1);
  // star1 is 1 in A and 3 in the file, so 3 stays and is taken back into A.
  a.Flush();
  EXPECT_EQ(ReadRaw(), "tessit-prefs 1\nlevel=2\nmaxlevel=6\nsound=0\nstar1=3\nstar5=3\n");
  EXPECT_EQ(a.GetInt("star1"), 3);
  EXPECT_EQ(a.GetInt("sound"), 1);  // what A plays with until it sets it
  EXPECT_TRUE(log_.lines.empty()) << log_.lines[0];
}

// Two processes writing at once, each its own stars and a rising "maxlevel": every write goes
// through the lock, so the file ends with all of both.
TEST_F(FilePrefsTest, TwoProcessesWritingAtOnceLoseNothing) {
  constexpr int kWrites = 200;
  std::vector<pid_t> children;
  for (int child = 0; child < 2; ++child) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      engine::FilePrefs prefs(path_, nullptr);
      prefs.Load();
      for (int i = 1; i <= kWrites; ++i) {
        // The offset of 1000 keeps the children's star keys apart: star1 to star200 and star1001
        // to star1200. maxlevel runs to 200 in one child and from 201 to 400 in the other, so the
        // end value is 400 whichever writes last.
        prefs.SetInt("star" + std::to_string(child * 1000 + i), 1 + i % 3);
        prefs.SetInt("maxlevel", child * kWrites + i);
        prefs.Flush();
        if (prefs.flushFailed()) {
          ::_exit(1);
        }
      }
      ::_exit(0);
    }
    children.push_back(pid);
  }
  for (const pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  engine::FilePrefs stored(path_, &log_);
  stored.Load();
  EXPECT_EQ(stored.GetInt("maxlevel"), 2 * kWrites);
  for (int child = 0; child < 2; ++child) {
    for (int i = 1; i <= kWrites; ++i) {
      ASSERT_EQ(stored.GetInt("star" + std::to_string(child * 1000 + i)), 1 + i % 3)
          << child << " " << i;
    }
  }
  EXPECT_EQ(stored.entries().size(), 2U * kWrites + 1U);
  EXPECT_TRUE(log_.lines.empty()) << log_.lines[0];
}

struct ForeignCase {
  const char* name;
  std::string bytes;
  std::string said;  // in the one log line
  bool readOnly = false;
  Entries kept;  // the values played with
};

void PrintTo(const ForeignCase& c, std::ostream* os) { *os << c.name; }

class ForeignFileTest : public FilePrefsTest, public ::testing::WithParamInterface<ForeignCase> {};

// A file that is not the store's is read (or not) but never written: the game plays on and
// says so once.
TEST_P(ForeignFileTest, IsLeftByteIdentical) {
  const ForeignCase& c = GetParam();
  WriteRaw(c.bytes);
  if (c.readOnly) {
    fs::permissions(path_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  }
  {
    engine::FilePrefs prefs(path_, &log_);
    prefs.Load();
    EXPECT_FALSE(prefs.saving());
    EXPECT_EQ(prefs.entries(), c.kept);
    engine::Runtime runtime(StoreConfig(prefs, log_));
    Settings::SetMaxLevel(9);
    runtime.Frame(1.0F / 60);
    prefs.Flush();
    EXPECT_TRUE(prefs.flushFailed());
  }
  // Compared after the store and the runtime are destroyed, so a write on destruction would show
  // too.
  EXPECT_EQ(ReadRaw(), c.bytes);
  ASSERT_EQ(log_.lines.size(), 1U);
  EXPECT_NE(log_.lines[0].find(path_ + " " + c.said), std::string::npos) << log_.lines[0];
  // Nothing was made beside it: no lock, no temporary file.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

// The start of a picture file: signature, header chunk, the start of its data.
const std::string kPngBytes =
    "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x04\0\0\0\x04\x08\x06\0\0\0\xa9\xf1\x9e~"
    "\0\0\0\x15IDATx\x9c\x63\x60\xf8\xcf\xc0\xf0\x9f\x81\x81\xe1?\n"s;

// An assignment such as HISTSIZE=1000 has the shape of an entry, yet no value is kept from that
// shell file. The large file starts with a valid header and entry, but those 23 bytes plus 1048576
// make 1048599, over the limit, so nothing is kept from it. The read-only file is a proper store:
// its value is played with, and just the saving is off.
INSTANTIATE_TEST_SUITE_P(
    Cases, ForeignFileTest,
    ::testing::Values(
        ForeignCase{"ShellProfile",
                    "# ~/.profile\nexport PATH=\"$HOME/bin:$PATH\"\nalias ll='ls -l'\n"
                    "if [ -n \"$BASH\" ]; then . ~/.bashrc; fi\n",
                    "is not a preference file",
                    false,
                    {}},
        ForeignCase{"ShellProfileWithAnAssignment",
                    "# ~/.bashrc\nHISTSIZE=1000\nHISTCONTROL=ignoreboth\nshopt -s histappend\n"
                    "alias ll='ls -l'\n",
                    "is not a preference file",
                    false,
                    {}},
        ForeignCase{"Picture", kPngBytes, "is not a preference file", false, {}},
        ForeignCase{"LargerThanOneMiB",
                    "tessit-prefs 1\nlevel=3\n" + std::string(std::size_t{1} << 20U, '#'),
                    "is larger than 1 MiB",
                    false,
                    {}},
        ForeignCase{
            "ReadOnly", "tessit-prefs 1\nmaxlevel=40\n", "is read-only", true, {{"maxlevel", 40}}}),
    [](const ::testing::TestParamInfo<ForeignCase>& info) { return info.param.name; });

// The folder removed while the game runs is made again by the next write, with every value.
TEST_F(FilePrefsTest, ARemovedFolderIsMadeAgainByTheNextWrite) {
  const fs::path folder = dir_ / "data";
  const std::string path = engine::FilePrefs::PathIn(folder.string());
  engine::FilePrefs prefs(path, &log_);
  prefs.Load();
  prefs.SetInt("maxlevel", 3);
  prefs.Flush();
  // The next flush finds neither folder nor file. maxlevel is not set again, so it must come from
  // the values the store holds in memory.
  fs::remove_all(folder);
  prefs.SetInt("star3", 2);
  prefs.Flush();
  EXPECT_FALSE(prefs.flushFailed());
  engine::FilePrefs stored(path, &log_);
  stored.Load();
  EXPECT_EQ(stored.entries(), (Entries{{"maxlevel", 3}, {"star3", 2}}));
  // The folder made again is for its owner alone, which is mode 0700.
  EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_TRUE(log_.lines.empty()) << log_.lines[0];
}

}  // namespace
