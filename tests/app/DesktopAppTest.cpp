#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/backends/desktop/DesktopApp.h"
#include "platform/backends/desktop/SdlOpenUrl.h"
#include "platform/services/WebAddress.h"

namespace fs = std::filesystem;

namespace {

struct UrlCase {
  const char* url;
  bool accepted;
};

// The quotes make an empty address or a leading blank visible in a failure message.
void PrintTo(const UrlCase& c, std::ostream* os) { *os << '"' << c.url << '"'; }

class WebAddressTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(WebAddressTest, OnlyHttpAndHttpsAddressesAreAccepted) {
  EXPECT_EQ(engine::IsWebAddress(GetParam().url), GetParam().accepted) << GetParam().url;
}

INSTANTIATE_TEST_SUITE_P(
    Table, WebAddressTest,
    ::testing::Values(UrlCase{"https://example.org/x", true}, UrlCase{"HTTP://a.b", true},
                      UrlCase{"hTtPs://user@a.b:8080/p?q=1#f", true},
                      UrlCase{"https://a.b/$(rm${IFS}-rf${IFS}~);`id`|&", true},
                      UrlCase{"javascript:alert(1)", false}, UrlCase{"file:///etc/passwd", false},
                      UrlCase{"ftp://a.b/", false}, UrlCase{"http://", false},
                      UrlCase{"https:///path", false}, UrlCase{"https://user@/x", false},
                      UrlCase{"", false}, UrlCase{"https://a b", false},
                      UrlCase{"https://a.b/$(rm -rf ~)", false}, UrlCase{"https://a.b/\x01", false},
                      UrlCase{"https://a.b/\n", false}, UrlCase{" https://a.b", false},
                      UrlCase{"https:a.b", false}));

class DesktopAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tessit-app-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    const char* path = std::getenv("PATH");
    // getenv returns null for an unset variable, from which no string can be built. The copy is
    // needed anyway, because a later setenv may invalidate the returned pointer.
    savedPath_ = path != nullptr ? path : "";
  }
  void TearDown() override {
    ::setenv("PATH", savedPath_.c_str(), 1);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // Puts first on PATH an xdg-open that records its argument count and arguments, one a line.
  void InstallRecordingOpener() const {
    const fs::path bin = dir_ / "bin";
    fs::create_directory(bin);
    const fs::path script = bin / "xdg-open";
    // The script writes argv.tmp and then renames it within the same folder, so once argv.txt
    // exists it is complete. The temporary stream is closed at the end of the statement, before
    // anything tries to run the script.
    std::ofstream(script) << "#!/bin/sh\n"
                             "{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '"
                          << (dir_ / "argv.tmp").string() << "'\nmv '"
                          << (dir_ / "argv.tmp").string() << "' '" << (dir_ / "argv.txt").string()
                          << "'\n";
    // Without the execute bit the PATH search would not run the script. The old PATH is kept
    // behind the new folder because the script itself needs mv.
    fs::permissions(script, fs::perms::owner_all);
    ::setenv("PATH", (bin.string() + ":" + savedPath_).c_str(), 1);
  }
  [[nodiscard]] std::string WaitForRecord() const {
    const fs::path record = dir_ / "argv.txt";
    // Waits at most 500 times 10 ms, about 5 s. If no record appears, the result is an empty
    // string and the caller's comparison fails.
    for (int i = 0; i < 500 && !fs::exists(record); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ifstream in(record);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  [[nodiscard]] static std::vector<std::string> Lines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
      lines.push_back(line);
    }
    return lines;
  }
  // Silences stderr while the app logs.
  struct QuietStderr {
    // Keeps a second descriptor for the real stderr so that the destructor can put it back.
    QuietStderr() : saved(::dup(2)) {
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 2);
      ::close(null);
    }
    ~QuietStderr() {
      ::dup2(saved, 2);
      ::close(saved);
    }
    int saved;
  };

  fs::path dir_;
  std::string savedPath_;
};

TEST_F(DesktopAppTest, SdlStartsTheOpenerWithTheAddressAsOneUnchangedArgument) {
  InstallRecordingOpener();
  // If a shell evaluated this address, touch would create the file "pwned". It uses ${IFS} because
  // a literal blank would be refused before the opener starts.
  const std::string url =
      "https://a.b/x?$(touch${IFS}" + (dir_ / "pwned").string() + ")&`true`;y|z";
  engine::DesktopApp app;
  app.setOpener(&engine::SdlOpenUrl);
  ASSERT_TRUE(app.OpenUrl(url));
  // The leading 1 is the argument count, which shows that the address was not split.
  EXPECT_EQ(WaitForRecord(), "1\n" + url + "\n");
  EXPECT_FALSE(fs::exists(dir_ / "pwned"));
}

TEST_F(DesktopAppTest, RefusedAddressStartsNothingAndLogsOneLine) {
  InstallRecordingOpener();
  const fs::path log = dir_ / "log.txt";
  {
    // Declared before app, so stderr stays silenced until the app has been destroyed.
    const QuietStderr quiet;
    engine::DesktopApp app(log.string());
    app.setOpener(&engine::SdlOpenUrl);
    EXPECT_FALSE(app.OpenUrl("file:///etc/passwd"));
  }
  // An absent file gives no event to wait for, so this pause gives an opener started by mistake
  // time to leave its record.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(fs::exists(dir_ / "argv.txt"));
  EXPECT_EQ(Lines(log).size(), 1U);
}

TEST_F(DesktopAppTest, OpenerThatCannotStartFailsAndLogsOneLineWithItsReason) {
  const fs::path log = dir_ / "log.txt";
  {
    const QuietStderr quiet;
    engine::DesktopApp app(log.string());
    // What the opener writes to error becomes the end of the log line, after the address and a
    // colon.
    app.setOpener([](const std::string& /*url*/, std::string* error) {
      *error = "no browser here";
      return false;
    });
    EXPECT_FALSE(app.OpenUrl("https://example.org/"));
  }
  EXPECT_EQ(Lines(log), std::vector<std::string>{
                            "open url: cannot open https://example.org/: no browser here"});
}

TEST_F(DesktopAppTest, LogLinesFromManyThreadsArriveWholeInTheLogFile) {
  const fs::path log = dir_ / "log.txt";
  constexpr int kThreads = 4;
  constexpr int kLines = 200;
  {
    const QuietStderr quiet;
    engine::DesktopApp app(log.string());
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      // t is captured by value because the loop goes on changing it. The app is captured by
      // reference, so the joins must come before the block ends.
      threads.emplace_back([&app, t] {
        const std::string line = "thread " + std::to_string(t) + " " + std::string(100, 'x');
        for (int i = 0; i < kLines; ++i) {
          app.Log(line);
        }
      });
    }
    for (auto& th : threads) {
      th.join();
    }
  }
  std::ifstream in(log);
  std::string line;
  std::vector<int> counts(kThreads, 0);
  while (std::getline(in, line)) {
    // 7 characters for "thread ", one digit, one blank and 100 x make 109. Lines mixed together
    // would break the length or the content. The single digit at index 7 limits kThreads to 10.
    ASSERT_EQ(line.size(), 109U) << line;
    ASSERT_EQ(line.substr(0, 7), "thread ");
    ASSERT_EQ(line.substr(9), std::string(100, 'x'));
    ++counts[line[7] - '0'];
  }
  for (const int c : counts) {
    EXPECT_EQ(c, kLines);
  }
}

}  // namespace
