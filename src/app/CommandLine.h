#pragma once
// The program's command line.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/backends/Backend.h"

enum class AdsMode : std::uint8_t { Offline, Test };

struct Options {
  bool headless = false;
  int frames = 0;  // 0: no limit
  std::string screenshot;
  std::optional<std::uint64_t> seed;
  std::string prefsFile;
  std::string logFile;
  std::string assetsDir;
  AdsMode ads = AdsMode::Offline;
  // The window's renderer; the headless run always draws in software.
  engine::RendererKind renderer = engine::RendererKind::GpuOrSoftware;
  std::string script;    // "-": standard input
  bool verbose = false;  // debug log lines on the terminal too
};

enum class ParseOutcome : std::uint8_t { Run, Help, Error };

// Reads argv[1..argc-1]. On Error, `error` holds a one-line reason.
ParseOutcome ParseCommandLine(int argc, const char* const* argv, Options& out, std::string& error);

std::string_view Usage();

// Helpers shared with the script reader.
bool ParseWholeNumber(std::string_view text, long long lo, long long hi, long long& out);
bool HasPngName(std::string_view path);
