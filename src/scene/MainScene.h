#pragma once
// The main scene: camera and backdrop, the board (BoardScene), the entrance animations, the
// timer bar, the sound player, the ad controller and the main canvas with every panel, laid
// out for the 640 x 1136 portrait view. BuildMainScene (GameHooks.h) builds it.
#include "platform/Json.h"

class MainCanvas;

// The game's part of the script's dump: state, input gate, panels, board, timer, in-game
// counters and the win panel.
void WriteGameDump(engine::JsonWriter& out);
