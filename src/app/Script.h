#pragma once
// Script commands, one a line: wait N, click X Y, tap NAME, press R C, key back, resize W H,
// screenshot FILE.png, dump [FILE], quit. Blank lines and lines starting with # are skipped.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ScriptCommand {
  enum class Kind : std::uint8_t {
    Wait,
    Click,
    Tap,
    Press,
    KeyBack,
    Resize,
    Screenshot,
    Dump,
    Quit
  };
  Kind kind = Kind::Wait;
  int line = 0;
  int a = 0;  // wait: frames; press: row; resize: width
  int b = 0;  // press: column; resize: height
  float x = 0.0F;
  float y = 0.0F;
  std::string text;  // tap: name; screenshot, dump: file (dump: empty for standard output)
};

enum class LineParse : std::uint8_t { Command, Skip, Error };

// Parses one line (without its newline). On Error, `why` holds the reason.
LineParse ParseScriptLine(std::string_view line, ScriptCommand& out, std::string& why);

// Reads and checks a whole script file. On failure `error` holds "script:LINE: reason" or
// "script: cannot read PATH: reason" (a folder, a read error).
bool LoadScriptFile(const std::string& path, std::vector<ScriptCommand>& out, std::string& error);

// Lines from a file descriptor as they come, without blocking unless asked to. Each byte is
// looked at once, and a line may be at most `maxLine` bytes long (without its newline).
class LineReader {
 public:
  static constexpr std::size_t kMaxLine = 64 * 1024;
  // TooLong: the line numbered lineNumber() + 1 passed the limit. Error: reading failed,
  // error() says why. Both end the input.
  enum class Status : std::uint8_t { Line, Pending, End, TooLong, Error };
  explicit LineReader(int fd, std::size_t maxLine = kMaxLine) : fd_(fd), maxLine_(maxLine) {}
  // Next complete line (a last line without a newline counts at the end of input).
  Status Next(std::string& line, bool block);
  [[nodiscard]] int lineNumber() const { return lineNumber_; }
  [[nodiscard]] std::size_t maxLine() const { return maxLine_; }
  [[nodiscard]] const std::string& error() const { return error_; }
  // "script:LINE: line longer than M bytes" for TooLong.
  [[nodiscard]] std::string TooLongMessage() const;

 private:
  enum class Take : std::uint8_t { Line, None, TooLong };
  Take TakeLine(std::string& line);
  int fd_;
  std::size_t maxLine_;
  std::string buffer_;
  std::size_t start_ = 0;    // first byte not handed out yet
  std::size_t scanned_ = 0;  // bytes from start_ known to hold no newline
  bool eof_ = false;
  bool failed_ = false;
  std::string error_;
  int lineNumber_ = 0;
};
