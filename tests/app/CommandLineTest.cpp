/*
 * Passes argument lists to ParseCommandLine and checks the outcome, the filled options and the
 * error text. The Parse helper adds the program name, so the tests list just the real arguments.
 * Accepted lines and help have their own tests, while refused lines form a table run by one
 * parameterised test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

// Takes the list by value because it inserts argv[0]; the table's entries are const and stay
// unchanged. An empty list thus becomes an argc of 1.
ParseOutcome Parse(std::vector<const char*> args, Options& out, std::string& error) {
  args.insert(args.begin(), "tessit");
  return ParseCommandLine(static_cast<int>(args.size()), args.data(), out, error);
}

TEST(CommandLineTest, NoArgumentsPlaysInAWindow) {
  Options o;
  std::string error;
  ASSERT_EQ(Parse({}, o, error), ParseOutcome::Run);
  EXPECT_FALSE(o.headless);
  EXPECT_EQ(o.frames, 0);
  EXPECT_FALSE(o.seed.has_value());
  EXPECT_EQ(o.ads, AdsMode::Offline);
  EXPECT_EQ(o.renderer, engine::RendererKind::GpuOrSoftware);
  EXPECT_FALSE(o.verbose);
}

TEST(CommandLineTest, EveryOptionIsReadInBothSpellings) {
  Options o;
  std::string error;
  // Mixes "--name value" with "--name=value". The seed is the largest 64-bit unsigned number, the
  // upper-case PNG ending is accepted, and the lone "-" is taken as the script's value, not as an
  // option.
  ASSERT_EQ(Parse({"--headless", "--frames=5", "--screenshot", "out.PNG", "--seed",
                   "18446744073709551615", "--prefs", "p.txt", "--log=l.txt", "--assets", "a",
                   "--ads", "test", "--script", "-", "--verbose", "--renderer=software"},
                  o, error),
            ParseOutcome::Run)
      << error;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 5);
  EXPECT_EQ(o.screenshot, "out.PNG");
  EXPECT_EQ(o.seed, 18446744073709551615ULL);
  EXPECT_EQ(o.prefsFile, "p.txt");
  EXPECT_EQ(o.logFile, "l.txt");
  EXPECT_EQ(o.assetsDir, "a");
  EXPECT_EQ(o.ads, AdsMode::Test);
  EXPECT_EQ(o.script, "-");
  EXPECT_EQ(o.renderer, engine::RendererKind::Software);
  EXPECT_TRUE(o.verbose);
}

TEST(CommandLineTest, HelpWinsOverWhatFollows) {
  Options o;
  std::string error;
  // Parsing stops at --help, so --bogus is not reported, nor is --headless refused for lacking
  // --frames or --script.
  EXPECT_EQ(Parse({"--headless", "--help", "--bogus"}, o, error), ParseOutcome::Help);
}

struct BadCase {
  std::vector<const char*> args;
  // A fragment to look for in the message, not the whole text, so an entry can be as short as
  // ".png".
  const char* reason;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as raw bytes.
void PrintTo(const BadCase& c, std::ostream* os) {
  for (const char* a : c.args) {
    *os << a << ' ';
  }
}

class BadCommandLineTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadCommandLineTest, IsRefusedWithAOneLineReason) {
  Options o;
  std::string error;
  ASSERT_EQ(Parse(GetParam().args, o, error), ParseOutcome::Error);
  EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

// The seed 18446744073709551616 is one above the 64-bit maximum and must be refused, not wrapped
// to 0. A value that is absent and one that is empty get different messages. Several of the last
// rows have valid single options that fail only in combination.
INSTANTIATE_TEST_SUITE_P(
    Table, BadCommandLineTest,
    ::testing::Values(BadCase{{"--bogus"}, "unknown option --bogus"},
                      BadCase{{"-x"}, "unknown option -x"},
                      BadCase{{"stray"}, "unexpected argument 'stray'"},
                      BadCase{{"--frames"}, "--frames: missing value"},
                      BadCase{{"--frames", "0"}, "--frames: needs a whole number"},
                      BadCase{{"--frames", "-3"}, "--frames"}, BadCase{{"--frames", "12x"}, "12x"},
                      BadCase{{"--frames="}, "--frames: empty value"},
                      BadCase{{"--seed", "-1"}, "--seed"},
                      BadCase{{"--seed", "18446744073709551616"}, "--seed"},
                      BadCase{{"--ads", "online"}, "needs offline or test"},
                      BadCase{{"--renderer", "vulkan"}, "needs gl or software"},
                      BadCase{{"--frames", "3", "--screenshot", "out.jpg"}, ".png"},
                      BadCase{{"--prefs", ""}, "--prefs: empty value"},
                      BadCase{{"--headless"}, "--headless needs --frames N or --script"},
                      BadCase{{"--screenshot", "a.png"}, "--screenshot needs --frames N"},
                      BadCase{{"--headless=1"}, "unknown option --headless"}));

}  // namespace
