#pragma once
// One run of the program: the services, the runtime, the scene and the frame loop of the
// chosen backend.
#include "app/CommandLine.h"

// Runs the game as the options say; returns the exit status.
int RunGame(const Options& options);
