#pragma once
// One piece of a burst: builds its square mesh, mapped onto one ninth of the face picture.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Render.h"

class CreaterMesh : public engine::Component {
 public:
  // Which ninth: 1 bottom left, 3 bottom right, 9 top right (and any other value).
  int part = 9;

  void OnCreated() override;
  static std::shared_ptr<engine::Mesh> CreateMesh(float width, float uvWidth,
                                                  engine::Point2 uvOffset);
  static engine::Point2 OffsetOf(int part);
};
