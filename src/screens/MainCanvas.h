#pragma once
// Owns every screen panel and puts them all into a known arrangement in one call: the one way
// out of every screen.
#include <string>

#include "platform/core/Component.h"

class BackGroundScript;
class InGameScript;
class StartGameScript;
class WinScript;
class LostScript;
class PauseScript;
class FaderControl;
class SelectLevelScript;

class MainCanvas : public engine::Component {
 public:
  static MainCanvas* mainCanvas;
  static MainCanvas* Main() { return mainCanvas; }

  BackGroundScript* backGroundScript = nullptr;
  InGameScript* inGameScript = nullptr;
  StartGameScript* startGameScript = nullptr;
  WinScript* winScript = nullptr;
  LostScript* lostScript = nullptr;
  PauseScript* pauseScript = nullptr;
  FaderControl* faderScript = nullptr;
  SelectLevelScript* selectLevelScript = nullptr;
  // Deployment setting: the interstitial requested on every reset.
  std::string interstitialUnitA;

  void OnCreated() override { mainCanvas = this; }
  void OnFirstFrame() override;
  ~MainCanvas() override;

  // One-time build of the board and the level grid.
  void Preload();
  // Every panel to its start arrangement; with isContinue the level in "level" starts.
  void Reset(bool isContinue);
};
