// tessit: the game in a window, or headless for tests, screenshots and scripted runs.
#include <csignal>
#include <cstdio>
#include <string>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/GameConfig.h"
#include "level/TesselShader.h"

int main(int argc, char** argv) {
  // A closed pipe on standard output (a driving program that went away) must not kill the run.
  std::signal(SIGPIPE, SIG_IGN);
  UseGameConfig();
  RegisterTesselShader();
  Options options;
  std::string error;
  switch (ParseCommandLine(argc, argv, options, error)) {
    case ParseOutcome::Help:
      std::fwrite(Usage().data(), 1, Usage().size(), stdout);
      return 0;
    case ParseOutcome::Error:
      std::fprintf(stderr, "tessit: %s\n", error.c_str());
      std::fwrite(Usage().data(), 1, Usage().size(), stderr);
      return 2;
    case ParseOutcome::Run:
      break;
  }
  return RunGame(options);
}
