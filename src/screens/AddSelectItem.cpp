/*
 * Clones row x col cells from one template into a flat list, with count as the cursor for the next
 * free slot.
 */
#include "screens/AddSelectItem.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "screens/ItemUnit.h"

void AddSelectItem::CreateTable() {
  // Sized before the loops because AddItem writes by index and does not grow the list.
  listUnit.assign(static_cast<std::size_t>(row * col), nullptr);
  for (int c = 0; c < col; ++c) {
    for (int r = 0; r < row; ++r) {
      AddItem();
    }
  }
}

void AddSelectItem::AddItem() {
  engine::SceneObject& copy = scene().Instantiate(item, &transform());
  copy.transform().setLocalScale({1.0F, 1.0F, 1.0F});
  ItemUnit* cell = copy.FirstChild()->GetComponent<ItemUnit>();
  listUnit[static_cast<std::size_t>(count)] = cell;
  cell->index = count + 1;
  ++count;
  if (onItemBuilt) {
    onItemBuilt(*cell);
  }
}
