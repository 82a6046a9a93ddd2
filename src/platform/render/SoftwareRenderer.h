#pragma once
// Draws the whole 640 x 1136 view of a scene into memory: the board's meshes through the main
// camera with a depth buffer, then world canvases, then screen canvases in sort order, then a
// short message over everything. Shared by the window and the headless backend.
//
// A frame is first recorded as a list of triangles, then drawn in bands of rows by the calling
// thread and a few helpers; the picture does not depend on how many threads draw it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/render/BandWorkers.h"
#include "platform/render/DrawList.h"
#include "platform/render/Framebuffer.h"
#include "platform/render/Rasterizer.h"
#include "platform/render/TextCache.h"
#include "platform/render/TextureCache.h"

namespace engine {

class Camera;
class Canvas;
class Image;
class Material;
class MeshRenderer;
class Resources;
class Scene;
class Text;
struct UiPlacement;

class SoftwareRenderer {
 public:
  // Opens the interface font (TrueType, read from its file). `threads` draw each frame
  // (0: up to four, as the machine has cores).
  explicit SoftwareRenderer(Resources& resources, int threads = 0);
  ~SoftwareRenderer();
  SoftwareRenderer(const SoftwareRenderer&) = delete;
  SoftwareRenderer& operator=(const SoftwareRenderer&) = delete;

  void Draw(Scene& scene);
  [[nodiscard]] const Framebuffer& frame() const { return frame_; }
  bool SaveScreenshot(const std::string& pngPath) const;
  // A short message drawn over everything, centred near the bottom, for `seconds` of real time.
  void ShowToast(std::string text, double seconds);
  [[nodiscard]] int threads() const { return workers_.helpers() + 1; }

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

  void RecordMeshes(Scene& scene, const Camera& camera);
  void Classify(const Material& mat, MeshItem& item);
  void RecordMesh(MeshItem& item, const Matrix4& worldToCanvas, Pass pass);
  void RecordCanvas(Canvas& canvas, const Affine& toPixels);
  void RecordImage(const Image& image, const UiPlacement& place, const Affine& toPixels);
  void RecordLabel(const Text& label, const UiPlacement& place, const Affine& toPixels);
  void RecordQuad(const Affine& m, Point2 lo, Point2 hi, Point2 uvLo, Point2 uvHi,
                  const Paint& paint);
  void RecordToast();
  static void DrawBand(void* self, int band);

  Framebuffer frame_;
  std::vector<float> depth_;
  std::vector<Rasterizer> bands_;
  std::vector<std::vector<std::uint8_t>> bandSlots_;
  BandWorkers workers_;
  DrawList list_;
  TextureCache textures_;
  TextCache text_;
  std::vector<MeshItem> items_;
  std::vector<RasterVertex> verts_;
  std::vector<TriangleDepth> order_;
  TextBitmap toast_;
  double toastUntil_ = -1.0;
};

}  // namespace engine
