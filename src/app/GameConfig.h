#pragma once
// The game's facts for the engine: title, data folder, how its saves merge, its portrait view
// and frame rate.
#include "platform/core/RuntimeConfig.h"

engine::RuntimeConfig GameConfig();

// Puts GameConfig() in force. The program, the tests and the benchmarks call it first, with
// RegisterTesselShader() (level/TesselShader.h); a test that changed the configuration calls it
// to put the game's back.
void UseGameConfig();
