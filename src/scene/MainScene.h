#pragma once
// The main scene: camera and backdrop, the board (BoardScene), the entrance animations, the
// timer bar, the sound player, the ad controller and the main canvas with every panel, laid
// out for the 640 x 1136 portrait view. BuildMainScene (GameHooks.h) builds it; its state is
// written out by GameDump.
