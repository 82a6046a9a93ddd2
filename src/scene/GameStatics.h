#pragma once
// The game's static state in one place: the screen state and input gate, the face material
// cache and the registries the components fill in when they are created.

// Puts every static of the game back as it is at program start. Runs before a scene is built
// (BuildMainScene calls it) and before every test; never while a scene is alive.
void ResetGameStatics();
