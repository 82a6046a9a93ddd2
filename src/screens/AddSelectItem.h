#pragma once
// Builds the level-select cells from a template, row x col of them, numbered 1 upwards in
// creation order (which is also their child order in the grid).
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Template.h"

namespace engine {
class GridLayout;
}

class ItemUnit;

class AddSelectItem : public engine::Component {
 public:
  engine::Template item;               // scene: one cell; its first child carries the ItemUnit
  int row = 10;                        // scene
  int col = 10;                        // scene
  engine::GridLayout* grid = nullptr;  // scene
  std::vector<ItemUnit*> listUnit;
  int count = 0;
  // Scene: told about every cell once it is numbered (the scene names it for scripts).
  std::function<void(ItemUnit&)> onItemBuilt;

  void CreateTable();
  void AddItem();
};
