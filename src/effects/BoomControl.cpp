/*
 * Plays a burst at each of two positions, taking pooled objects first and instantiating the
 * template when the pool is empty. A burst handed out by GetBoom is reused only after SetBoom has
 * been called with it.
 */
#include "effects/BoomControl.h"

#include "effects/OrangeMest.h"
#include "platform/core/Scene.h"

void BoomControl::ShowBoom(engine::Point3 pos1, engine::Point3 pos2, const engine::Texture* tex) {
  engine::SceneObject* a = GetBoom();
  engine::SceneObject* b = GetBoom();
  if (a == nullptr || b == nullptr) {
    return;
  }
  if (auto* burst = a->GetComponent<OrangeMest>()) {
    burst->Boom(pos1, tex);
  }
  if (auto* burst = b->GetComponent<OrangeMest>()) {
    burst->Boom(pos2, tex);
  }
}

engine::SceneObject* BoomControl::GetBoom() {
  if (listBoom.empty()) {
    if (!boomTemplate.valid()) {
      return nullptr;
    }
    return &scene().Instantiate(boomTemplate);
  }
  engine::SceneObject* boom = listBoom.back();
  boom->SetActive(true);
  listBoom.pop_back();
  return boom;
}

// Return a burst once per use: the list does not check for duplicates, and a second entry would
// hand the same object to two users.
void BoomControl::SetBoom(engine::SceneObject* boom) {
  boom->SetActive(false);
  listBoom.push_back(boom);
}
