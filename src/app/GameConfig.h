#pragma once
// The game's facts for the engine: title, data folder, how its saves merge, its portrait view
// and frame rate.
#include "platform/core/RuntimeConfig.h"

engine::RuntimeConfig GameConfig();

// Puts GameConfig() in force and registers the game's face shader; the program, the tests and
// the benchmarks call it first.
void UseGameConfig();
