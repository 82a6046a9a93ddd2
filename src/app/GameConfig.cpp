/*
 * Builds the engine settings for this game and puts them in force; script clicks are checked
 * against the view size set here.
 */
#include "app/GameConfig.h"

#include "services/Settings.h"

engine::RuntimeConfig GameConfig() {
  engine::RuntimeConfig config;
  config.title = "Tessit";
  config.dataFolder = "tessit";
  config.viewWidth = 640;
  config.viewHeight = 1136;
  // The window opens at three quarters of the view.
  config.windowWidth = 480;
  config.windowHeight = 852;
  config.targetFrameRate = 60;
  // A two-second stall moves the game on by a third of a second.
  config.maxFrameTime = 1.0F / 3.0F;
  config.prefsMerge = &Settings::MergeOf;
  return config;
}

void UseGameConfig() { engine::SetRuntimeConfig(GameConfig()); }
