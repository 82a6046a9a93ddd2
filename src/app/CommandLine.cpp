/*
 * Turns the program's arguments into an Options object, or into an error text for the user.
 * ParseCommandLine walks the arguments, handles the plain flags itself and passes each name and
 * value pair to SetValue, which validates and stores it. Rules that span several options are
 * checked after the walk, so the order of options does not matter. When an option is repeated, the
 * last value wins.
 */
#include "app/CommandLine.h"

#include <cerrno>
#include <cstdlib>

namespace {

constexpr std::string_view kUsage =
    "usage: tessit [options]\n"
    "  (no options)          play in a window\n"
    "  --headless            no window and no audio device (needs --frames or --script)\n"
    "  --frames N            run N frames at 1/60 s, then exit\n"
    "  --screenshot FILE.png draw the last frame to FILE.png (needs --frames)\n"
    "  --seed N              random seed (default: 1 headless, random in a window)\n"
    "  --prefs FILE          preference file (default: the user's data folder)\n"
    "  --log FILE            append the debug log and every error line to FILE\n"
    "  --verbose             show the debug log on the terminal too (errors always show)\n"
    "  --assets DIR          assets folder (default: found next to the program)\n"
    "  --ads offline|test    advertising: loads fail (default) or show a test card\n"
    "  --renderer gl|software  how the window draws (default: gl on a graphics processor,\n"
    "                        else software)\n"
    "  --script FILE|-       run the commands of FILE, or of standard input as they come\n"
    "  --help                show this text\n"
    "script commands, one a line: wait N, click X Y, tap NAME, press R C, key back,\n"
    "  resize W H, screenshot FILE.png, dump [FILE], quit; # starts a comment\n";

// Option names that take a value.
bool TakesValue(std::string_view name) {
  // Keep this list in step with the branches of SetValue: a name found only here would be accepted
  // and then ignored.
  return name == "--frames" || name == "--screenshot" || name == "--seed" || name == "--prefs" ||
         name == "--log" || name == "--assets" || name == "--ads" || name == "--script" ||
         name == "--renderer";
}

// Accepts the full unsigned 64-bit range. The largest value has 20 digits, hence the length limit.
// The digit check comes first because strtoull itself would accept leading spaces and a sign.
bool ParseSeed(std::string_view text, std::uint64_t& out) {
  if (text.empty() || text.size() > 20) {
    return false;
  }
  for (const char ch : text) {
    if (ch < '0' || ch > '9') {
      return false;
    }
  }
  const std::string s(text);
  // strtoull sets errno only on failure, so it is cleared first. This catches 20-digit numbers
  // that are too large, such as 99999999999999999999.
  errno = 0;
  char* end = nullptr;
  const unsigned long long v = std::strtoull(s.c_str(), &end, 10);
  if (errno != 0 || end != s.c_str() + s.size()) {
    return false;
  }
  out = v;
  return true;
}

bool SetValue(std::string_view name, std::string_view value, Options& out, std::string& error) {
  // Fills in the error and returns false, so a branch can reject its value in one statement.
  const auto bad = [&](std::string_view what) {
    error = std::string(name) + ": " + std::string(what) + ", got '" + std::string(value) + "'";
    return false;
  };
  // Reached by "--log=" as well as by an empty separate argument.
  if (value.empty()) {
    error = std::string(name) + ": empty value";
    return false;
  }
  if (name == "--frames") {
    long long n = 0;
    // The upper limit also keeps the cast to int below within range.
    if (!ParseWholeNumber(value, 1, 100000000, n)) {
      return bad("needs a whole number of frames from 1 to 100000000");
    }
    out.frames = static_cast<int>(n);
  } else if (name == "--screenshot") {
    if (!HasPngName(value)) {
      return bad("needs a file name ending in .png");
    }
    out.screenshot = value;
  } else if (name == "--seed") {
    std::uint64_t seed = 0;
    if (!ParseSeed(value, seed)) {
      return bad("needs a whole number from 0 to 18446744073709551615");
    }
    out.seed = seed;
  } else if (name == "--prefs") {
    out.prefsFile = value;
  } else if (name == "--log") {
    out.logFile = value;
  } else if (name == "--assets") {
    out.assetsDir = value;
  } else if (name == "--ads") {
    if (value == "offline") {
      out.ads = AdsMode::Offline;
    } else if (value == "test") {
      out.ads = AdsMode::Test;
    } else {
      return bad("needs offline or test");
    }
  } else if (name == "--renderer") {
    if (value == "gl") {
      out.renderer = engine::RendererKind::Gl;
    } else if (value == "software") {
      out.renderer = engine::RendererKind::Software;
    } else {
      return bad("needs gl or software");
    }
  } else if (name == "--script") {
    out.script = value;
  }
  return true;
}

}  // namespace

std::string_view Usage() { return kUsage; }

// Accepts an optional '-' followed by digits only, with both limits included. On failure out is
// left unchanged. For "-42", i starts at 1, v grows to 4 and then 42, and the sign is applied
// last.
bool ParseWholeNumber(std::string_view text, long long lo, long long hi, long long& out) {
  std::size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) {
    i = 1;
  }
  // Rejects an empty text and a lone "-". At most 12 digits, leading zeros included, keep v below
  // 10^12, so the sum cannot overflow.
  if (i == text.size() || text.size() - i > 12) {
    return false;
  }
  long long v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') {
      return false;
    }
    v = v * 10 + (text[i] - '0');
  }
  if (negative) {
    v = -v;
  }
  if (v < lo || v > hi) {
    return false;
  }
  out = v;
  return true;
}

// Requires at least one character of file name before the extension, in either letter case:
// "a.PNG" passes, while ".png" and "shots/.png" do not.
bool HasPngName(std::string_view path) {
  if (path.size() < 5) {
    return false;
  }
  std::string ext(path.substr(path.size() - 4));
  for (char& ch : ext) {
    if (ch >= 'A' && ch <= 'Z') {
      ch = static_cast<char>(ch - 'A' + 'a');
    }
  }
  const char before = path[path.size() - 5];
  return ext == ".png" && before != '/';
}

// Stops at the first help request or error. Help therefore wins over mistakes after it, but not
// over one before it. Options is reset first, so nothing from an earlier call remains.
ParseOutcome ParseCommandLine(int argc, const char* const* argv, Options& out, std::string& error) {
  out = Options{};
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      return ParseOutcome::Help;
    }
    if (arg == "--headless") {
      out.headless = true;
      continue;
    }
    if (arg == "--verbose") {
      out.verbose = true;
      continue;
    }
    std::string_view name = arg;
    std::string_view value;
    bool hasValue = false;
    const std::size_t eq = arg.find('=');
    // Splits at the first '=', so "--prefs=a=b" gives the value "a=b".
    if (arg.substr(0, 2) == "--" && eq != std::string_view::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
      hasValue = true;
    }
    // A plain flag written with a value, such as "--headless=1", also ends up here and is reported
    // as unknown.
    if (!TakesValue(name)) {
      error = arg.substr(0, 2) == "--" || (arg.size() > 1 && arg[0] == '-')
                  ? "unknown option " + std::string(name)
                  : "unexpected argument '" + std::string(arg) + "'";
      return ParseOutcome::Error;
    }
    if (!hasValue) {
      if (i + 1 >= argc) {
        error = std::string(name) + ": missing value";
        return ParseOutcome::Error;
      }
      // The next argument is taken whatever it looks like, which lets "--script -" mean standard
      // input. It also means "--log --verbose" logs to a file named "--verbose".
      value = argv[++i];
    }
    if (!SetValue(name, value, out, error)) {
      return ParseOutcome::Error;
    }
  }
  // A frame count of 0 can only mean that --frames was not given, since SetValue accepts 1 and up.
  // Without a window, a run needs one of these two to tell it when to end.
  if (out.headless && out.frames == 0 && out.script.empty()) {
    error = "--headless needs --frames N or --script";
    return ParseOutcome::Error;
  }
  if (!out.screenshot.empty() && out.frames == 0) {
    error = "--screenshot needs --frames N";
    return ParseOutcome::Error;
  }
  return ParseOutcome::Run;
}
