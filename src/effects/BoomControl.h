#pragma once
// The pool of pair bursts. The pool only grows; the last burst returned is the first reused.
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"
#include "platform/Template.h"

class BoomControl : public engine::Component {
 public:
  engine::Template boomTemplate;
  std::vector<engine::SceneObject*> listBoom;

  // Two bursts, one at each position, both showing `tex`.
  void ShowBoom(engine::Point3 pos1, engine::Point3 pos2, const engine::Texture* tex);
  // An active burst from the pool, or a new one.
  engine::SceneObject* GetBoom();
  // Hides a burst and puts it back in the pool.
  void SetBoom(engine::SceneObject* boom);
};
