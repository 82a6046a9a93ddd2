#pragma once
// The script's dump of the game, one JSON object's worth of keys: the screen state, the input
// gate, the panels, the board (faces, states, where each tile shows, selection, hint,
// counters), the timer, the in-game counters and the win panel. The script driver writes the
// frame before these and the buttons and preferences after them.
#include "platform/core/Json.h"

// The game's keys, "state" to "win".
void WriteGameDump(engine::JsonWriter& out);
// The "board" entry alone.
void WriteBoardDump(engine::JsonWriter& out);
