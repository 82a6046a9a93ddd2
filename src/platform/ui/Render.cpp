/*
 * Keeps the shader table and the material slots that say how things look, and does the camera and
 * box geometry for drawing and picking. Materials point at table entries, so a look registered
 * again under the same name reaches the materials already using it. For a press,
 * ScreenToWorldOrigin and Forward supply a ray that BoxCollider::Raycast can test. WorldToCanvas
 * and WorldToCanvasMatrix project the other way, with the same half extents. Mesh renderers and
 * colliders add themselves to the scene's lists in OnCreated.
 */
#include "platform/ui/Render.h"

#include <algorithm>
#include <deque>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace engine {

namespace {

// A deque keeps every shader where it is while others are added.
std::deque<Shader>& Shaders() {
  // Built on the first call, so lookups work even during another file's static initialisation.
  static std::deque<Shader> shaders = [] {
    std::deque<Shader> built;
    ShaderLook texture;
    texture.texture = true;
    texture.tint = true;
    ShaderLook color;
    color.tint = true;
    ShaderLook vertexColor;
    vertexColor.tint = true;
    vertexColor.vertexColors = true;
    built.push_back({"Unlit/Texture", texture});
    built.push_back({"Unlit/Color", color});
    built.push_back({"Unlit/VertexColor", vertexColor});
    return built;
  }();
  return shaders;
}

}  // namespace

const Shader* Shader::Find(std::string_view name) {
  for (const Shader& s : Shaders()) {
    if (s.name == name) {
      return &s;
    }
  }
  return nullptr;
}

// Overwrites the look in place, so pointers handed out by Find stay valid and see the change.
const Shader& Shader::Register(std::string_view name, const ShaderLook& look) {
  for (Shader& s : Shaders()) {
    if (s.name == name) {
      s.look = look;
      return s;
    }
  }
  Shaders().push_back({std::string(name), look});
  return Shaders().back();
}

void Material::SetTexture(std::string_view name, const Texture* tex) {
  // Must come before the loop, which returns early once the slot exists; otherwise mainTexture()
  // would keep the old texture.
  if (name == kMainTexture) {
    mainTexture_ = tex;
  }
  for (auto& s : textures_) {
    if (s.name == name) {
      s.tex = tex;
      return;
    }
  }
  textures_.push_back({std::string(name), tex});
}

const Texture* Material::GetTexture(std::string_view name) const {
  for (const auto& s : textures_) {
    if (s.name == name) {
      return s.tex;
    }
  }
  return nullptr;
}

void Material::SetFloat(std::string_view name, float value) {
  for (auto& s : floats_) {
    if (s.name == name) {
      s.value = value;
      return;
    }
  }
  floats_.push_back({std::string(name), value});
}

// A name that was never set reads as 0, the same as one set to 0.
float Material::GetFloat(std::string_view name) const {
  for (const auto& s : floats_) {
    if (s.name == name) {
      return s.value;
    }
  }
  return 0.0F;
}

void Material::SetColor(std::string_view name, Color value) {
  // Keeps color() in step with the slot, as SetTexture does for the main texture.
  if (name == kColor) {
    color_ = value;
  }
  for (auto& s : colors_) {
    if (s.name == name) {
      s.value = value;
      return;
    }
  }
  colors_.push_back({std::string(name), value});
}

Color Material::GetColor(std::string_view name) const {
  for (const auto& s : colors_) {
    if (s.name == name) {
      return s.value;
    }
  }
  return {};
}

// Copies the slots of the current material, so later changes through the result don't reach others
// sharing the original. Without a material it starts from the plain textured shader.
Material& MeshRenderer::material() {
  if (!own_) {
    own_ = material_ != nullptr ? std::make_unique<Material>(*material_)
                                : std::make_unique<Material>(Shader::Find("Unlit/Texture"));
    material_ = own_.get();
  }
  return *own_;
}

void MeshRenderer::OnCreated() { scene().meshRenderers.push_back(this); }

Point3 Camera::Forward() const { return transform().rotation().Rotate({0, 0, 1}); }

Point3 Camera::ScreenToWorldOrigin(Point2 canvasPoint) const {
  // Canvas point to view-plane offsets, in world units.
  const float halfH = orthographicSize;
  const float halfW = orthographicSize * aspect;
  const auto viewW = static_cast<float>(runtimeConfig().viewWidth);
  const auto viewH = static_cast<float>(runtimeConfig().viewHeight);
  // Maps 0 .. viewW to -halfW .. halfW: with halfW 2.5, a quarter of the way across gives (0.5 -
  // 1) * 2.5 = -1.25. The y line is flipped because canvas y runs down.
  const float vx = (canvasPoint.x / viewW * 2.0F - 1.0F) * halfW;
  const float vy = (1.0F - canvasPoint.y / viewH * 2.0F) * halfH;
  const Quat r = transform().rotation();
  // Start well behind the camera so objects on either side of it are hit.
  return transform().position() + r.Rotate({vx, vy, -1000.0F});
}

Matrix4 Camera::WorldToCanvasMatrix(float width, float height) const {
  const Quat inv = transform().rotation().Inverse();
  const Point3 pos = transform().position();
  Matrix4 view;
  // The view matrix's columns are the world axes turned into camera space, followed by the
  // translation that brings the camera's position to the origin.
  const Point3 cx = inv.Rotate({1, 0, 0});
  const Point3 cy = inv.Rotate({0, 1, 0});
  const Point3 cz = inv.Rotate({0, 0, 1});
  const Point3 t = -inv.Rotate(pos);
  const float cols[4][3] = {
      {cx.x, cx.y, cx.z}, {cy.x, cy.y, cy.z}, {cz.x, cz.y, cz.z}, {t.x, t.y, t.z}};
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 3; ++r) {
      view.m[c * 4 + r] = cols[c][r];
    }
  }
  const float halfH = orthographicSize;
  const float halfW = orthographicSize * aspect;
  Matrix4 toCanvas;
  // Scales, then shifts the centre: with width 400 and halfW 2.5, view x -1.25 becomes -1.25 * 80
  // + 200 = 100. The minus on y turns it downwards.
  toCanvas.m[0] = width * 0.5F / halfW;
  toCanvas.m[5] = -height * 0.5F / halfH;
  toCanvas.m[12] = width * 0.5F;
  toCanvas.m[13] = height * 0.5F;
  return toCanvas * view;
}

Point3 Camera::WorldToCanvas(Point3 world) const {
  const Quat inv = transform().rotation().Inverse();
  const Point3 v = inv.Rotate(world - transform().position());
  const float halfH = orthographicSize;
  const float halfW = orthographicSize * aspect;
  const auto viewW = static_cast<float>(runtimeConfig().viewWidth);
  const auto viewH = static_cast<float>(runtimeConfig().viewHeight);
  return {(v.x / halfW + 1.0F) * 0.5F * viewW, (1.0F - v.y / halfH) * 0.5F * viewH, v.z};
}

// Slab test: narrows the range of t in which the ray lies between both faces on each axis, and
// misses once that range is empty. A unit box at the origin, hit from z -10 along +z, gives 9.5.
float BoxCollider::Raycast(Point3 origin, Point3 dir) const {
  const Matrix4 toLocal = transform().worldToLocal();
  const Point3 o = toLocal.MultiplyPoint(origin) - center;
  // Not normalised after the transform, so t means the same in local and world space; it is a
  // world distance when `dir` has length 1.
  const Point3 d = toLocal.MultiplyVector(dir);
  const float lo[3] = {-size.x * 0.5F, -size.y * 0.5F, -size.z * 0.5F};
  const float hi[3] = {size.x * 0.5F, size.y * 0.5F, size.z * 0.5F};
  const float os[3] = {o.x, o.y, o.z};
  const float ds[3] = {d.x, d.y, d.z};
  float tmin = -1e30F;
  float tmax = 1e30F;
  for (int i = 0; i < 3; ++i) {
    // Parallel to this pair of faces: dividing would give infinity or NaN, so the origin must
    // already lie between them.
    if (ds[i] == 0.0F) {
      if (os[i] < lo[i] || os[i] > hi[i]) {
        return -1.0F;
      }
      continue;
    }
    float t0 = (lo[i] - os[i]) / ds[i];
    float t1 = (hi[i] - os[i]) / ds[i];
    if (t0 > t1) {
      std::swap(t0, t1);
    }
    tmin = std::max(tmin, t0);
    tmax = std::min(tmax, t1);
    if (tmin > tmax) {
      return -1.0F;
    }
  }
  // An origin inside the box hits at 0; a box wholly behind the origin is a miss.
  return tmin >= 0.0F ? tmin : (tmax >= 0.0F ? 0.0F : -1.0F);
}

void BoxCollider::OnCreated() { scene().colliders.push_back(this); }

}  // namespace engine
