// Recorded runs: each script in tests/app/golden is played by the program on the headless
// backend (seed 7, fresh preferences) and every dump it writes must match the recorded one,
// line for line. When the game changes on purpose, record them again:
//   TESSIT_REGEN_GOLDEN=1 build/debug/tests/test_app --gtest_filter='GoldenDumps*'
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

const fs::path kGolden = fs::path(TESSIT_SOURCE_DIR) / "tests" / "app" / "golden";

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Index of the first differing line, or -1.
int FirstDifference(const std::string& a, const std::string& b, std::string& lineA,
                    std::string& lineB) {
  std::istringstream ia(a);
  std::istringstream ib(b);
  for (int n = 1;; ++n) {
    const bool moreA = static_cast<bool>(std::getline(ia, lineA));
    const bool moreB = static_cast<bool>(std::getline(ib, lineB));
    if (!moreA && !moreB) {
      return -1;
    }
    if (moreA != moreB || lineA != lineB) {
      if (!moreA) {
        lineA = "(none)";
      }
      if (!moreB) {
        lineB = "(none)";
      }
      return n;
    }
  }
}

class GoldenDumps : public ::testing::TestWithParam<const char*> {};

TEST_P(GoldenDumps, MatchTheRecordedRunFrameForFrame) {
  const std::string name = GetParam();
  // One folder per test process: several checkouts may run this suite at the same time.
  const fs::path dir =
      fs::temp_directory_path() / ("tessit-golden-" + name + "-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path prefs = dir / "prefs.txt";
  fs::remove(prefs);
  // The level select starts from a dozen levels of progress.
  if (name == "select") {
    fs::copy_file(fs::path(TESSIT_SOURCE_DIR) / "docs" / "progress.prefs", prefs);
  }
  const fs::path out = dir / "dump.txt";
  const std::string command = std::string(TESSIT_BINARY_DIR) + "/tessit --headless --seed 7" +
                              " --prefs " + prefs.string() + " --script " +
                              (kGolden / (name + ".txt")).string() + " > " + out.string() + " 2> " +
                              (dir / "err.txt").string();
  ASSERT_EQ(std::system(command.c_str()), 0) << ReadAll(dir / "err.txt");
  const std::string got = ReadAll(out);
  const fs::path recorded = kGolden / (name + ".dump");
  if (std::getenv("TESSIT_REGEN_GOLDEN") != nullptr) {
    std::ofstream(recorded, std::ios::binary) << got;
  }
  std::string want;
  std::string have;
  const int line = FirstDifference(ReadAll(recorded), got, want, have);
  EXPECT_EQ(line, -1) << name << " dump " << line << " differs\nrecorded: " << want
                      << "\nnow:      " << have;
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Scripts, GoldenDumps, ::testing::Values("home", "play", "win", "select"));

}  // namespace
