/*
 * Takes over the cells built by AddSelectItem and opens or locks each by its position. Preload
 * must run first; with an empty list ResetContentTable changes nothing.
 */
#include "screens/SelectLevelScript.h"

#include "level/GameDefine.h"
#include "platform/core/SceneObject.h"
#include "screens/AddSelectItem.h"
#include "screens/ItemUnit.h"
#include "services/Settings.h"

void SelectLevelScript::Preload() {
  addScript->CreateTable();
  listUnit = addScript->listUnit;
}

void SelectLevelScript::ResetContentTable() {
  // A stored "maxlevel" outside 1..100 opens the levels up to the nearest real one.
  const int max = GameDefine::PlayLevel(Settings::GetMaxLevel());
  for (std::size_t i = 0; i < listUnit.size(); ++i) {
    ItemUnit* cell = listUnit[i];
    // Position i holds level i + 1: with max 7, i = 6 is open and i = 7 is locked.
    if (static_cast<int>(i) + 1 > max) {
      cell->SetLock();
      // ItemUnit::OnTap has no lock test of its own, so the component is switched off as well.
      cell->setEnabled(false);
    } else {
      cell->SetOpen(max);
      cell->setEnabled(true);
    }
  }
}

void SelectLevelScript::SetActive(bool isActive) { gameObject().SetActive(isActive); }

void SelectLevelScript::ReSet() {
  isSelected = false;
  ResetContentTable();
  SetActive(false);
}
