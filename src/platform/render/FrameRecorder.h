#pragma once
// Turns a scene into one frame's draw list for the view: the board's meshes through
// the main camera (opaque pixels near to far with the depth test, then see-through ones far to
// near, then overlays), world canvases, screen canvases in sort order. Every renderer draws from
// this list, so they all show the same scene.
//
// It keeps the frame recorded before: a frame equal to it is reported unchanged, so a still
// screen need not be drawn again.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Math.h"
#include "platform/render/DrawList.h"
#include "platform/render/TextCache.h"
#include "platform/render/TextureCache.h"

namespace engine {

class Camera;
class Canvas;
class Image;
class Material;
class MeshRenderer;
struct Mesh;
class Resources;
class Scene;
class Text;
struct UiPlacement;

class FrameRecorder {
 public:
  // Opens the interface font through the text cache.
  FrameRecorder(Resources& resources, int width, int height);

  // Records the scene; false when the frame equals the one recorded before.
  bool Record(Scene& scene);
  // The next frame counts as changed whatever it shows.
  void Invalidate() { recorded_ = false; }
  // The frame recorded last.
  [[nodiscard]] const DrawList& list() const { return current_; }

 private:
  // A 2-D affine map: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
  struct Affine {
    float a = 1.0F;
    float b = 0.0F;
    float c = 0.0F;
    float d = 1.0F;
    float tx = 0.0F;
    float ty = 0.0F;
    [[nodiscard]] Point2 Map(float x, float y) const {
      return {a * x + c * y + tx, b * x + d * y + ty};
    }
    [[nodiscard]] Affine Then(const UiPlacement& inner) const;
  };
  struct MeshItem {
    const MeshRenderer* renderer = nullptr;
    int order = 0;
    float depth = 0.0F;  // of the object's position
    Matrix4 toCanvas;    // object to canvas pixels and view depth
    int index = 0;
    bool solid = false;    // has fully opaque pixels (drawn in the first pass)
    bool blended = false;  // has see-through pixels (drawn in the second pass)
    int firstSlot = -1;    // solid and blended: slot of its first triangle in the first pass
  };
  enum class Pass : std::uint8_t {
    Solid,        // the fully opaque pixels, near to far
    RestOfSolid,  // the see-through pixels of a piece drawn in the first pass
    Blended,      // a piece faded as a whole
    Overlay,      // markers drawn over everything, no depth test
  };
  struct TriangleDepth {
    float depth = 0.0F;
    int index = 0;
  };
  // A piece's triangles for one pass as recorded last, with what they were made from.
  struct MeshMemo {
    enum class Slots : std::uint8_t { None, Record, OnlyIf, Skip };
    const Mesh* mesh = nullptr;
    Matrix4 m;
    Paint paint;
    std::uint64_t textureId = 0;
    Slots slots = Slots::None;
    std::uint32_t lastFrame = 0;
    std::vector<DrawList::Command> commands;  // paint 0, slots relative to the piece's first
  };
  struct MemoKey {
    const MeshRenderer* renderer;
    Pass pass;
    bool operator==(const MemoKey&) const = default;
  };
  struct MemoHash {
    std::size_t operator()(const MemoKey& k) const {
      return std::hash<const void*>{}(k.renderer) ^ static_cast<std::size_t>(k.pass);
    }
  };

  void RecordMeshes(Scene& scene, const Camera& camera);
  void Classify(const Material& mat, MeshItem& item);
  void RecordMesh(MeshItem& item, Pass pass);
  void TransformMesh(const Mesh& mesh, const Matrix4& m, Pass pass, MeshMemo::Slots slots,
                     std::vector<DrawList::Command>& out);
  void PruneMemos();
  void RecordCanvas(Canvas& canvas, const Affine& toPixels);
  void RecordImage(const Image& image, const UiPlacement& place, const Affine& toPixels);
  void RecordLabel(const Text& label, const UiPlacement& place, const Affine& toPixels);
  void RecordQuad(const Affine& m, Point2 lo, Point2 hi, Point2 uvLo, Point2 uvHi,
                  const Paint& paint);

  int width_;
  int height_;
  DrawList list_;     // being recorded
  DrawList current_;  // recorded last
  bool recorded_ = false;
  TextureCache textures_;
  TextCache text_;
  std::vector<MeshItem> items_;
  std::vector<RasterVertex> verts_;
  std::vector<TriangleDepth> order_;
  std::unordered_map<MemoKey, MeshMemo, MemoHash> memos_;
  std::uint32_t frame_ = 0;
};

}  // namespace engine
