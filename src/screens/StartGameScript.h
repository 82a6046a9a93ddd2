#pragma once
// The home panel (play, continue, the two switches, store and social links, exit) and the one
// level start, Midle, that every path into play goes through.
#include <string>

#include "platform/core/Component.h"

namespace engine {
struct Texture;
class Image;
}  // namespace engine

class StartGameScript : public engine::Component {
 public:
  const engine::Texture* soundOnTexture = nullptr;
  const engine::Texture* SoundOffTexture = nullptr;
  engine::Image* soundImage = nullptr;
  const engine::Texture* musicOnTexture = nullptr;
  const engine::Texture* musicOffTexture = nullptr;
  engine::Image* musicImage = nullptr;
  // Deployment settings.
  std::string rateUrl;
  std::string moreGamesUrl;
  std::string pageID;
  std::string pageName;
  std::string interstitialUnitB;

  void OnCreated() override;

  // Buttons.
  void StartPlayGame();
  void ContinueClick();
  void SoundClick();
  void MusicClick();
  void RateClick();
  void MoreClick();
  void FbClick();
  void ExitClick();

  // Called by the screen reset with isActive = not continuing.
  void Reset(bool isActive);
  void SetActive(bool isActive);
  // Called by a level cell: store the level, then fade into its start.
  void StartPlayLevel(int level);
  void Midle();
  void MidleToSelect();
  void MidleTryAgain();
  void ChangeSoundTexture(bool isOn);
  void ChangeMusicTexture(bool isOn);
  // Countdown of a level: max(108, 168 - 2 x level) seconds.
  static float GetTime(float currentLevel);

 private:
  static bool OnHome();
};
