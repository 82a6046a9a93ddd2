/*
 * Gives each burst piece its own square mesh at creation, textured with the ninth of the picture
 * that `part` selects. `part` therefore has to be set before OnCreated runs.
 */
#include "effects/CreaterMesh.h"

#include "platform/core/SceneObject.h"

namespace {
constexpr float kPieceWidth = 0.33F;
constexpr float kStep = 0.33F;
}  // namespace

engine::Point2 CreaterMesh::OffsetOf(int part) {
  if (part < 1 || part > 8) {
    part = 9;
  }
  // Column is k % 3 and row is k / 3, counted from the bottom left: part 6 gives k = 5, column 2,
  // row 1, offset (0.66, 0.33).
  const int k = part - 1;
  return {static_cast<float>(k % 3) * kStep, static_cast<float>(k / 3) * kStep};
}

std::shared_ptr<engine::Mesh> CreaterMesh::CreateMesh(float width, float uvWidth,
                                                      engine::Point2 uvOffset) {
  auto mesh = std::make_shared<engine::Mesh>();
  // Centring the square on the origin makes the piece turn and scale about its own middle.
  const float h = width * 0.5F;
  mesh->vertices = {{-h, -h, 0.0F}, {-h, h, 0.0F}, {h, h, 0.0F}, {h, -h, 0.0F}};
  mesh->uv = {uvOffset, uvOffset + engine::Point2{0.0F, uvWidth},
              uvOffset + engine::Point2{uvWidth, uvWidth},
              uvOffset + engine::Point2{uvWidth, 0.0F}};
  mesh->triangles = {0, 1, 2, 0, 2, 3};
  return mesh;
}

void CreaterMesh::OnCreated() {
  if (auto* holder = gameObject().GetComponent<engine::MeshRenderer>()) {
    holder->sharedMesh = CreateMesh(kPieceWidth, kPieceWidth, OffsetOf(part));
  }
}
