#pragma once
// The commands of a script: all of a file, checked before the run starts, or standard input
// line by line as it comes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/Script.h"

class ScriptSource {
 public:
  enum class Status : std::uint8_t { Command, Pending, End, Error };
  // No script: ends at once.
  ScriptSource() = default;
  // "-": standard input. A file is read and checked whole; false with "script:LINE: reason".
  bool Open(const std::string& script, std::string& error);
  [[nodiscard]] bool active() const { return !ended_; }
  // The next command; with `block` false, Pending when standard input has nothing yet. On
  // Error, `error` holds "script:LINE: reason".
  Status Next(ScriptCommand& out, bool block, std::string& error);

 private:
  std::vector<ScriptCommand> commands_;
  std::size_t next_ = 0;
  std::unique_ptr<LineReader> stdin_;
  std::string line_;
  bool ended_ = true;
};
