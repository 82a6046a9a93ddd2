/*
 * Turns script text into checked commands, from a whole file or from a descriptor that delivers
 * bytes bit by bit. LineReader gathers bytes into a buffer and hands out one line at a time;
 * ParseScriptLine splits a line into words, finds the command in a table and lets that row's
 * reader check and convert the arguments. LoadScriptFile joins the two and stops at the first bad
 * line. Errors travel back as one-line reasons, and the line number is added by the code that
 * holds the reader.
 */
#include "app/Script.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "app/CommandLine.h"
#include "platform/core/RuntimeConfig.h"

namespace {

// Room for four arguments after the command name, so a word array has five slots. No command takes
// more than two; the spare slots let an overlong line be split and then refused with its usage.
constexpr std::size_t kMaxArgs = 4;

// Splits on spaces and tabs; false when there are more than kMaxArgs + 1 words.
std::size_t Split(std::string_view line, std::string_view (&words)[kMaxArgs + 1], bool& tooMany) {
  std::size_t n = 0;
  tooMany = false;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
      ++i;
    }
    // Trailing blanks end here; without this check they would add an empty word.
    if (i == line.size()) {
      break;
    }
    std::size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t') {
      ++j;
    }
    // A sixth word is noted but not stored, which keeps n within the array.
    if (n == kMaxArgs + 1) {
      tooMany = true;
      break;
    }
    words[n++] = line.substr(i, j - i);
    i = j;
  }
  return n;
}

bool ParseCoordinate(std::string_view text, float max, float& out) {
  if (text.empty() || text.size() > 16) {
    return false;
  }
  // Letting through only digits and dots keeps signs, exponents, hexadecimal, "inf" and "nan" away
  // from strtod, which would accept them.
  for (const char ch : text) {
    if ((ch < '0' || ch > '9') && ch != '.') {
      return false;
    }
  }
  // strtod needs a terminated string, and a view into the middle of a line has no terminator.
  const std::string s(text);
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  // The end check refuses text that converts only in part: "1.2.3" stops at the second dot, and
  // "." converts nothing. The upper bound is inclusive, so 640 passes on a view 640 wide.
  if (end != s.c_str() + s.size() || !std::isfinite(v) || v < 0.0 || v > max) {
    return false;
  }
  out = static_cast<float>(v);
  return true;
}

}  // namespace

namespace {

using Words = std::string_view[kMaxArgs + 1];

// One command of the script language: its name, its form as the usage line shows it, how
// many words may follow it, and how those words fill the command (false with the reason).
struct CommandForm {
  std::string_view name;
  std::string_view usage;
  std::size_t minArgs;
  std::size_t maxArgs;
  ScriptCommand::Kind kind;
  // Called after the argument count has been checked against minArgs and maxArgs, so a reader may
  // use the words its row requires without counting them again.
  bool (*read)(const Words& w, std::size_t args, ScriptCommand& out, std::string& why);
};

std::string Pair(const Words& w) { return std::string(w[1]) + " " + std::string(w[2]); }

bool ReadWait(const Words& w, std::size_t /*args*/, ScriptCommand& out, std::string& why) {
  long long v = 0;
  // The upper bound fits an int, so the cast below loses nothing. "wait 0" is accepted and lets
  // the frame loop go straight on to the next command.
  if (!ParseWholeNumber(w[1], 0, 100000000, v)) {
    why = "wait: '" + std::string(w[1]) + "' is not a number of frames";
    return false;
  }
  out.a = static_cast<int>(v);
  return true;
}

bool ReadClick(const Words& w, std::size_t /*args*/, ScriptCommand& out, std::string& why) {
  const engine::RuntimeConfig& view = engine::runtimeConfig();
  if (!ParseCoordinate(w[1], static_cast<float>(view.viewWidth), out.x) ||
      !ParseCoordinate(w[2], static_cast<float>(view.viewHeight), out.y)) {
    why = "click: " + Pair(w) + " is not a point of the " + std::to_string(view.viewWidth) + " x " +
          std::to_string(view.viewHeight) + " canvas";
    return false;
  }
  return true;
}

bool ReadName(const Words& w, std::size_t args, ScriptCommand& out, std::string& /*why*/) {
  // For a dump without a file the text stays empty, which selects standard output.
  if (args == 1) {
    out.text = w[1];
  }
  return true;
}

bool ReadPress(const Words& w, std::size_t /*args*/, ScriptCommand& out, std::string& why) {
  long long r = 0;
  long long c = 0;
  if (!ParseWholeNumber(w[1], 0, 9999, r) || !ParseWholeNumber(w[2], 0, 9999, c)) {
    why = "press: " + Pair(w) + " is not a row and a column";
    return false;
  }
  out.a = static_cast<int>(r);
  out.b = static_cast<int>(c);
  return true;
}

bool ReadKey(const Words& w, std::size_t /*args*/, ScriptCommand& /*out*/, std::string& why) {
  if (w[1] != "back") {
    why = "key: unknown key '" + std::string(w[1]) + "' (only back)";
    return false;
  }
  return true;
}

bool ReadResize(const Words& w, std::size_t /*args*/, ScriptCommand& out, std::string& why) {
  long long width = 0;
  long long height = 0;
  if (!ParseWholeNumber(w[1], 1, 16384, width) || !ParseWholeNumber(w[2], 1, 16384, height)) {
    why = "resize: " + Pair(w) + " is not a size from 1 to 16384";
    return false;
  }
  out.a = static_cast<int>(width);
  out.b = static_cast<int>(height);
  return true;
}

bool ReadPicture(const Words& w, std::size_t /*args*/, ScriptCommand& out, std::string& why) {
  // Checking the name here reports a bad one with its script line, before any drawing is done.
  if (!HasPngName(w[1])) {
    why = "screenshot: '" + std::string(w[1]) + "' does not end in .png";
    return false;
  }
  out.text = w[1];
  return true;
}

bool ReadNothing(const Words& /*w*/, std::size_t /*args*/, ScriptCommand& /*out*/,
                 std::string& /*why*/) {
  return true;
}

using Kind = ScriptCommand::Kind;
// The counts in a row must cover the words its reader uses. A new kind also needs handling in
// ScriptDriver::Apply or in the frame loop.
constexpr CommandForm kCommands[] = {
    {"wait", "wait N", 1, 1, Kind::Wait, ReadWait},
    {"click", "click X Y", 2, 2, Kind::Click, ReadClick},
    {"tap", "tap NAME", 1, 1, Kind::Tap, ReadName},
    {"press", "press R C", 2, 2, Kind::Press, ReadPress},
    {"key", "key back", 1, 1, Kind::KeyBack, ReadKey},
    {"resize", "resize W H", 2, 2, Kind::Resize, ReadResize},
    {"screenshot", "screenshot FILE.png", 1, 1, Kind::Screenshot, ReadPicture},
    {"dump", "dump [FILE]", 0, 1, Kind::Dump, ReadName},
    {"quit", "quit", 0, 0, Kind::Quit, ReadNothing},
};

}  // namespace

LineParse ParseScriptLine(std::string_view line, ScriptCommand& out, std::string& why) {
  // Lines are cut at the newline, so a file with CRLF endings leaves a carriage return that would
  // stick to the last word.
  if (!line.empty() && line.back() == '\r') {
    line.remove_suffix(1);
  }
  Words w;
  bool tooMany = false;
  const std::size_t n = Split(line, w, tooMany);
  // Split stores no empty words, so the first character exists once n is above zero. A # counts
  // only at the start: "wait 5 # x" has three arguments and gets the usage message.
  if (n == 0 || w[0][0] == '#') {
    return LineParse::Skip;
  }
  const std::size_t args = n - 1;
  for (const CommandForm& form : kCommands) {
    if (form.name != w[0]) {
      continue;
    }
    if (tooMany || args < form.minArgs || args > form.maxArgs) {
      why = "usage: " + std::string(form.usage);
      return LineParse::Error;
    }
    // Clears what an earlier command left in a reused object, since a reader sets just the fields
    // its kind needs.
    out = ScriptCommand{};
    out.kind = form.kind;
    return form.read(w, args, out, why) ? LineParse::Command : LineParse::Error;
  }
  why = "unknown command '" + std::string(w[0]) + "'";
  return LineParse::Error;
}

// On failure `out` keeps the commands read before the bad line.
bool LoadScriptFile(const std::string& path, std::vector<ScriptCommand>& out, std::string& error) {
  out.clear();
  // Opening a folder for reading succeeds; the failure shows up at the first read and is reported
  // by the Error case below.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = "script: cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  LineReader reader(fd);
  std::string line;
  bool ok = true;
  for (bool more = true; more && ok;) {
    // The `continue` statements in this switch go to the outer loop, so a status without a line
    // skips the parsing below.
    switch (reader.Next(line, true)) {
      case LineReader::Status::Line:
        break;
      case LineReader::Status::End:
      case LineReader::Status::Pending:
        more = false;
        continue;
      case LineReader::Status::TooLong:
        error = reader.TooLongMessage();
        ok = false;
        continue;
      case LineReader::Status::Error:
        error = "script: cannot read " + path + ": " + reader.error();
        ok = false;
        continue;
    }
    ScriptCommand cmd;
    std::string why;
    switch (ParseScriptLine(line, cmd, why)) {
      case LineParse::Command:
        cmd.line = reader.lineNumber();
        out.push_back(std::move(cmd));
        break;
      case LineParse::Skip:
        break;
      case LineParse::Error:
        error = "script:" + std::to_string(reader.lineNumber()) + ": " + why;
        ok = false;
        break;
    }
  }
  ::close(fd);
  return ok;
}

std::string LineReader::TooLongMessage() const {
  return "script:" + std::to_string(lineNumber_ + 1) + ": line longer than " +
         std::to_string(maxLine_) + " bytes";
}

LineReader::Take LineReader::TakeLine(std::string& line) {
  // The search resumes where the last one stopped, so a long line is not scanned again after
  // every read.
  const std::size_t nl = buffer_.find('\n', start_ + scanned_);
  if (nl == std::string::npos) {
    scanned_ = buffer_.size() - start_;
    // Checked before a newline has been seen, so endless input without one cannot grow the buffer
    // by more than one read past the limit.
    if (scanned_ > maxLine_) {
      return Take::TooLong;
    }
    // At the end of input a non-empty rest is a last line, while an empty rest is not: "a\nb"
    // gives two lines and "a\n" gives one.
    if (!eof_ || scanned_ == 0) {
      return Take::None;
    }
  } else if (nl - start_ > maxLine_) {
    return Take::TooLong;
  }
  const std::size_t end = nl == std::string::npos ? buffer_.size() : nl;
  line.assign(buffer_, start_, end - start_);
  start_ = nl == std::string::npos ? end : nl + 1;
  scanned_ = 0;
  ++lineNumber_;
  return Take::Line;
}

// Buffered lines are handed out before the descriptor is touched, so one read may serve many
// calls. Both a failure and the end of input are recorded in a flag, and the loop goes round to
// act on it.
LineReader::Status LineReader::Next(std::string& line, bool block) {
  for (;;) {
    if (failed_) {
      return Status::Error;
    }
    switch (TakeLine(line)) {
      case Take::Line:
        return Status::Line;
      case Take::TooLong:
        // The position and line count stay put, so a further call reports TooLong again instead of
        // handing out the rest of the line.
        eof_ = true;
        return Status::TooLong;
      case Take::None:
        break;
    }
    if (eof_) {
      return Status::End;
    }
    pollfd p{fd_, POLLIN, 0};
    // A timeout of -1 waits for input; 0 returns at once, and no input then becomes Pending.
    const int ready = ::poll(&p, 1, block ? -1 : 0);
    if (ready < 0) {
      if (errno == EINTR) {
        continue;
      }
      failed_ = true;
      error_ = std::strerror(errno);
      continue;
    }
    if (ready == 0) {
      return Status::Pending;
    }
    // Drop what was handed out before the buffer grows.
    if (start_ > 0) {
      // scanned_ counts from start_, so it stays right when both the text and start_ shift.
      buffer_.erase(0, start_);
      start_ = 0;
    }
    char buf[4096];
    const ssize_t got = ::read(fd_, buf, sizeof buf);
    if (got < 0) {
      // Neither case is a failure: going back to poll waits again or reports Pending.
      if (errno == EINTR || errno == EAGAIN) {
        continue;
      }
      failed_ = true;
      error_ = std::strerror(errno);
    } else if (got == 0) {
      // TakeLine gets one more turn after this, to hand out a last line that has no newline.
      eof_ = true;
    } else {
      buffer_.append(buf, static_cast<std::size_t>(got));
    }
  }
}
