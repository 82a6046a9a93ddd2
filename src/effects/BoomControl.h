#pragma once
// The pool of pair bursts. The pool only grows; the last burst returned is the first reused.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Template.h"
#include "platform/ui/Render.h"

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
