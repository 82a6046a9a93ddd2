/*
 * Checks how script text becomes commands at three levels: ParseScriptLine on single lines,
 * LoadScriptFile on a whole file and LineReader on a descriptor. Two tables drive the line tests,
 * one row per test: good rows pin the exact command fields, bad rows pin a fragment of the
 * message. In the reader tests the order of writes, reads and closes matters, because each
 * expected status follows from the bytes written so far and from whether the write end is still
 * open.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Script.h"

namespace {

using Kind = ScriptCommand::Kind;

// Each row states every field the test compares, so a value that strays into an unused field fails
// too: "wait 30" must leave b at 0 and the text empty.
struct GoodLine {
  const char* line;
  Kind kind;
  int a;
  int b;
  const char* text;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// GoodLine. Failures then name the script line instead of dumping the bytes of the struct.
void PrintTo(const GoodLine& c, std::ostream* os) { *os << '"' << c.line << '"'; }

class GoodScriptLineTest : public ::testing::TestWithParam<GoodLine> {};

TEST_P(GoodScriptLineTest, IsReadAsItsCommand) {
  const GoodLine& c = GetParam();
  ScriptCommand cmd;
  std::string why;
  ASSERT_EQ(ParseScriptLine(c.line, cmd, why), LineParse::Command) << why;
  EXPECT_EQ(cmd.kind, c.kind);
  EXPECT_EQ(cmd.a, c.a);
  EXPECT_EQ(cmd.b, c.b);
  EXPECT_EQ(cmd.text, c.text);
}

// The second row covers leading blanks, a tab as separator, a carriage return at the end and a
// wait of zero. The two dump rows show that the file name is optional and that leaving it out
// gives an empty text.
INSTANTIATE_TEST_SUITE_P(Table, GoodScriptLineTest,
                         ::testing::Values(GoodLine{"wait 30", Kind::Wait, 30, 0, ""},
                                           GoodLine{"  wait\t0\r", Kind::Wait, 0, 0, ""},
                                           GoodLine{"tap StartGameScript/StartPlayGame", Kind::Tap,
                                                    0, 0, "StartGameScript/StartPlayGame"},
                                           GoodLine{"press 3 11", Kind::Press, 3, 11, ""},
                                           GoodLine{"key back", Kind::KeyBack, 0, 0, ""},
                                           GoodLine{"resize 900 1600", Kind::Resize, 900, 1600, ""},
                                           GoodLine{"screenshot shots/home.png", Kind::Screenshot,
                                                    0, 0, "shots/home.png"},
                                           GoodLine{"dump", Kind::Dump, 0, 0, ""},
                                           GoodLine{"dump state.json", Kind::Dump, 0, 0,
                                                    "state.json"},
                                           GoodLine{"quit", Kind::Quit, 0, 0, ""}));

// Kept out of the table because the coordinates arrive in x and y as floats. A fraction is
// accepted, and so is 1136, the very edge of the 640 x 1136 range.
TEST(ScriptLineTest, ClickTakesCanvasCoordinates) {
  ScriptCommand cmd;
  std::string why;
  ASSERT_EQ(ParseScriptLine("click 320.5 1136", cmd, why), LineParse::Command) << why;
  EXPECT_EQ(cmd.kind, Kind::Click);
  EXPECT_FLOAT_EQ(cmd.x, 320.5F);
  EXPECT_FLOAT_EQ(cmd.y, 1136.0F);
}

TEST(ScriptLineTest, BlankAndCommentLinesAreSkipped) {
  ScriptCommand cmd;
  std::string why;
  // A lone carriage return is what an empty line of a CRLF file leaves once it is split at the
  // newline. The comment mark needs no space after it.
  for (const char* line : {"", "   \t", "# wait 3", "  #quit", "\r"}) {
    EXPECT_EQ(ParseScriptLine(line, cmd, why), LineParse::Skip) << '"' << line << '"';
  }
}

// The reason is searched for inside the message, so the message may say more around it.
struct BadLine {
  const char* line;
  const char* reason;
};

void PrintTo(const BadLine& c, std::ostream* os) { *os << '"' << c.line << '"'; }

class BadScriptLineTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadScriptLineTest, IsRefusedWithItsReason) {
  ScriptCommand cmd;
  std::string why;
  ASSERT_EQ(ParseScriptLine(GetParam().line, cmd, why), LineParse::Error);
  EXPECT_NE(why.find(GetParam().reason), std::string::npos) << why;
}

// Commands are case-sensitive, as "Wait 3" shows. 641 is one past the allowed width, and "nan"
// must end in the same range message: every ordered comparison with NaN is false, so a test for
// "too small or too large" alone would let it through.
INSTANTIATE_TEST_SUITE_P(
    Table, BadScriptLineTest,
    ::testing::Values(
        BadLine{"jump 3", "unknown command 'jump'"}, BadLine{"Wait 3", "unknown command 'Wait'"},
        BadLine{"wait", "usage: wait N"}, BadLine{"wait 1 2", "usage: wait N"},
        BadLine{"wait -1", "not a number of frames"}, BadLine{"wait 1.5", "not a number of frames"},
        BadLine{"click 10", "usage: click X Y"}, BadLine{"click 641 10", "640 x 1136"},
        BadLine{"click 10 -1", "640 x 1136"}, BadLine{"click nan 1", "640 x 1136"},
        BadLine{"tap", "usage: tap NAME"}, BadLine{"tap a b", "usage: tap NAME"},
        BadLine{"press 1", "usage: press R C"}, BadLine{"press a 1", "not a row and a column"},
        BadLine{"key enter", "unknown key 'enter'"}, BadLine{"resize 0 100", "not a size"},
        BadLine{"screenshot shot.bmp", "does not end in .png"},
        BadLine{"dump a b", "usage: dump [FILE]"}, BadLine{"quit now", "usage: quit"},
        BadLine{"wait 1 2 3 4 5 6 7", "usage: wait N"}));

TEST(ScriptFileTest, BadLineIsReportedWithItsLineNumber) {
  std::string path = (std::filesystem::temp_directory_path() / "tessit-script-XXXXXX").string();
  // mkstemp writes the chosen name over the six X's, hence the writable path.data(). It also
  // creates and opens the file; that descriptor is closed because the streams below open the file
  // by name.
  const int fd = ::mkstemp(path.data());
  ASSERT_GE(fd, 0);
  ::close(fd);
  std::ofstream(path) << "# opening\n\nwait 2\ndump\nclikc 1 2\nquit\n";
  std::vector<ScriptCommand> commands;
  std::string error;
  EXPECT_FALSE(LoadScriptFile(path, commands, error));
  EXPECT_EQ(error, "script:5: unknown command 'clikc'");

  // Opening the stream again truncates the file. The same vector is passed a second time, and the
  // size of 2 below proves that nothing from the failed load is added to the result.
  std::ofstream(path) << "wait 2\n# note\ndump\n";
  ASSERT_TRUE(LoadScriptFile(path, commands, error)) << error;
  ASSERT_EQ(commands.size(), 2U);
  EXPECT_EQ(commands[1].line, 3);
  std::filesystem::remove(path);
}

}  // namespace

namespace {

TEST(LineReaderTest, HandsOutWholeLinesAsTheyArrive) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  LineReader reader(fds[0]);
  std::string line;
  // The pipe is empty but its write end is open, so the answer is Pending and not End.
  EXPECT_EQ(reader.Next(line, false), LineReader::Status::Pending);
  ASSERT_EQ(::write(fds[1], "wait 1\ndu", 9), 9);
  ASSERT_EQ(reader.Next(line, false), LineReader::Status::Line);
  EXPECT_EQ(line, "wait 1");
  EXPECT_EQ(reader.Next(line, false), LineReader::Status::Pending);
  // The reader has to keep "du" from the first write and join it to "mp". "quit" has no newline
  // and still counts as a line once the write end is closed.
  ASSERT_EQ(::write(fds[1], "mp\nquit", 7), 7);
  ::close(fds[1]);
  ASSERT_EQ(reader.Next(line, true), LineReader::Status::Line);
  EXPECT_EQ(line, "dump");
  ASSERT_EQ(reader.Next(line, true), LineReader::Status::Line);
  EXPECT_EQ(line, "quit");
  EXPECT_EQ(reader.lineNumber(), 3);
  EXPECT_EQ(reader.Next(line, true), LineReader::Status::End);
  ::close(fds[0]);
}

}  // namespace

namespace {

// The limit of 8 leaves out the newline: "12345678" passes although nine bytes arrive for it.
TEST(LineReaderTest, LineOfTheLimitIsReadAndOneByteMoreEndsTheInput) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  LineReader reader(fds[0], 8);
  std::string line;
  // Byte by byte, as a slow writer delivers it.
  std::vector<std::string> lines;
  for (const char ch : std::string("12345678\nwait 1\n")) {
    ASSERT_EQ(::write(fds[1], &ch, 1), 1);
    const LineReader::Status got = reader.Next(line, false);
    EXPECT_EQ(got, ch == '\n' ? LineReader::Status::Line : LineReader::Status::Pending);
    if (got == LineReader::Status::Line) {
      lines.push_back(line);
    }
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"12345678", "wait 1"}));
  // Nine bytes and no newline yet: refused without waiting for the rest.
  ASSERT_EQ(::write(fds[1], "123456789", 9), 9);
  EXPECT_EQ(reader.Next(line, false), LineReader::Status::TooLong);
  // Two lines were handed out before, so the refused one is number 3.
  EXPECT_EQ(reader.TooLongMessage(), "script:3: line longer than 8 bytes");
  // The refusal is final: another call gives TooLong again and does not resume in the middle of
  // the line.
  EXPECT_EQ(reader.Next(line, true), LineReader::Status::TooLong);
  ::close(fds[1]);
  ::close(fds[0]);
}

// A directory can be opened for reading, but read() on it fails with EISDIR, which gives a real
// read error without a fake descriptor.
TEST(LineReaderTest, ReadErrorIsReportedNotTakenForTheEnd) {
  const int fd = ::open(std::filesystem::temp_directory_path().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  LineReader reader(fd);
  std::string line;
  EXPECT_EQ(reader.Next(line, true), LineReader::Status::Error);
  EXPECT_EQ(reader.error(), "Is a directory");
  ::close(fd);
}

}  // namespace
