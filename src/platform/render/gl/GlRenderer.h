#pragma once
// Draws the view of a scene with OpenGL ES 2.0 (WebGL 1) from the frame recorder's
// draw list, the same list the software renderer draws: into a view framebuffer of its own,
// then shown letterboxed in the window. Pictures come from a few atlas pages, and triangles
// are batched into one draw call per run of equal state (depth test, opaque pass, page).
// The view framebuffer keeps the last frame: only the rectangles the recorder reports damaged
// are cleared and drawn again, with the pieces of the triangles inside them (cut on the CPU,
// see TriangleClip.h), so that a frame drawn in part costs as many draw calls as one drawn
// whole.
//
// Knows nothing of the window: the caller makes a context current and hands over its GL
// functions. A frame equal to the one before is not drawn again.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Backdrop.h"
#include "platform/render/FrameRecorder.h"
#include "platform/render/PreparedTexture.h"
#include "platform/render/Renderer.h"
#include "platform/render/TriangleClip.h"
#include "platform/render/gl/GlApi.h"
#include "platform/render/gl/GlAtlas.h"
#include "platform/render/gl/GlProgram.h"

namespace engine {

class Resources;
class Scene;
struct Framebuffer;
struct Letterbox;

class GlRenderer : public Renderer {
 public:
  // The context that `gl` draws into must be current for the renderer's whole life.
  GlRenderer(Resources& resources, const GlApi& gl);
  ~GlRenderer() override;

  // Hands the shaders to the GL to compile and link, without waiting for it: a GL that
  // compiles in the background has them ready by the time Init asks, a task later. Init
  // does it when not done.
  void BeginInit();
  // Shaders, view framebuffer; false with the reason when this GL cannot draw the game.
  bool Init(std::string* error);
  // False when the frame showed nothing new and was left as it was.
  bool Draw(Scene& scene) override;
  // Reads the view back (slow: for scripts and tests).
  bool SaveScreenshot(const std::string& pngPath) override;
  // The next Draw draws, changed or not.
  void Invalidate() override { recorder_.Invalidate(); }
  // Also puts the picture's full size in the atlas: a picture shown at least as large as it
  // is draws from that level.
  void Prepare(const Texture& tex) override;
  // Shows the view scaled uniformly into the current window framebuffer (its drawable size in
  // pixels), centred, with the bars around it filled.
  void Present(int drawableWidth, int drawableHeight);
  // Whether Present fills the bars around the view with the view blurred and dimmed (see
  // render/Backdrop.h); a page that shows its own background there turns it off.
  void setFillsBars(bool on) { fillsBars_ = on; }
  // Whether the window keeps its pixels from one Present to the next (a page's canvas that
  // preserves its drawing buffer). Then Present copies again only the part of the view drawn
  // since the last Present, and the bars.
  void setKeepsWindow(bool on) { keepsWindow_ = on; }
  // Draws the view into a framebuffer of w x h pixels (of about the view's shape) from now
  // on: the size it shows at on a dense screen. Until called, the configured view size.
  void SetResolution(int width, int height);
  // Waits until the GPU has worked off every command given so far.
  void Finish();
  // Draws one pixel in the next of the frame's kinds of draw call (depth test, blending,
  // program; last, the bars' shrunk view, a clear and a copy to the window inside a
  // rectangle), so that a GPU that prepares each kind on its first use (a GL drawn on the CPU)
  // does so ahead of the first frame, in steps the caller may wait for one by one (Finish).
  // True while steps are left; the next Draw draws the whole view.
  bool WarmUp();
  // True once the GL has compiled and linked the programs BeginInit handed it, asked without
  // waiting; only where the GL offers that question (see GlProgram::Done).
  [[nodiscard]] bool ShadersDone() const;
  // The view as last drawn, row 0 at the top.
  void ReadPixels(Framebuffer& out);
  // Reads the damaged part back before and after drawing it, and counts a frame whose pixels
  // all came out as they were as unchanged (not to be presented). Worth it only where GL draws
  // on the CPU: reading back is a copy there, and presenting a whole frame is not cheap.
  void setComparesPixels(bool on) { comparesPixels_ = on; }
  // Draw calls of the last frame drawn (Present not counted).
  [[nodiscard]] int drawCalls() const { return drawCalls_; }
  // View pixels the last Draw cleared and drew again (none when nothing changed).
  [[nodiscard]] std::int64_t drawnPixels() const { return drawnPixels_; }
  // Window pixels of the view the last Present copied (the bars not counted).
  [[nodiscard]] std::int64_t presentedPixels() const { return presentedPixels_; }
  // Window pixels of the bars the last Present drew again.
  [[nodiscard]] std::int64_t barPixels() const { return barPixels_; }
  [[nodiscard]] int atlasPages() const;

 private:
  struct Vertex {
    float x, y, z;            // view pixels, depth in -1 .. 1
    float s, t;               // atlas page
    float lx, ly, lw, lh;     // texel of the level and the level's size (for the rim)
    std::uint32_t color;      // straight vertex colour, RGBA8
    std::uint32_t tint;       // premultiplied, RGBA8
    float glow, rim;          // highlight strengths, 0 .. 1
    float rimWidth;           // of the level's shorter side
    float highlighted;        // 1: the highlight applies
    std::uint32_t glowColor;  // opaque RGBA8
    std::uint32_t rimColor;
  };
  enum class Mode : std::uint8_t {
    Plain,         // no depth test, blended (interface, overlays)
    SolidOpaque,   // opaque pass of a picture with no see-through texel
    Solid,         // opaque pass, see-through pixels dropped
    Tested,        // blended, nearer or equal
    TestedStrict,  // blended, nearer only
  };
  struct SceneProgram {
    explicit SceneProgram(const GlApi& gl) : program(gl) {}
    GlProgram program;
    GLint opaqueOnly = -1;
  };
  struct Batch {
    int first = 0;
    int count = 0;
    int page = 0;
    Mode mode = Mode::Plain;
  };

  // The state UseMode set last (-1 or 0: not known).
  struct ModeState {
    int depthTest = -1;
    GLenum depthFunc = 0;
    int blend = -1;
    GLuint program = 0;
  };

  static constexpr int kModes = 5;
  // Atlas pages made while warming up, ahead of the first frames.
  static constexpr int kWarmPages = 2;

  bool Build();
  // The frame's vertices uploaded and the scene's attributes bound to them; and undone.
  void BindVertices();
  void UnbindVertices();
  // The scene's attributes from the vertex buffer bound, every one enabled.
  void PointAttributes();
  // The view's texture and the quad that covers a viewport, for the passes that copy or
  // shrink the drawn view; and undone.
  void BindViewQuad();
  void UnbindViewQuad();
  // The quad's attribute from its buffer, enabled.
  void PointQuad();
  // Turns a capability on (1) or off (0), unless `state` says it already is.
  void SetCapability(GLenum capability, int on, int& state);
  void UseMode(Mode mode);
  // Whether a triangle spanning `extent` reaches into a rectangle of `damage`.
  static bool Reaches(const Damage& damage, const TriangleExtent& extent);
  // The triangle, or with `clipTo` its pieces inside the damaged rectangles.
  void AddTriangle(const DrawList::Command& cmd, const Paint& paint, Mode mode,
                   const Damage* clipTo);
  void Submit(std::uint32_t clear);
  void Scissor(const PixelRect& r);
  void ReadDamaged(const Damage& damage, std::vector<std::uint32_t>& out);
  // Joins two of the rectangles wherever one copy of the view costs less than two: a draw
  // call costs a GPU that draws on the CPU about what copying this many pixels does.
  static constexpr std::int64_t kJoinPixels = 128 * 128;
  // The rectangles joined (in place) while that copies at most kJoinPixels more; their count.
  static int JoinClose(PixelRect* rects, int count);
  // The part of the window showing view rectangle `r`, with the blit filter's reach.
  [[nodiscard]] PixelRect WindowPart(const PixelRect& r, const Letterbox& fit) const;
  // The lowest window row (GL's) of `cover`, over which the view shrunk for the bars is
  // stretched.
  static int CoverBottom(const backdrop::Rect& cover, int drawableHeight);
  // The part of the view that window rectangle `bar` (of the bars) shows blurred.
  [[nodiscard]] PixelRect BarSource(const PixelRect& bar, const backdrop::Rect& cover,
                                    int drawableHeight) const;
  // Whether a rectangle of `damage` overlaps `r`.
  static bool Reaches(const Damage& damage, const PixelRect& r);

  const GlApi& gl_;
  int viewWidth_;  // the view framebuffer's size: the configured view unless set
  int viewHeight_;
  GLenum depthFormat_ = 0;
  FrameRecorder recorder_;
  GlAtlas atlas_;
  SceneProgram plain_;
  SceneProgram cutout_;
  GlProgram blit_;
  GlProgram shrink_;  // the view shrunk for the bars around it
  GLuint viewTexture_ = 0;
  GLuint viewDepth_ = 0;
  GLuint viewFbo_ = 0;
  GLuint backdropTexture_ = 0;
  GLuint backdropFbo_ = 0;
  bool fillsBars_ = true;
  bool keepsWindow_ = false;
  Damage unshown_;      // the view drawn since the last Present (the whole view at first)
  int shownWidth_ = 0;  // the window size of the last Present
  int shownHeight_ = 0;
  bool shownFilledBars_ = false;
  std::int64_t presentedPixels_ = 0;
  std::int64_t barPixels_ = 0;
  GLuint vertexBuffer_ = 0;
  GLuint vertexArray_ = 0;  // the scene's attributes, where the GL keeps them in one object
  GLuint quadBuffer_ = 0;
  GLuint quadArray_ = 0;  // the view quad's attribute, with vertexArray_
  bool copiesByBlit_ = false;  // a view shown at its own size is copied, not drawn
  PreparedTexture white_;
  float depthScale_ = 1.0F;
  float depthOffset_ = 0.0F;
  std::vector<Vertex> vertices_;
  std::vector<Batch> batches_;
  ClippedPolygon clipped_;
  std::vector<int> drawn_;  // the list's triangles this frame draws, by place
  ModeState modeState_;
  float cutoutOpaqueOnly_ = -1.0F;  // the cut-out program's u_opaqueOnly as set
  std::vector<std::uint32_t> rows_;
  int drawCalls_ = 0;
  std::int64_t drawnPixels_ = 0;
  bool comparesPixels_ = false;
  std::vector<std::uint32_t> before_;  // the damaged part read back, before and after drawing
  std::vector<std::uint32_t> after_;
  Damage readRects_;       // where after_ was read, when readBack_
  bool readBack_ = false;  // the last Draw that drew read its damaged part back
  bool begun_ = false;
  bool ready_ = false;
  int warmed_ = 0;  // steps of WarmUp done
};

}  // namespace engine
