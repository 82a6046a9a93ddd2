#pragma once
// Drawing types: textures, shaders found by name, materials, meshes, mesh renderers, the
// orthographic camera and box colliders for presses.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/RuntimeConfig.h"

namespace engine {

// RGBA8 pixels, row 0 at the top.
struct Texture {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0xAABBGGRR (bytes R, G, B, A in memory)
};

// A highlight drawn over a textured material: a float parameter of the material, clamped to
// 0 .. `max`, lays a glow over the picture and a rim along its border.
struct HighlightLook {
  std::string parameter;  // the material's float that drives it
  Color glow;             // opaque colours
  Color rim;
  float glowGain = 1.0F;  // glow strength: min(1, value * glowGain)
  float rimGain = 1.0F;   // rim strength: min(1, value * rimGain)
  float rimWidth = 0.1F;  // of the picture's shorter side
  float max = 1.0F;
  float threshold = 0.001F;  // values up to this show nothing
};

// How every renderer draws the materials of a shader: which of the material's slots count.
struct ShaderLook {
  bool texture = false;       // "_MainTex" is drawn
  bool tint = false;          // "_Color" multiplies the texture (or fills alone) and may fade it
  bool vertexColors = false;  // the mesh's colours multiply it (their alphas may fade parts)
  bool highlighted = false;   // `highlight` applies
  HighlightLook highlight;
};

// Shaders are looked up by name. The engine has "Unlit/Texture" (_MainTex times _Color),
// "Unlit/Color" (_Color) and "Unlit/VertexColor" (mesh colours times _Color); the game
// registers its own.
struct Shader {
  std::string name;
  ShaderLook look;
  // nullptr when no shader has that name.
  static const Shader* Find(std::string_view name);
  // Adds a shader, or gives the one of that name a new look (materials made from it keep it).
  static const Shader& Register(std::string_view name, const ShaderLook& look);
};

class Material {
 public:
  explicit Material(const Shader* shader) : shader_(shader) {}
  [[nodiscard]] const Shader* shader() const { return shader_; }
  void SetTexture(std::string_view name, const Texture* tex);
  [[nodiscard]] const Texture* GetTexture(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  [[nodiscard]] float GetFloat(std::string_view name) const;
  void SetColor(std::string_view name, Color value);
  [[nodiscard]] Color GetColor(std::string_view name) const;
  // The common slots, kept apart as well: every renderer reads them for every piece each
  // frame.
  static constexpr std::string_view kMainTexture = "_MainTex";
  static constexpr std::string_view kColor = "_Color";
  [[nodiscard]] const Texture* mainTexture() const { return mainTexture_; }
  [[nodiscard]] Color color() const { return color_; }

 private:
  struct TexSlot {
    std::string name;
    const Texture* tex;
  };
  struct FloatSlot {
    std::string name;
    float value;
  };
  struct ColorSlot {
    std::string name;
    Color value;
  };
  const Shader* shader_;
  const Texture* mainTexture_ = nullptr;  // GetTexture(kMainTexture)
  Color color_{};                          // GetColor(kColor)
  std::vector<TexSlot> textures_;
  std::vector<FloatSlot> floats_;
  std::vector<ColorSlot> colors_;
};

struct Mesh {
  std::vector<Point3> vertices;
  std::vector<Point2> uv;      // one per vertex (v up)
  std::vector<Color> colors;   // optional, one per vertex
  std::vector<int> triangles;  // three indexes a triangle; both faces are drawn
};

class MeshRenderer : public Component {
 public:
  std::shared_ptr<const Mesh> sharedMesh;
  // Draws with this material, by reference (shared with whoever else holds it).
  void setSharedMaterial(Material* m) { material_ = m; }
  [[nodiscard]] Material* sharedMaterial() const { return material_; }
  // The renderer's own material: a copy made once, then kept and drawn with.
  Material& material();
  // Higher draws later among overlapping pieces of equal depth.
  int sortingOrder = 0;
  // Drawn after every other piece, over them, without the depth test (markers such as the
  // link line, which runs through the tiles it joins).
  bool overlay = false;
  void OnCreated() override;

 private:
  Material* material_ = nullptr;
  std::unique_ptr<Material> own_;
};

// Orthographic camera looking along its own +z.
class Camera : public Component {
 public:
  float orthographicSize = 5.0F;                // half the view height, world units
  float aspect = runtimeConfig().viewAspect();  // width over height of the view
  Color background{0.0F, 0.0F, 0.0F, 1.0F};
  // Canvas point (the view, origin top left, y down) to a world ray origin; the direction
  // is the camera's forward axis.
  [[nodiscard]] Point3 ScreenToWorldOrigin(Point2 canvasPoint) const;
  [[nodiscard]] Point3 Forward() const;
  // World point to canvas point (x, y) and view depth (z).
  [[nodiscard]] Point3 WorldToCanvas(Point3 world) const;
  // The same projection as a matrix, onto a picture of width x height pixels, for renderers
  // composing it with each object's own matrix (its last bits may differ from the point's).
  [[nodiscard]] Matrix4 WorldToCanvasMatrix(float width, float height) const;
};

// An axis-aligned box in the object's local space that receives presses.
class BoxCollider : public Component {
 public:
  Point3 center{};
  Point3 size{1.0F, 1.0F, 1.0F};
  // Distance along the ray to the hit, or a negative value.
  [[nodiscard]] float Raycast(Point3 origin, Point3 dir) const;
  void OnCreated() override;
};

}  // namespace engine
