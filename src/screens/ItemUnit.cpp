/*
 * Switches a level cell between its locked and open looks and runs the tap that starts its level.
 * A tap passes two gates: running, which belongs to this cell, and isSelected on the level-select
 * panel, which all cells share and the canvas reset clears.
 */
#include "screens/ItemUnit.h"

#include <string>

#include "effects/EffectControl.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Services.h"
#include "platform/ui/Ui.h"
#include "screens/MainCanvas.h"
#include "screens/SelectLevelScript.h"
#include "screens/StarLevelControl.h"
#include "screens/StartGameScript.h"
#include "services/MainAudio.h"
#include "services/Settings.h"

namespace {
constexpr engine::Point3 kOne{1.0F, 1.0F, 1.0F};
}

void ItemUnit::SetLock() {
  lockObj->SetActive(true);
  openObj->SetActive(false);
  star1->SetActiveObj(false);
  star2->SetActiveObj(false);
  star3->SetActiveObj(false);
}

void ItemUnit::SetOpen(int maxLv) {
  lockObj->SetActive(false);
  openObj->SetActive(true);
  numberText->SetText(std::to_string(index));
  // The highest unlocked level shows no stars: with maxLv 7, cell 7 hides its slots while cell 6
  // goes on to its stored result.
  if (index == maxLv) {
    star1->SetActiveObj(false);
    star2->SetActiveObj(false);
    star3->SetActiveObj(false);
    return;
  }
  star1->SetActive(true);
  star2->SetActive(true);
  star3->SetActive(true);
  // All three stars are on by now and are taken away: 1 turns off the second and third, 2 only the
  // third.
  const int s = Settings::GetStar(index);
  if (s == 1) {
    star2->SetActive(false);
    star3->SetActive(false);
  } else if (s == 2) {
    star3->SetActive(false);
  }
}

// A tap routine that did not finish would leave the cell zoomed and deaf to taps, so both are put
// back here.
void ItemUnit::OnEnabled() {
  running = false;
  transform().setLocalScale(kOne);
}

void ItemUnit::OnTap() {
  if (!running && !MainCanvas::mainCanvas->selectLevelScript->isSelected) {
    StartCoroutine(ButtonClick());
  }
}

engine::Routine ItemUnit::ButtonClick() {
  // Set before the first wait, so a tap on another cell during the zoom is turned away.
  MainCanvas::mainCanvas->selectLevelScript->isSelected = true;
  running = true;
  co_await EffectControl::TapZoom(transform(), kOne, scaleZoom, timeZoomOut);
  MainCanvas::mainCanvas->startGameScript->StartPlayLevel(index);
  MainAudio::main->PlaySound(TypeAudio::SoundClick);
  co_await EffectControl::TapZoom(transform(), scaleZoom, kOne, timeZoomIn);
  co_await engine::WaitSeconds{kRestSeconds};
  running = false;
}
