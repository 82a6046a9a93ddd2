// Runs of the real program binary.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/Script.h"
#include "platform/backends/desktop/FilePrefs.h"
#include "platform/core/Json.h"
#include "platform/services/Resources.h"

namespace fs = std::filesystem;

namespace {

// Starts the built program as a child process and judges it from outside, by exit status, standard
// output, stderr, log, screenshot and preference files. Child owns the process and its pipes, and
// the fixture's Run wraps it for runs that need no dialogue: start, send the input, wait, then
// read stderr back from its file. Tests that react to answers drive Child directly, with Send and
// ReadLine in turn and Wait last. The derived fixtures prepare the surroundings first, since the
// child inherits the environment and reads its files from the test's own folder.
constexpr const char* kBinary = TESSIT_BINARY_DIR "/tessit";
// Each ReadLine and each Wait starts its own count of this limit, so a test with several steps can
// take longer than 60 seconds in total.
constexpr int kTimeoutSeconds = 60;

constexpr std::size_t LineReaderLimit() { return LineReader::kMaxLine; }

struct RunResult {
  // Stays -1 unless Wait saw the program end, so a run that hangs differs from each real exit
  // status.
  int status = -1;
  std::string out;
  std::string err;
};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A started program with pipes on its standard input and output; stderr goes to a file.
class Child {
 public:
  Child(const std::vector<std::string>& args, const fs::path& errFile) {
    // If either pipe cannot be made, the constructor returns with pid_ still -1 and no program is
    // started.
    int in[2];
    int out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) {
      return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      // O_TRUNC empties the file at each start, so when a test runs the program twice, the second
      // result does not hold messages of the first.
      const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(err, 2);
      ::close(in[0]);
      ::close(in[1]);
      ::close(out[0]);
      ::close(out[1]);
      // execv wants an array of char pointers closed by a null pointer, with the program's path
      // first by convention. The pointers into args stay valid because the forked process has its
      // own copy of them. If execv fails, _exit(127) ends the child without running the exit
      // handlers copied from the test process, and Wait reports 127.
      std::vector<char*> argv;
      argv.push_back(const_cast<char*>(kBinary));
      for (const auto& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
      }
      argv.push_back(nullptr);
      ::execv(kBinary, argv.data());
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    // The parent keeps only its own two ends. Had it kept the write end of the output pipe as
    // well, reads from out_ would not reach end of file after the program's exit.
    in_ = in[1];
    out_ = out[0];
  }
  ~Child() {
    CloseInput();
    if (out_ >= 0) {
      ::close(out_);
    }
    // The kill is for a program that Wait has not reaped, for instance after a timeout or when a
    // failed ASSERT left the test early. Once status_ is set the process is gone, and its number
    // may already belong to another one.
    if (pid_ > 0 && status_ < 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  // A copy would close the same descriptors twice and wait for the same process twice.
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  void Send(const std::string& text) const {
    // The write blocks while the pipe is full. With SIGPIPE ignored by the fixture, writing to a
    // program that has gone gives -1 and a test failure instead of ending the test process. ASSERT
    // leaves only Send, so the calling test carries on.
    ASSERT_EQ(::write(in_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  void Terminate() const { ::kill(pid_, SIGTERM); }
  void CloseInput() {
    // The descriptor is set to -1 after closing, so Wait and the destructor can both call this
    // without closing a number that has since been given to another file.
    if (in_ >= 0) {
      ::close(in_);
      in_ = -1;
    }
  }
  // One line of standard output; empty on timeout or end of output.
  std::string ReadLine() {
    // The deadline covers the whole line, while poll waits at most 100 ms at a time so that the
    // deadline is looked at again even when nothing arrives.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kTimeoutSeconds);
    for (;;) {
      // A read may bring half a line or several lines. The first complete one is cut off and the
      // remainder stays in buffer_ for the next ReadLine or for Wait: "a\nb\nc" gives "a", then
      // "b", and leaves "c".
      const std::size_t nl = buffer_.find('\n');
      if (nl != std::string::npos) {
        std::string line = buffer_.substr(0, nl);
        buffer_.erase(0, nl + 1);
        return line;
      }
      pollfd p{out_, POLLIN, 0};
      if (std::chrono::steady_clock::now() > deadline || ::poll(&p, 1, 100) < 0) {
        return {};
      }
      // At end of output the pipe may report POLLHUP without POLLIN. Reading in that case too
      // returns 0 and ends the call, instead of looping until the deadline.
      if ((p.revents & (POLLIN | POLLHUP)) != 0) {
        char buf[4096];
        const ssize_t n = ::read(out_, buf, sizeof buf);
        if (n <= 0) {
          return {};
        }
        buffer_.append(buf, static_cast<std::size_t>(n));
      }
    }
  }
  // All the remaining output, then the exit status (-1 on timeout).
  int Wait(std::string* rest = nullptr) {
    // End of file on standard input tells a program that follows a script from "-" that no more
    // commands will come.
    CloseInput();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kTimeoutSeconds);
    for (;;) {
      pollfd p{out_, POLLIN, 0};
      ::poll(&p, 1, 50);
      if ((p.revents & (POLLIN | POLLHUP)) != 0) {
        char buf[4096];
        const ssize_t n = ::read(out_, buf, sizeof buf);
        // Output is drained before the exit is checked. A program that writes more than the pipe
        // holds would otherwise block in its write and not reach its exit.
        if (n > 0) {
          buffer_.append(buf, static_cast<std::size_t>(n));
          continue;
        }
      }
      int status = 0;
      // WNOHANG makes waitpid return 0 while the program still runs, so the loop can go on reading
      // and watch the deadline.
      const pid_t r = ::waitpid(pid_, &status, WNOHANG);
      if (r == pid_) {
        // A normal exit gives its own code. An end by signal gives 128 plus the signal number, as
        // shells do: SIGABRT, 6, shows as 134 and SIGTERM, 15, as 143, so a crash cannot pass for
        // the expected 0, 1 or 2.
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        break;
      }
      if (std::chrono::steady_clock::now() > deadline) {
        // status_ is left at -1 here, which makes the destructor kill the program that did not
        // finish.
        return -1;
      }
    }
    // Whatever was written just before the exit.
    char buf[4096];
    ssize_t n = 0;
    while ((n = ::read(out_, buf, sizeof buf)) > 0) {
      buffer_.append(buf, static_cast<std::size_t>(n));
    }
    // This holds only what ReadLine has not handed out yet, so after a dialogue an empty rest
    // means that nothing further was printed.
    if (rest != nullptr) {
      *rest = buffer_;
    }
    return status_;
  }

 private:
  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  // -1 until Wait has reaped the process; the destructor relies on that to decide whether there is
  // still something to kill.
  int status_ = -1;
  std::string buffer_;
};

// Gives each test a fresh folder and the helpers that place preferences, scripts and stderr in it.
// The folder goes away with the test, so tests do not see each other's files.
class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A program that exits before reading all its input must not kill the test.
    ::signal(SIGPIPE, SIG_IGN);
    // mkdtemp replaces the six X characters inside the string itself, so it needs a writable
    // string, and the result is the name of a folder that did not exist before.
    std::string pattern = (fs::temp_directory_path() / "tessit-run-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    // The error_code form keeps a failed removal from throwing out of the teardown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // Runs the program to its end with `input` on standard input.
  RunResult Run(std::vector<std::string> args, const std::string& input = "") const {
    Child child(args, dir_ / "stderr.txt");
    // With no input, Wait closes standard input straight away and the program finds it at end of
    // file.
    if (!input.empty()) {
      child.Send(input);
    }
    RunResult r;
    r.status = child.Wait(&r.out);
    // Read only after Wait, when the program has ended and its last messages are in the file.
    r.err = ReadFile(dir_ / "stderr.txt");
    return r;
  }
  // Only names the path. A test's first run finds no file there, and a second run in the same test
  // finds whatever the first one stored, unless the test removes it.
  [[nodiscard]] std::string Prefs() const { return (dir_ / "prefs.txt").string(); }
  [[nodiscard]] std::string Script(const std::string& text) const {
    const fs::path path = dir_ / "script.txt";
    // The temporary stream is closed at the end of this statement, so the text is complete on disk
    // before the program starts. Each call overwrites the same script.txt, so a test can hold only
    // one script at a time.
    std::ofstream(path) << text;
    return path.string();
  }

  fs::path dir_;
};

TEST_F(ProgramTest, HelpPrintsTheUsageAndExitsZero) {
  const RunResult r = Run({"--help"});
  EXPECT_EQ(r.status, 0);
  // rfind with position 0 can match only at the very start, which makes it a "starts with" test;
  // the other tests use it the same way.
  EXPECT_EQ(r.out.rfind("usage: tessit", 0), 0U) << r.out;
}

TEST_F(ProgramTest, BadOptionExitsTwoWithAOneLineReasonAndTheUsage) {
  const RunResult r = Run({"--frames", "ten"});
  EXPECT_EQ(r.status, 2);
  // Only the first line is compared exactly, so the usage text below it can change without
  // breaking this check.
  EXPECT_EQ(r.err.substr(0, r.err.find('\n')),
            "tessit: --frames: needs a whole number of frames from 1 to 100000000, got 'ten'");
  EXPECT_NE(r.err.find("\nusage: tessit"), std::string::npos) << r.err;
  EXPECT_TRUE(r.out.empty());
}

TEST_F(ProgramTest, HeadlessFramesDrawTheLastFrameIntoAPng) {
  const std::string shot = (dir_ / "out.png").string();
  const RunResult r =
      Run({"--headless", "--frames", "120", "--screenshot", shot, "--prefs", Prefs()});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto image = engine::DecodePng(shot);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width, 640);
  EXPECT_EQ(image->height, 1136);
  const std::set<std::uint32_t> colours(image->pixels.begin(), image->pixels.end());
  // A picture filled with one colour would give a set of size 1; more than 16 different pixel
  // values show that something was drawn.
  EXPECT_GT(colours.size(), 16U) << "the screenshot is blank";
}

TEST_F(ProgramTest, TooFewFacePicturesStopTheStart) {
  const fs::path assets = dir_ / "assets";
  fs::create_directories(assets / "Images");
  const std::vector<std::uint32_t> pixels(4 * 4, 0xFF336699U);
  // 34 readable pictures, one below the minimum of 35 that the message names, so only the count
  // can stop the start.
  for (int i = 1; i <= 34; ++i) {
    ASSERT_TRUE(engine::WritePng(
        (assets / "Images" / ("face" + std::to_string(i) + ".png")).string(), 4, 4, pixels.data()));
  }
  const RunResult r =
      Run({"--headless", "--frames", "1", "--assets", assets.string(), "--prefs", Prefs()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("found 34 face pictures"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("at least 35"), std::string::npos) << r.err;
}

TEST_F(ProgramTest, FacePictureThatCannotBeDecodedStopsTheStart) {
  const fs::path assets = dir_ / "assets";
  fs::create_directories(assets / "Images");
  const std::vector<std::uint32_t> pixels(4 * 4, 0xFF336699U);
  // 36 files are written and one is damaged, which leaves 35 good ones. The start therefore has to
  // fail because of face7 itself and not because too few pictures were found.
  for (int i = 1; i <= 36; ++i) {
    const fs::path face = assets / "Images" / ("face" + std::to_string(i) + ".png");
    if (i == 7) {
      std::ofstream(face) << "damaged";
      continue;
    }
    ASSERT_TRUE(engine::WritePng(face.string(), 4, 4, pixels.data()));
  }
  const RunResult r =
      Run({"--headless", "--frames", "1", "--assets", assets.string(), "--prefs", Prefs()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(
      r.err.find("tessit: cannot decode the face picture " + assets.string() + "/Images/face7.png"),
      std::string::npos)
      << r.err;
}

TEST_F(ProgramTest, PrefsNamingAFifoPlaysOnWithoutSavingAndSaysSoOnce) {
  const fs::path fifo = dir_ / "prefs.fifo";
  // Opening a FIFO for reading normally blocks until a writer appears, and there is none here. A
  // program that simply opened it would hang, and the status would be -1 instead of 0.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path log = dir_ / "log.txt";
  const RunResult r =
      Run({"--headless", "--frames", "30", "--prefs", fifo.string(), "--log", log.string()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("prefs: " + fifo.string() +
                       " is not a regular file; playing on with the defaults, progress will not "
                       "be saved\n"),
            std::string::npos)
      << r.err;
  // Searches for a second "prefs:" from one character past the first. If there were no first one,
  // npos + 1 would wrap to 0 and this check would pass, so it counts only together with the one
  // before it.
  EXPECT_EQ(r.err.find("prefs:", r.err.find("prefs:") + 1), std::string::npos) << r.err;
  // symlink_status looks at the name without opening it. Still finding a FIFO shows that saving
  // did not put a regular file in its place.
  EXPECT_EQ(fs::symlink_status(fifo).type(), fs::file_type::fifo);
  EXPECT_NE(ReadFile(log).find("prefs: " + fifo.string() + " is not a regular file"),
            std::string::npos);
}

TEST_F(ProgramTest, DebugLinesGoToTheLogAndToTheTerminalOnlyWhenVerbose) {
  for (const bool verbose : {false, true}) {
    // The two runs write to log0.txt and log1.txt, so the second check cannot be met by a line
    // left from the first run.
    const fs::path log = dir_ / ("log" + std::to_string(static_cast<int>(verbose)) + ".txt");
    std::vector<std::string> args = {"--headless", "--frames", "30",        "--prefs",
                                     Prefs(),      "--log",    log.string()};
    if (verbose) {
      args.emplace_back("--verbose");
    }
    const RunResult r = Run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(ReadFile(log).find("show 1 - request only\n"), std::string::npos) << ReadFile(log);
    // Found must equal verbose, so the one line checks both directions: absent in the quiet run,
    // present in the verbose one.
    EXPECT_EQ(r.err.find("show 1 - request only\n") != std::string::npos, verbose) << r.err;
    if (!verbose) {
      EXPECT_EQ(r.err, "");
    }
  }
}

TEST_F(ProgramTest, BadScriptLineStopsTheRunWithItsLineNumber) {
  RunResult r =
      Run({"--headless", "--script", Script("wait 1\n\nfrobnicate 2\n"), "--prefs", Prefs()});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "script:3: unknown command 'frobnicate'\n");

  r = Run({"--headless", "--script", "-", "--prefs", Prefs()}, "wait 2\ndump\nwait x\ndump\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("script:3: wait: 'x' is not a number of frames"), std::string::npos)
      << r.err;
  // Commands before the bad line were carried out.
  EXPECT_EQ(r.out.rfind("{\"frame\":2,", 0), 0U) << r.out;
}

TEST_F(ProgramTest, ScriptThatCannotBeReadStopsTheRunWithExitTwo) {
  const RunResult r = Run({"--headless", "--script", dir_.string(), "--prefs", Prefs()});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "script: cannot read " + dir_.string() + ": Is a directory\n");
}

TEST_F(ProgramTest, OverlongScriptLineStopsTheRunWithItsLineNumber) {
  // One byte over the limit, the shortest line that must be refused. The messages expected below
  // spell the limit out as 65536, so changing the constant means changing them as well.
  const std::string longLine(LineReaderLimit() + 1, 'w');
  RunResult r =
      Run({"--headless", "--script", Script("wait 1\n" + longLine + "\n"), "--prefs", Prefs()});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "script:2: line longer than 65536 bytes\n");

  // Here the long line has no newline after it: the limit must apply while the line is still
  // coming in, not just once it is complete.
  r = Run({"--headless", "--script", "-", "--prefs", Prefs()}, "wait 1\ndump\n" + longLine);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("script:3: line longer than 65536 bytes\n"), std::string::npos) << r.err;
  EXPECT_EQ(r.out.rfind("{\"frame\":1,", 0), 0U) << r.out;
}

TEST_F(ProgramTest, ScreenshotOrDumpThatCannotBeWrittenMakesTheRunExitOne) {
  const std::string missing = (dir_ / "no-such-folder").string();
  for (const std::string& command :
       {"screenshot " + missing + "/shot.png", "dump " + missing + "/state.json"}) {
    const RunResult r =
        Run({"--headless", "--script", Script(command + "\nwait 1\ndump\n"), "--prefs", Prefs()});
    // The failure has to be remembered to the end. The later wait and dump succeed, yet the exit
    // status is still 1.
    EXPECT_EQ(r.status, 1) << command;
    EXPECT_NE(r.err.find("cannot write " + missing), std::string::npos) << r.err;
    // The run went on after the failed command.
    EXPECT_EQ(r.out.rfind("{\"frame\":1,", 0), 0U) << r.out;
  }
}

TEST_F(ProgramTest, HeadlessLinksAreWrittenToTheLogAndOpenNothing) {
  // An opener on PATH that would leave a mark if it were started.
  const fs::path bin = dir_ / "bin";
  fs::create_directory(bin);
  std::ofstream(bin / "xdg-open") << "#!/bin/sh\necho \"$1\" >> '" << (dir_ / "opened").string()
                                  << "'\n";
  fs::permissions(bin / "xdg-open", fs::perms::owner_all);
  const std::string savedPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
  ::setenv("PATH", (bin.string() + ":" + savedPath).c_str(), 1);
  const std::string log = (dir_ / "log.txt").string();
  const RunResult r = Run({"--headless", "--log", log, "--prefs", Prefs(), "--script",
                           Script("wait 2\ntap StartGameScript/RateClick\nwait 20\n"
                                  "tap StartGameScript/MoreClick\nwait 20\n"
                                  "tap StartGameScript/FbClick\nwait 20\n")});
  ::setenv("PATH", savedPath.c_str(), 1);
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string logged = ReadFile(log);
  for (const char* url : {"open url: https://play.google.com/store/apps/details?id=",
                          "open url: https://play.google.com/store/apps/developer?id=",
                          "open url: https://www.facebook.com/"}) {
    EXPECT_NE(logged.find(url), std::string::npos) << url << "\n" << logged;
  }
  // An opener started just before the exit gets a moment to show itself.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(fs::exists(dir_ / "opened")) << ReadFile(dir_ / "opened");
}

TEST_F(ProgramTest, TapOnAMissingElementSaysSoAndTheRunGoesOn) {
  const RunResult r = Run(
      {"--headless", "--script", Script("tap Nope/Nothing\nwait 1\ndump\n"), "--prefs", Prefs()});
  // A tap that finds nothing is only reported and leaves the status at 0, unlike a file that
  // cannot be written, which makes it 1.
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.err.find("tap Nope/Nothing: no such element\n"), std::string::npos) << r.err;
  EXPECT_EQ(r.out.rfind("{\"frame\":1,", 0), 0U) << r.out;
}

TEST_F(ProgramTest, SameSeedPrefsAndScriptGiveIdenticalDumps) {
  const std::string script = Script(
      "wait 10\ndump\nclick 320 568\nkey back\nwait 50\ndump\nclick 100 900\nwait 120\ndump\n");
  std::string first;
  for (int run = 0; run < 2; ++run) {
    // The first run may have stored preferences, and the second must start from the same state,
    // without a file, or the dumps could differ for that reason alone.
    fs::remove(Prefs());
    const RunResult r = Run({"--headless", "--seed", "7", "--script", script, "--prefs", Prefs()});
    ASSERT_EQ(r.status, 0) << r.err;
    if (run == 0) {
      first = r.out;
      continue;
    }
    EXPECT_EQ(r.out, first);
  }
  std::istringstream lines(first);
  std::vector<std::string> dumps;
  for (std::string line; std::getline(lines, line);) {
    dumps.push_back(line);
  }
  ASSERT_EQ(dumps.size(), 3U) << first;
  EXPECT_EQ(dumps[0].rfind("{\"frame\":10,\"timeScale\":", 0), 0U) << dumps[0];
  // Only wait moves the frame number here: 10 from the first wait plus 50 from the second gives
  // 60, with the click and the key press between them adding none.
  EXPECT_EQ(dumps[1].rfind("{\"frame\":60,", 0), 0U) << dumps[1];
  // The last dump shows the stored preferences exactly as the file holds them.
  engine::FilePrefs stored(Prefs(), nullptr);
  stored.Load();
  engine::JsonWriter expected;
  expected.BeginObject();
  for (const auto& [key, value] : stored.entries()) {
    expected.Key(key).Int(value);
  }
  expected.EndObject();
  // The closing brace ends the dump's outer object, so this also fixes the preferences as the last
  // key of a dump.
  const std::string tail = "\"prefs\":" + expected.str() + "}";
  // Without this guard a dump shorter than the tail would make the subtraction below wrap round to
  // a huge position, and substr would throw.
  ASSERT_GE(dumps[2].size(), tail.size());
  EXPECT_EQ(dumps[2].substr(dumps[2].size() - tail.size()), tail) << dumps[2];
}

TEST_F(ProgramTest, PipedScriptIsFollowedStepByStep) {
  Child child({"--headless", "--script", "-", "--prefs", Prefs()}, dir_ / "stderr.txt");
  child.Send("wait 5\ndump\n");
  // The input is still open at this point. A program that read the whole script before acting
  // would not answer, and ReadLine would come back empty after its limit.
  const std::string first = child.ReadLine();
  EXPECT_EQ(first.rfind("{\"frame\":5,", 0), 0U) << first;
  // Sent only after the first answer arrived.
  child.Send("# next step\nwait 3\ndump\n");
  const std::string second = child.ReadLine();
  // 5 frames from before plus 3 now; the comment line in the script takes no frame.
  EXPECT_EQ(second.rfind("{\"frame\":8,", 0), 0U) << second;
  child.Send("quit\nwait 100\ndump\n");
  std::string rest;
  EXPECT_EQ(child.Wait(&rest), 0) << ReadFile(dir_ / "stderr.txt");
  // Nothing after quit may be carried out: the dump that follows it would show up here as a line.
  EXPECT_TRUE(rest.empty()) << rest;
}

// The view point a dump gives for a button, if it lists it.
std::optional<std::pair<float, float>> ButtonAt(const std::string& dump, const std::string& name) {
  const std::size_t start = dump.find("\"buttons\":{");
  // The first closing brace ends the object because its values are arrays, not nested objects. The
  // name goes into the pattern as it is, so a character with a meaning in regular expressions
  // would act as one.
  const std::size_t end = dump.find('}', start);
  const std::string buttons = dump.substr(start, end - start);
  std::smatch m;
  const std::regex point("\"" + name + "\":\\[([-0-9.e]+),([-0-9.e]+)\\]");
  if (start == std::string::npos || !std::regex_search(buttons, m, point)) {
    return std::nullopt;
  }
  return std::make_pair(std::stof(m[1].str()), std::stof(m[2].str()));
}

// The board's tile centres in row-major order (nullopt for a cell without a tile).
std::vector<std::optional<std::pair<float, float>>> Centers(const std::string& dump) {
  std::vector<std::optional<std::pair<float, float>>> out;
  const std::size_t start = dump.find("\"centers\":");
  const std::size_t end = dump.find("\"selected\":", start);
  if (start == std::string::npos || end == std::string::npos) {
    return out;
  }
  // Skips 11 characters: the 10 of the quoted key with its colon, and the bracket that opens the
  // list.
  const std::string cells = dump.substr(start + 11, end - start - 11);
  // Matches either null or a pair of numbers and passes over other brackets and commas, so
  // "null,[10,20]" gives an empty entry followed by (10, 20). The empty entries must be kept,
  // since a cell's place in the list is its row and column.
  const std::regex token("null|\\[([-0-9.e]+),([-0-9.e]+)\\]");
  for (auto it = std::sregex_iterator(cells.begin(), cells.end(), token);
       it != std::sregex_iterator(); ++it) {
    if ((*it)[0] == "null") {
      out.emplace_back();
    } else {
      out.emplace_back(std::make_pair(std::stof((*it)[1].str()), std::stof((*it)[2].str())));
    }
  }
  return out;
}

std::string Click(std::pair<float, float> at) {
  // to_string writes six decimals, so (320, 568) becomes "click 320.000000 568.000000".
  return "click " + std::to_string(at.first) + " " + std::to_string(at.second) + "\n";
}

TEST_F(ProgramTest, DumpedButtonAndTileCentresAreWhereClicksReachThem) {
  Child child({"--headless", "--seed", "7", "--script", "-", "--prefs", Prefs()},
              dir_ / "stderr.txt");
  child.Send("wait 2\ndump\n");
  const std::string home = child.ReadLine();
  const auto play = ButtonAt(home, "StartGameScript/StartPlayGame");
  ASSERT_TRUE(play.has_value()) << home;
  EXPECT_FALSE(ButtonAt(home, "InGameScript/Pause").has_value()) << "a hidden panel's button";
  child.Send(Click(*play) + "wait 45\ndump\n");
  const std::string select = child.ReadLine();
  EXPECT_NE(select.find("\"select\":true"), std::string::npos) << select;
  const auto cell = ButtonAt(select, "SelectLevelScript/1");
  ASSERT_TRUE(cell.has_value()) << select;
  child.Send(Click(*cell) + "wait 400\ndump\n");
  const std::string level = child.ReadLine();
  // Moves 7 characters on, past the quoted key and its colon, and stoi stops at the first
  // character that is not a digit.
  const int cols = std::stoi(level.substr(level.find("\"cols\":") + 7));
  const auto centers = Centers(level);
  ASSERT_GT(cols, 2);
  ASSERT_EQ(centers.size() % static_cast<std::size_t>(cols), 0U) << level;
  const int rows = static_cast<int>(centers.size()) / cols;
  // Margins hold no tile; inner cells of a full board all do.
  EXPECT_FALSE(centers[0].has_value());
  EXPECT_FALSE(centers.back().has_value());
  // A cell near the middle, away from the empty margins. With 9 columns and 7 rows this is row 3,
  // column 5, found at index 3 * 9 + 5 = 32.
  const int r = rows / 2;
  const int c = cols / 2 + 1;
  const auto tile = centers[static_cast<std::size_t>(r * cols + c)];
  ASSERT_TRUE(tile.has_value()) << level;
  EXPECT_TRUE(ButtonAt(level, "InGameScript/Pause").has_value()) << level;
  child.Send(Click(*tile) + "wait 2\ndump\n");
  const std::string picked = child.ReadLine();
  // The dump must name the same row and column that the index came from, which ties the order of
  // the centres to the game's own numbering.
  EXPECT_NE(picked.find("\"selected\":[" + std::to_string(r) + "," + std::to_string(c) + "]"),
            std::string::npos)
      << picked;
  child.Send("quit\n");
  EXPECT_EQ(child.Wait(nullptr), 0) << ReadFile(dir_ / "stderr.txt");
}

}  // namespace

namespace {

// The window backend on SDL's dummy video and audio drivers.
class WindowProgramTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
};

TEST_F(WindowProgramTest, FramesInAWindowDrawTheLastFrameIntoAPng) {
  const std::string shot = (dir_ / "window.png").string();
  const RunResult r = Run({"--frames", "10", "--screenshot", shot, "--prefs", Prefs()});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto image = engine::DecodePng(shot);
  ASSERT_NE(image, nullptr);
  const std::set<std::uint32_t> colours(image->pixels.begin(), image->pixels.end());
  EXPECT_GT(colours.size(), 16U) << "the screenshot is blank";
}

TEST_F(WindowProgramTest, WindowLinksOpenThroughTheSystemOpener) {
  const fs::path bin = dir_ / "bin";
  fs::create_directory(bin);
  // The address goes to a temporary name first and is then moved within the same folder. The test
  // waits for the final name, so it cannot read a file that is only half written.
  std::ofstream(bin / "xdg-open") << "#!/bin/sh\necho \"$1\" > '" << (dir_ / "opened.tmp").string()
                                  << "'\nmv '" << (dir_ / "opened.tmp").string() << "' '"
                                  << (dir_ / "opened").string() << "'\n";
  fs::permissions(bin / "xdg-open", fs::perms::owner_all);
  const std::string savedPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
  ::setenv("PATH", (bin.string() + ":" + savedPath).c_str(), 1);
  const RunResult r = Run({"--prefs", Prefs(), "--script",
                           Script("wait 2\ntap StartGameScript/RateClick\nwait 20\nquit\n")});
  ::setenv("PATH", savedPath.c_str(), 1);
  EXPECT_EQ(r.status, 0) << r.err;
  // The opener may still be at work after the program has exited, so this waits up to 500 times 10
  // ms, about 5 seconds, and stops as soon as the file is there.
  for (int i = 0; i < 500 && !fs::exists(dir_ / "opened"); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(ReadFile(dir_ / "opened").rfind("https://play.google.com/store/apps/details?id=", 0),
            0U)
      << r.err;
}

TEST_F(WindowProgramTest, ClosingTheWindowKeepsThePreferencesAndExitsZero) {
  Child child({"--script", "-", "--prefs", Prefs()}, dir_ / "stderr.txt");
  child.Send("wait 2\ndump\n");
  // Waiting for an answer makes sure the program is up and following its script before the signal
  // is sent; an earlier one could end it before SDL handles signals, which would show as 143.
  const std::string dump = child.ReadLine();
  ASSERT_EQ(dump.rfind("{\"frame\":", 0), 0U) << dump;
  // SDL turns the termination request into the window's close event.
  child.Terminate();
  EXPECT_EQ(child.Wait(), 0) << ReadFile(dir_ / "stderr.txt");
  engine::FilePrefs stored(Prefs(), nullptr);
  stored.Load();
  EXPECT_EQ(stored.droppedEntries(), 0);
  // Searches only from the preferences onward, so that a key of the same name elsewhere in the
  // dump cannot satisfy the check.
  const std::string prefsPart = dump.substr(dump.find("\"prefs\":"));
  for (const auto& [key, value] : stored.entries()) {
    EXPECT_NE(prefsPart.find("\"" + key + "\":" + std::to_string(value)), std::string::npos) << key;
  }
}

}  // namespace

namespace {

// SDL's video start loads D-Bus, whose memory is still held at exit; the sanitizer runs use
// the suppression file so that a window run reports no leak of system libraries.
TEST_F(ProgramTest, SanitizerRunsSuppressTheSystemDbusLeakOfAWindowStart) {
  const char* savedDisplay = std::getenv("DISPLAY");
  // Copied at once because the setenv below may invalidate the pointer that getenv returned.
  const std::string display = savedDisplay != nullptr ? savedDisplay : "";
  // The x11 driver starts D-Bus, then finds no server at this display.
  ::setenv("DISPLAY", ":59999", 1);
  ::setenv("SDL_VIDEODRIVER", "x11", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  ::setenv("LSAN_OPTIONS", "suppressions=" TESSIT_LSAN_SUPPRESSIONS ":print_suppressions=0", 1);
  const RunResult r = Run({"--frames", "2", "--prefs", Prefs()});
  ::unsetenv("LSAN_OPTIONS");
  ::unsetenv("SDL_VIDEODRIVER");
  ::unsetenv("SDL_AUDIODRIVER");
  if (savedDisplay != nullptr) {
    ::setenv("DISPLAY", display.c_str(), 1);
  } else {
    ::unsetenv("DISPLAY");
  }
  EXPECT_EQ(r.status, 1);
  // One line of its own, and nothing from the sanitizers.
  EXPECT_EQ(r.err.rfind("tessit: cannot open a window: ", 0), 0U) << r.err;
  // The first newline is also the last character, so the message is exactly one line; a sanitizer
  // report after it would break this.
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
}

}  // namespace

namespace {

// --prefs naming someone else's file: the game plays on, says so once, and the file and its
// folder stay as they were.
TEST_F(ProgramTest, PrefsNamingAFileThatIsNotOursLeavesItByteIdentical) {
  const fs::path picture = dir_ / "picture.png";
  const std::vector<std::uint32_t> pixels(4 * 4, 0xFF336699U);
  ASSERT_TRUE(engine::WritePng(picture.string(), 4, 4, pixels.data()));
  const fs::path profile = dir_ / "profile";
  std::ofstream(profile) << "# ~/.profile\nexport PATH=\"$HOME/bin:$PATH\"\numask 022\n";
  const std::string script = Script("wait 2\ntap StartGameScript/SoundClick\nwait 30\nquit\n");
  // One text file and one binary file, so that refusing does not depend on the content being
  // unreadable as text.
  for (const fs::path& file : {profile, picture}) {
    SCOPED_TRACE(file.string());
    const std::string before = ReadFile(file);
    const RunResult r = Run({"--headless", "--script", script, "--prefs", file.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadFile(file), before);
    EXPECT_NE(r.err.find("prefs: " + file.string() + " is not a preference file"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("prefs:", r.err.find("prefs:") + 1), std::string::npos) << r.err;
  }
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir_)) {
    names.insert(entry.path().filename().string());
  }
  // The exact list of names also rules out leftovers beside the file, such as a temporary or
  // backup copy. script.txt and stderr.txt come from the test itself.
  EXPECT_EQ(names, (std::set<std::string>{"picture.png", "profile", "script.txt", "stderr.txt"}));
}

// The shipped assets in a folder of the test's own, where one file is swapped for another.
class AssetSwapTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    assets_ = dir_ / "assets";
    fs::copy(TESSIT_ASSETS_DIR, assets_, fs::copy_options::recursive);
    // Makes sure the folder exists for a font to be placed in; if the copy already brought one,
    // this changes nothing.
    fs::create_directory(assets_ / "fonts");
  }
  RunResult Start() const {
    return Run({"--headless", "--frames", "30", "--assets", assets_.string(), "--prefs", Prefs()});
  }

  fs::path assets_;
};

// A FIFO (which would hang the start) or /dev/zero (which would grow without end) in the place
// of each kind of asset: refused with one line naming it; a face stops the start.
TEST_F(AssetSwapTest, AFifoOrADeviceInPlaceOfAnAssetIsRefusedWithOneLine) {
  struct Case {
    const char* file;
    // 0 where the game is expected to go on without the asset, 1 where it must refuse to start.
    int status;
    std::string said;  // before the path
  };
  const std::vector<Case> cases = {
      {"deploy.ini", 0, "resources: cannot read "},
      {"ui/icon_home.png", 0, "resources: cannot read "},
      {"sounds/music.ogg", 0, "resources: sound "},
      {"fonts/ui.ttf", 0, "text: cannot open the font "},
      {"Images/face3.png", 1, "tessit: cannot read the face picture "},
  };
  for (const Case& c : cases) {
    const fs::path file = assets_ / c.file;
    const fs::path away = file.string() + ".away";
    std::error_code ec;
    // With the error_code form a file that is not among the assets, such as a font, is simply not
    // moved; the rename back at the end of the loop passes over it in the same way.
    fs::rename(file, away, ec);
    for (const bool fifo : {true, false}) {
      SCOPED_TRACE(std::string(c.file) + (fifo ? " as a FIFO" : " as /dev/zero"));
      if (fifo) {
        ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
      } else {
        // The link leads to a character device, so a check that follows links sees something that
        // is not a regular file.
        fs::create_symlink("/dev/zero", file);
      }
      const RunResult r = Start();
      // A start that hangs shows as -1, after the run's time limit.
      EXPECT_EQ(r.status, c.status) << r.err;
      EXPECT_NE(r.err.find(c.said + file.string() + ": not a regular file"), std::string::npos)
          << r.err;
      if (c.status == 0) {
        std::size_t lines = 0;
        // Counts how often the path is mentioned, moving on one character after each hit, to catch
        // a refusal that is repeated while the game runs.
        for (std::size_t at = r.err.find(file.string()); at != std::string::npos;
             at = r.err.find(file.string(), at + 1)) {
          ++lines;
        }
        EXPECT_EQ(lines, 1U) << r.err;
      }
      fs::remove(file);
    }
    fs::rename(away, file, ec);
  }
}

TEST_F(AssetSwapTest, ASymbolicLinkLoopAmongTheFacesStopsTheStartNamingIt) {
  const fs::path loop = assets_ / "Images" / "face7.png";
  fs::remove(loop);
  // The target is relative to the link's own folder, so the link points to itself and opening it
  // fails.
  fs::create_symlink("face7.png", loop);
  const RunResult r = Start();
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("tessit: cannot read the face picture " + loop.string() + ": "),
            std::string::npos)
      << r.err;
}

// The window on a display of its own (Xvfb, skipped where it is not installed) and the x11
// video driver, so that GL starts through GLX as on a desktop.
class XvfbProgramTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    server_ = ::fork();
    ASSERT_GE(server_, 0);
    if (server_ == 0) {
      ::close(fds[0]);
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 1);
      ::dup2(null, 2);
      // With -displayfd the server picks a free display itself and writes its number, ended by a
      // newline, to this descriptor. Runs at the same time therefore do not compete for a fixed
      // number.
      const std::string fd = std::to_string(fds[1]);
      ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "720x1280x24", "-nolisten",
               "tcp", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    // The server writes its display number once it takes connections.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char ch = 0;
    // Reads byte by byte up to the newline, waiting up to 20 seconds for each. If Xvfb could not
    // be started, the child's exit closes the last write end, read returns 0 and number stays
    // empty.
    while (::poll(&p, 1, 20000) > 0 && ::read(fds[0], &ch, 1) == 1 && ch != '\n') {
      number += ch;
    }
    ::close(fds[0]);
    if (number.empty()) {
      GTEST_SKIP() << "no Xvfb to start";
    }
    const char* display = std::getenv("DISPLAY");
    // An optional keeps "not set" apart from "set to nothing", so the teardown can put back
    // exactly what was there.
    savedDisplay_ = display != nullptr ? std::optional<std::string>(display) : std::nullopt;
    ::setenv("DISPLAY", (":" + number).c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // SDL unloads Mesa and libX11 when it quits: what they keep can no longer be told from
    // the program's own by the leak check, so it is off for these runs.
    const char* asan = std::getenv("ASAN_OPTIONS");
    savedAsan_ = asan != nullptr ? std::optional<std::string>(asan) : std::nullopt;
    ::setenv("ASAN_OPTIONS", (savedAsan_.value_or("") + ":detect_leaks=0").c_str(), 1);
  }
  void TearDown() override {
    const auto restore = [](const char* name, const std::optional<std::string>& value) {
      if (value) {
        ::setenv(name, value->c_str(), 1);
      } else {
        ::unsetenv(name);
      }
    };
    // Also true when SetUp skipped the test after a failed start of Xvfb, because that child still
    // has to be reaped.
    if (server_ > 0) {
      ::kill(server_, SIGTERM);
      ::waitpid(server_, nullptr, 0);
      restore("DISPLAY", savedDisplay_);
      restore("ASAN_OPTIONS", savedAsan_);
      ::unsetenv("SDL_VIDEODRIVER");
      ::unsetenv("SDL_AUDIODRIVER");
    }
    ProgramTest::TearDown();
  }

  pid_t server_ = -1;
  std::optional<std::string> savedDisplay_;
  std::optional<std::string> savedAsan_;
};

// libGL is there but its Mesa driver is not (or is broken): no X error ends the game; every
// renderer mode shows the game, GL modes after one line saying why it draws in software.
TEST_F(XvfbProgramTest, ABrokenGlDriverFallsBackToTheSoftwareRendererInEveryMode) {
  const fs::path empty = dir_ / "no-drivers";
  fs::create_directory(empty);
  // Two separate ways to break the driver: a driver folder with nothing in it, and a driver name
  // that does not exist.
  const std::vector<std::pair<const char*, std::string>> broken = {
      {"LIBGL_DRIVERS_PATH", empty.string()}, {"GALLIUM_DRIVER", "bogus"}};
  for (const auto& [name, value] : broken) {
    ::setenv(name, value.c_str(), 1);
    // The empty string stands for leaving out --renderer, so the program's own default is tried as
    // well.
    for (const std::string renderer : {"", "gl", "software"}) {
      SCOPED_TRACE(std::string(name) + ", renderer '" + renderer + "'");
      const std::string shot = (dir_ / "window.png").string();
      const fs::path log = dir_ / "log.txt";
      // Removed before each run so that the count below covers only lines of this one.
      fs::remove(log);
      std::vector<std::string> args = {"--frames", "10",    "--screenshot", shot,
                                       "--prefs",  Prefs(), "--log",        log.string()};
      if (!renderer.empty()) {
        args.insert(args.end(), {"--renderer", renderer});
      }
      const RunResult r = Run(args);
      EXPECT_EQ(r.status, 0) << r.err;
      // Xlib's default error handler prints this text and then ends the process.
      EXPECT_EQ(r.err.find("X Error"), std::string::npos) << r.err;
      const auto image = engine::DecodePng(shot);
      ASSERT_NE(image, nullptr) << r.err;
      const std::set<std::uint32_t> colours(image->pixels.begin(), image->pixels.end());
      EXPECT_GT(colours.size(), 16U) << "the screenshot is blank";
      const std::string said = ReadFile(log);
      std::size_t lines = 0;
      for (std::size_t at = said.find("renderer: "); at != std::string::npos;
           at = said.find("renderer: ", at + 1)) {
        ++lines;
      }
      // Software asked for by name is no fallback and needs no explanation; the other two modes
      // must explain themselves once and not more.
      EXPECT_EQ(lines, renderer == "software" ? 0U : 1U) << said;
      if (renderer != "software") {
        EXPECT_NE(said.find("drawing with the software renderer"), std::string::npos) << said;
      }
    }
    ::unsetenv(name);
  }
}

}  // namespace
