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

// Reads and checks a whole script file. On failure `error` holds "script:LINE: reason" (or
// why the file cannot be read).
bool LoadScriptFile(const std::string& path, std::vector<ScriptCommand>& out, std::string& error);

// Lines from a file descriptor as they come, without blocking unless asked to.
class LineReader {
 public:
  enum class Status : std::uint8_t { Line, Pending, End };
  explicit LineReader(int fd) : fd_(fd) {}
  // Next complete line (a last line without a newline counts at the end of input).
  Status Next(std::string& line, bool block);
  [[nodiscard]] int lineNumber() const { return lineNumber_; }

 private:
  bool TakeLine(std::string& line);
  int fd_;
  std::string buffer_;
  bool eof_ = false;
  int lineNumber_ = 0;
};
