#pragma once
// The level-select panel: one cell per level, open up to the highest unlocked level.
#include <vector>

#include "platform/core/Component.h"

class AddSelectItem;
class ItemUnit;

class SelectLevelScript : public engine::Component {
 public:
  AddSelectItem* addScript = nullptr;  // scene
  std::vector<ItemUnit*> listUnit;
  // True from the first tap on an open cell until the next screen reset.
  bool isSelected = false;

  // Builds the cells, once per run.
  void Preload();
  // Every cell locked or open from "maxlevel".
  void ResetContentTable();
  void SetActive(bool isActive);
  void ReSet();
};
