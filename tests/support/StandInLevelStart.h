#pragma once
// Starts level `level` without the screens, for tests of the board: deals it, picks its shift
// mode, puts every tile on its cell at once and opens the input gate.
void StandInLevelStart(int level);
