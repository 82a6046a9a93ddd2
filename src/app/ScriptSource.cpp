/*
 * Hands out script commands one at a time, from a list parsed up front or from standard input;
 * whether stdin_ is set picks the source. Open chooses it, then Next is called repeatedly. Once
 * ended_ is set, by the end of the script or by an error, Next keeps answering End.
 */
#include "app/ScriptSource.h"

#include <unistd.h>

bool ScriptSource::Open(const std::string& script, std::string& error) {
  ended_ = script.empty();
  if (script == "-") {
    stdin_ = std::make_unique<LineReader>(STDIN_FILENO);
    return true;
  }
  return script.empty() || LoadScriptFile(script, commands_, error);
}

ScriptSource::Status ScriptSource::Next(ScriptCommand& out, bool block, std::string& error) {
  if (ended_) {
    return Status::End;
  }
  if (!stdin_) {
    // ended_ turns true only on the call after the last command, so active() still holds while
    // that command is carried out.
    if (next_ == commands_.size()) {
      ended_ = true;
      return Status::End;
    }
    out = commands_[next_++];
    return Status::Command;
  }
  for (;;) {
    switch (stdin_->Next(line_, block)) {
      case LineReader::Status::Pending:
        return Status::Pending;
      case LineReader::Status::End:
        ended_ = true;
        return Status::End;
      case LineReader::Status::Line:
        break;
      case LineReader::Status::TooLong:
        error = stdin_->TooLongMessage();
        ended_ = true;
        return Status::Error;
      case LineReader::Status::Error:
        error = "script: cannot read standard input: " + stdin_->error();
        ended_ = true;
        return Status::Error;
    }
    std::string why;
    switch (ParseScriptLine(line_, out, why)) {
      case LineParse::Command:
        out.line = stdin_->lineNumber();
        return Status::Command;
      case LineParse::Skip:
        // This continues the outer loop: the same call reads on until a command, Pending, End or
        // an error.
        continue;
      case LineParse::Error:
        error = "script:" + std::to_string(stdin_->lineNumber()) + ": " + why;
        ended_ = true;
        return Status::Error;
    }
  }
}
