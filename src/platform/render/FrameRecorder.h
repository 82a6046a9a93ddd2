#pragma once
// Turns a scene into one frame's draw list for the view: the board's meshes through
// the main camera (opaque pixels near to far with the depth test, then see-through ones far to
// near, then overlays), world canvases, screen canvases in sort order. Every renderer draws from
// this list, so they all show the same scene.
//
// It keeps the frame recorded before: a frame equal to it is reported unchanged, so a still
// screen need not be drawn again. Otherwise it compares the two item by item (a piece of a
// mesh, an interface quad) and says where the view changed: the old and new bounds of every
// item that moved, changed its look, appeared or went. A renderer that keeps its last frame
// draws again only there.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Damage.h"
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
  // Builds a picture's prepared form now, as its first use would (see Renderer::Prepare).
  const PreparedTexture* Prepare(const Texture& tex) { return textures_.Get(&tex); }
  // Records into a frame of another size: the view scaled uniformly into it, interface and
  // text included, so a frame at a screen's density is as sharp as the screen.
  void Resize(int width, int height) {
    width_ = width;
    height_ = height;
    recorded_ = false;
  }
  // The frame recorded last.
  [[nodiscard]] const DrawList& list() const { return current_; }
  // Where it differs from the one before: the whole view after Invalidate, Resize, a new
  // clear colour or camera, or when most of it changed.
  [[nodiscard]] const Damage& damage() const { return damage_; }
  // The list's commands in runs that lie together: a piece of a mesh, then the interface.
  struct Span {
    int start = 0;
    int count = 0;
    PixelRect bounds;  // every pixel any of its triangles may reach
    // Of its depth-tested vertices (none: zLo above zHi).
    float zLo = 0.0F;
    float zHi = -1.0F;
  };
  // The frame recorded last, in such runs, in list order.
  [[nodiscard]] const std::vector<Span>& spans() const { return spans_; }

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
    float depth = 0.0F;                 // of the object's position
    const Matrix4* toCanvas = nullptr;  // object to canvas pixels and view depth
    int index = 0;                      // its place in the scene's list
    int memoSlot = 0;      // its memos': the renderer's own for as long as it is listed
    bool solid = false;    // has fully opaque pixels (drawn in the first pass)
    bool blended = false;  // has see-through pixels (drawn in the second pass)
    int firstSlot = -1;    // solid and blended: slot of its first triangle in the first pass
    // Solid, and its texture has fully opaque texels: the first pass can draw some pixels.
    bool opaqueTexels = true;
    const PreparedTexture* texture = nullptr;  // its material's, when its look has one
  };
  // An item's place in drawing order, sorted apart from the item itself.
  struct ItemKey {
    int order = 0;
    float depth = 0.0F;
    int index = 0;
    int item = 0;  // in items_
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
    const MeshRenderer* renderer = nullptr;
    Pass pass = Pass::Solid;
    const Mesh* mesh = nullptr;
    Matrix4 m;
    Paint paint;
    std::uint64_t textureId = 0;
    Slots slots = Slots::None;
    int triangles = 0;                        // of the mesh (slots taken when recording them)
    std::uint32_t version = 0;                // made again: one more
    std::vector<DrawList::Command> commands;  // paint 0, slots relative to the piece's first
    PixelRect bounds;                         // of its triangles
    float zLo = 0.0F;                         // of its vertices, when depth-tested
    float zHi = -1.0F;
  };
  // One piece of the frame's meshes, in drawing order.
  struct Piece {
    int memo = 0;
    std::uint32_t version = 0;
    int firstSlot = -1;
    int start = 0;  // its first command in the frame's list
    PixelRect bounds;
    bool operator==(const Piece&) const = default;
  };

  void RecordMeshes(Scene& scene, const Camera& camera);
  // Where a renderer's object stands in the view: made again only when the camera or the
  // object's world matrix changed.
  struct Placement {
    std::uint64_t worldStamp = 0;
    std::uint32_t view = 0;  // views_ when made
    Matrix4 toCanvas;
    float depth = 0.0F;  // of the object's position
  };
  const Placement& Place(const MeshRenderer& renderer, int memoSlot);
  // The blending order from the opaque one: within each sorting order, runs of equal depth
  // far to near, each run still in scene order.
  void ReverseDepthRuns();
  // Writes the frame into current_; with `keep`, current_ holds the last one, and what is
  // the same in both stays where it lies.
  void Build(std::uint32_t clear, bool withCamera, bool keep);
  // Gives every listed renderer its memo slot (the one it had, or a free one) and frees the
  // slots of renderers no longer listed, into slotAt_.
  void AssignMemoSlots(const std::vector<MeshRenderer*>& renderers);
  void Classify(const Material& mat, MeshItem& item);
  void RecordMesh(MeshItem& item, Pass pass);
  void TransformMesh(const Mesh& mesh, const Matrix4& m, Pass pass, MeshMemo::Slots slots,
                     std::vector<DrawList::Command>& out);

  void RecordCanvas(Canvas& canvas, const Affine& toPixels);
  void RecordImage(const Image& image, const UiPlacement& place, const Affine& toPixels);
  void RecordLabel(const Text& label, const UiPlacement& place, const Affine& toPixels);
  // Texture coordinates from (0, 0) to `uvHi`. Every interface item is one such quad: one
  // paint and its two triangles.
  void RecordQuad(const Affine& m, Point2 lo, Point2 hi, Point2 uvHi, const Paint& paint);

  // This frame's pieces and quads against the last one's, into damage_.
  void DiffPieces();
  void DiffQuads();
  [[nodiscard]] bool SameQuad(int now, int before) const;
  [[nodiscard]] PixelRect QuadBounds(const DrawList& list, int quad) const;

  int width_;
  int height_;
  DrawList current_;  // recorded last: the meshes, then the canvases
  bool recorded_ = false;
  TextureCache textures_;
  TextCache text_;
  std::vector<MeshItem> items_;
  std::vector<ItemKey> keys_;
  std::vector<std::size_t> overlays_;  // this frame's, by place in the scene's list
  std::vector<RasterVertex> verts_;
  std::vector<TriangleDepth> order_;
  std::vector<MeshMemo> memos_;                 // two a memo slot
  std::vector<TextureCache::Hint> hints_;       // by memo slot: where its material's texture was
  std::vector<TextureCache::Hint> imageHints_;  // by image in the frame's interface
  int images_ = 0;
  std::vector<Placement> placements_;  // by memo slot
  Matrix4 worldToCanvas_;
  std::uint32_t views_ = 1;  // one more each time worldToCanvas_ changes
  // A renderer keeps its slot while others come and go before it in the list, so its pieces
  // still compare with their last frame.
  std::unordered_map<const MeshRenderer*, int> slotOf_;
  std::vector<const MeshRenderer*> slotOwner_;  // by slot: nullptr when free
  std::vector<std::uint32_t> slotSeen_;         // by slot: the recording that listed it last
  std::vector<int> freeSlots_;
  std::vector<int> slotAt_;  // by place in the scene's list
  std::uint32_t recordings_ = 0;
  std::vector<Span> spans_;
  std::vector<Piece> pieces_;  // this frame's
  std::vector<Piece> lastPieces_;
  int slotCount_ = 0;
  int commandCount_ = 0;  // of this frame's pieces
  int lastCommandCount_ = 0;
  int lastSlotCount_ = 0;
  bool quadsSame_ = false;  // found by DiffQuads: the interface as in the last frame
  DrawList ui_;             // this frame's canvases
  DrawList lastUi_;
  std::uint32_t lastClear_ = 0;
  bool lastDepth_ = false;
  Damage damage_;
  std::vector<int> lastAt_;  // by memo: its piece's place in the last frame, or -1
  std::vector<int> nowAt_;   // and in this one
};

}  // namespace engine
