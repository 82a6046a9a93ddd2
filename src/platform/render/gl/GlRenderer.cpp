#include "platform/render/gl/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/RuntimeConfig.h"
#include "platform/render/Backdrop.h"
#include "platform/render/Framebuffer.h"
#include "platform/render/Letterbox.h"
#include "platform/render/Pixel.h"
#include "platform/render/SharedLook.h"
#include "platform/services/Resources.h"

namespace engine {

namespace {

// Wider depth buffer formats than the 16 bits every ES 2.0 device has: ES 3.0 and
// OES_depth24, and the depth-stencil buffer WebGL 1 always has.
constexpr GLenum kDepth24 = 0x81A6;
constexpr GLenum kDepthStencil = 0x84F9;
constexpr GLenum kDepthStencilAttachment = 0x821A;

// Everything the scene draws, in one program: the texel (the white one when untextured),
// the highlight over a tile face (a glow over it and a rim along its border, in the shader's
// own colours), then the vertex
// colour and the tint, premultiplied, as the software rasterizer does.
constexpr const char* kSceneVertex = R"(#version 100
attribute vec3 a_pos;
attribute vec2 a_uv;
attribute vec4 a_local;
attribute vec4 a_color;
attribute vec4 a_tint;
attribute vec4 a_high;
attribute vec4 a_glowColor;
attribute vec4 a_rimColor;
uniform vec2 u_view;
varying vec2 v_uv;
varying vec4 v_local;
varying vec4 v_color;
varying vec4 v_tint;
varying vec4 v_high;
varying vec3 v_glowColor;
varying vec3 v_rimColor;
void main() {
  v_uv = a_uv;
  v_local = a_local;
  v_color = vec4(a_color.rgb * a_color.a, a_color.a);
  v_tint = a_tint;
  v_high = a_high;
  v_glowColor = a_glowColor.rgb;
  v_rimColor = a_rimColor.rgb;
  gl_Position = vec4(a_pos.x * u_view.x - 1.0, 1.0 - a_pos.y * u_view.y, a_pos.z, 1.0);
}
)";

// Compiled twice: with CUTOUT it drops the pixels that must not touch the depth buffer (clear
// ones, and in the opaque pass those not fully opaque); without, nothing is dropped, which lets
// the GPU test depth before shading.
constexpr const char* kSceneFragment = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_atlas;
#ifdef CUTOUT
uniform float u_opaqueOnly;
#endif
varying vec2 v_uv;
varying vec4 v_local;
varying vec4 v_color;
varying vec4 v_tint;
varying vec4 v_high;  // glow and rim strengths, rim width of the shorter side, on (1) or off
varying vec3 v_glowColor;
varying vec3 v_rimColor;
void main() {
  vec4 c = texture2D(u_atlas, v_uv);
  if (v_high.w > 0.5) {
    c = mix(c, vec4(v_glowColor * c.a, c.a), v_high.x);
    vec2 edge2 = min(v_local.xy, v_local.zw - v_local.xy);
    if (min(edge2.x, edge2.y) < v_high.z * min(v_local.z, v_local.w)) {
      c = mix(c, vec4(v_rimColor * c.a, c.a), v_high.y);
    }
  }
  c *= v_color;
  c *= v_tint;
#ifdef CUTOUT
  if (c.a < 0.5 / 255.0 || (u_opaqueOnly > 0.5 && c.a < 254.5 / 255.0)) {
    discard;
  }
#endif
  gl_FragColor = c;
}
)";

constexpr const char* kBlitVertex = R"(#version 100
attribute vec2 a_pos;
varying vec2 v_uv;
void main() {
  v_uv = a_pos * 0.5 + 0.5;
  gl_Position = vec4(a_pos, 0.0, 1.0);
}
)";

constexpr const char* kBlitFragment = R"(#version 100
precision mediump float;
uniform sampler2D u_view;
varying vec2 v_uv;
void main() { gl_FragColor = texture2D(u_view, v_uv); }
)";

// The bars around the view: the view shrunk to a few pixels, each the dimmed mean of a 6 x 6
// spread of taps over its block; stretched over the window with linear filtering it is a
// wide blur that costs one tap per window pixel.
constexpr const char* kShrinkFragment = R"(#version 100
precision mediump float;
uniform sampler2D u_view;
uniform vec2 u_block;
uniform float u_dim;
varying vec2 v_uv;
void main() {
  vec3 sum = vec3(0.0);
  for (int i = 0; i < 6; ++i) {
    for (int j = 0; j < 6; ++j) {
      sum += texture2D(u_view, v_uv + (vec2(float(i), float(j)) - 2.5) / 6.0 * u_block).rgb;
    }
  }
  gl_FragColor = vec4(sum * (u_dim / 36.0), 1.0);
}
)";

constexpr GLuint kAttributes = 8;  // as many as every ES 2.0 device has

// Whether this GL has 24-bit depth renderbuffers: desktop GL, ES 3, ES 2 with OES_depth24.
// WebGL 1 has none (asking would be an error it reports on the page's console), but always
// has the packed depth-stencil one.
bool HasDepth24(const GlApi& gl) {
  const auto* version = reinterpret_cast<const char*>(gl.GetString(GL_VERSION));
  if (version == nullptr) {
    return true;
  }
  const std::string_view v(version);
  const std::string_view es = "OpenGL ES ";
  if (v.substr(0, es.size()) != es || (v.size() > es.size() && v[es.size()] >= '3')) {
    return true;
  }
  const auto* extensions = reinterpret_cast<const char*>(gl.GetString(GL_EXTENSIONS));
  return extensions != nullptr &&
         std::string_view(extensions).find("OES_depth24") != std::string_view::npos;
}

const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

std::uint32_t StraightBytes(Color c) {
  return pixel::Pack(pixel::ToByte(c.r), pixel::ToByte(c.g), pixel::ToByte(c.b),
                     pixel::ToByte(c.a));
}

}  // namespace

GlRenderer::GlRenderer(Resources& resources, const GlApi& gl)
    : gl_(gl),
      viewWidth_(runtimeConfig().viewWidth),
      viewHeight_(runtimeConfig().viewHeight),
      recorder_(resources, viewWidth_, viewHeight_),
      atlas_(gl),
      plain_(gl),
      cutout_(gl),
      blit_(gl),
      shrink_(gl) {
  const std::uint32_t white = 0xFFFFFFFFU;
  white_.Build(1, 1, &white);
  vertices_.reserve(8192);
  batches_.reserve(64);
  drawn_.reserve(4096);
}

GlRenderer::~GlRenderer() {
  if (backdropFbo_ != 0) {
    gl_.DeleteFramebuffers(1, &backdropFbo_);
  }
  if (backdropTexture_ != 0) {
    gl_.DeleteTextures(1, &backdropTexture_);
  }
  if (viewFbo_ != 0) {
    gl_.DeleteFramebuffers(1, &viewFbo_);
  }
  if (viewDepth_ != 0) {
    gl_.DeleteRenderbuffers(1, &viewDepth_);
  }
  if (viewTexture_ != 0) {
    gl_.DeleteTextures(1, &viewTexture_);
  }
  if (vertexArray_ != 0) {
    const GLuint arrays[2] = {vertexArray_, quadArray_};
    gl_.DeleteVertexArrays(2, arrays);
  }
  const GLuint buffers[2] = {vertexBuffer_, quadBuffer_};
  if (vertexBuffer_ != 0) {
    gl_.DeleteBuffers(2, buffers);
  }
}

int GlRenderer::atlasPages() const { return atlas_.pageCount(); }

void GlRenderer::BeginInit() {
  if (begun_) {
    return;
  }
  begun_ = true;
  const std::vector<const char*> attributes = {"a_pos",  "a_uv",   "a_local",     "a_color",
                                               "a_tint", "a_high", "a_glowColor", "a_rimColor"};
  const std::string plain = std::string("#version 100\n") + kSceneFragment;
  const std::string cutout = std::string("#version 100\n#define CUTOUT 1\n") + kSceneFragment;
  plain_.program.Begin(kSceneVertex, plain.c_str(), attributes);
  cutout_.program.Begin(kSceneVertex, cutout.c_str(), attributes);
  blit_.Begin(kBlitVertex, kBlitFragment, {"a_pos"});
  shrink_.Begin(kBlitVertex, kShrinkFragment, {"a_pos"});
}

void GlRenderer::Prepare(const Texture& tex) {
  const PreparedTexture* prepared = recorder_.Prepare(tex);
  if (ready_ && prepared != nullptr && !prepared->empty()) {
    atlas_.Get(*prepared, 0);
  }
}

bool GlRenderer::ShadersDone() const {
  return plain_.program.Done() && cutout_.program.Done() && blit_.Done() && shrink_.Done();
}

bool GlRenderer::Init(std::string* error) {
  if (ready_) {
    return true;
  }
  BeginInit();
  if (!plain_.program.Finish(error) || !cutout_.program.Finish(error) || !blit_.Finish(error) ||
      !shrink_.Finish(error)) {
    return false;
  }
  for (SceneProgram* p : {&plain_, &cutout_}) {
    gl_.UseProgram(p->program.id());
    gl_.Uniform1i(p->program.Uniform("u_atlas"), 0);
    gl_.Uniform2f(p->program.Uniform("u_view"), 2.0F / static_cast<float>(viewWidth_),
                  2.0F / static_cast<float>(viewHeight_));
    p->opaqueOnly = p->program.Uniform("u_opaqueOnly");
  }
  gl_.UseProgram(blit_.id());
  gl_.Uniform1i(blit_.Uniform("u_view"), 0);
  gl_.UseProgram(shrink_.id());
  gl_.Uniform1i(shrink_.Uniform("u_view"), 0);
  gl_.Uniform2f(shrink_.Uniform("u_block"), 1.0F / backdrop::kWidth, 1.0F / backdrop::kHeight);
  gl_.Uniform1f(shrink_.Uniform("u_dim"), backdrop::kDim);
  // The shrunk view for the bars, and its framebuffer.
  backdropTexture_ = gl_.NewTexture(backdrop::kWidth, backdrop::kHeight);
  gl_.GenFramebuffers(1, &backdropFbo_);
  gl_.BindFramebuffer(GL_FRAMEBUFFER, backdropFbo_);
  gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, backdropTexture_,
                           0);
  if (gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    gl_.DeleteFramebuffers(1, &backdropFbo_);
    backdropFbo_ = 0;  // the bars stay black
  }
  gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);

  viewTexture_ = gl_.NewTexture(viewWidth_, viewHeight_);
  gl_.GenFramebuffers(1, &viewFbo_);
  gl_.BindFramebuffer(GL_FRAMEBUFFER, viewFbo_);
  gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, viewTexture_, 0);
  gl_.GenRenderbuffers(1, &viewDepth_);
  gl_.BindRenderbuffer(GL_RENDERBUFFER, viewDepth_);
  // The widest depth buffer this GL takes.
  const struct {
    GLenum format;
    GLenum attachment;
  } depthFormats[] = {{kDepth24, GL_DEPTH_ATTACHMENT},
                      {kDepthStencil, kDepthStencilAttachment},
                      {GL_DEPTH_COMPONENT16, GL_DEPTH_ATTACHMENT}};
  bool complete = false;
  const bool depth24 = HasDepth24(gl_);
  for (const auto& f : depthFormats) {
    if (f.format == kDepth24 && !depth24) {
      continue;
    }
    while (gl_.GetError() != GL_NO_ERROR) {
    }
    gl_.RenderbufferStorage(GL_RENDERBUFFER, f.format, viewWidth_, viewHeight_);
    if (gl_.GetError() != GL_NO_ERROR) {
      continue;
    }
    gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, f.attachment, GL_RENDERBUFFER, viewDepth_);
    if (gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
      complete = true;
      depthFormat_ = f.format;
      break;
    }
    gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, f.attachment, GL_RENDERBUFFER, 0);
  }
  gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    if (error != nullptr) {
      *error = "no complete view framebuffer with a depth buffer";
    }
    return false;
  }
  GLuint buffers[2] = {};
  gl_.GenBuffers(2, buffers);
  vertexBuffer_ = buffers[0];
  quadBuffer_ = buffers[1];
  const float quad[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
  gl_.BindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
  gl_.BufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
  if (gl_.hasVertexArrays()) {
    // The scene's attributes and the view quad's, set once: a pass binds them with one call.
    GLuint arrays[2] = {};
    gl_.GenVertexArrays(2, arrays);
    vertexArray_ = arrays[0];
    quadArray_ = arrays[1];
    gl_.BindVertexArray(vertexArray_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    PointAttributes();
    gl_.BindVertexArray(quadArray_);
    PointQuad();
    gl_.BindVertexArray(0);
  }
  gl_.BindBuffer(GL_ARRAY_BUFFER, 0);
  copiesByBlit_ = gl_.hasBlit();
  // State no pass changes, set once: every renderer on a context sets it alike.
  gl_.Disable(GL_CULL_FACE);
  gl_.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  gl_.DepthMask(GL_TRUE);
  gl_.ClearDepthf(1.0F);
  gl_.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  gl_.ActiveTexture(GL_TEXTURE0);
  ready_ = gl_.GetError() == GL_NO_ERROR;
  if (!ready_ && error != nullptr) {
    *error = "GL error while setting up";
  }
  return ready_;
}

bool GlRenderer::Draw(Scene& scene) {
  drawnPixels_ = 0;
  if (!ready_ || !recorder_.Record(scene)) {
    return false;
  }
  if (!Build()) {
    // Every page filled up: start the atlas again with this frame's pictures only.
    atlas_.Reset();
    Build();
  }
  const Damage& damage = recorder_.damage();
  const bool compare = comparesPixels_ && !damage.whole();
  if (compare) {
    // The same rectangles as the frame before hold what was read back after drawing it.
    if (readBack_ && damage.SameRects(readRects_)) {
      before_.swap(after_);
    } else {
      ReadDamaged(damage, before_);
    }
  }
  Submit(recorder_.list().clearColor());
  if (damage.whole()) {
    unshown_.All();
  }
  for (int i = 0; i < damage.count() && !damage.whole(); ++i) {
    unshown_.Add(damage.rect(i));
  }
  readBack_ = compare;
  if (compare) {
    ReadDamaged(damage, after_);
    readRects_ = damage;
    if (after_ == before_) {
      return false;  // every pixel drawn again came out as it was
    }
  }
  MarkNewFrame();
  return true;
}

void GlRenderer::ReadDamaged(const Damage& damage, std::vector<std::uint32_t>& out) {
  out.resize(static_cast<std::size_t>(damage.area()));
  gl_.BindFramebuffer(GL_FRAMEBUFFER, viewFbo_);
  gl_.PixelStorei(GL_PACK_ALIGNMENT, 4);
  std::uint32_t* at = out.data();
  for (int i = 0; i < damage.count(); ++i) {
    const PixelRect r = damage.rect(i);
    gl_.ReadPixels(r.x0, viewHeight_ - r.y1, r.x1 - r.x0, r.y1 - r.y0, GL_RGBA, GL_UNSIGNED_BYTE,
                   at);
    at += r.area();
  }
  gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool GlRenderer::SaveScreenshot(const std::string& pngPath) {
  Framebuffer picture;
  ReadPixels(picture);
  return ready_ && WritePng(pngPath, picture.width, picture.height, picture.pixels.data());
}

bool GlRenderer::Build() {
  vertices_.clear();
  batches_.clear();
  drawn_.clear();
  const DrawList& list = recorder_.list();
  const auto& paints = list.paints();
  const auto& commands = list.commands();
  // Depth-tested triangles share one depth range, mapped onto the buffer's: the whole list's,
  // so that ties between pieces resolve as in a frame drawn whole. Of a frame drawn in part,
  // only the triangles that reach into a damaged rectangle are drawn, cut to it.
  const Damage& damage = recorder_.damage();
  const Damage* clipTo = damage.whole() ? nullptr : &damage;
  float lo = std::numeric_limits<float>::infinity();
  float hi = -lo;
  for (const FrameRecorder::Span& span : recorder_.spans()) {
    if (span.zLo <= span.zHi) {
      lo = std::min(lo, span.zLo);
      hi = std::max(hi, span.zHi);
    }
    // A run whose pixels lie outside every damaged rectangle has no triangle reaching one.
    if (clipTo != nullptr && !Reaches(*clipTo, span.bounds)) {
      continue;
    }
    for (int i = span.start; i < span.start + span.count; ++i) {
      const DrawList::Command& cmd = commands[static_cast<std::size_t>(i)];
      if (clipTo == nullptr ||
          Reaches(*clipTo, TriangleExtent::Of(cmd.v[0], cmd.v[1], cmd.v[2]))) {
        drawn_.push_back(i);
      }
    }
  }
  const float half = hi > lo ? (hi - lo) * 0.5F : 1.0F;
  depthScale_ = 0.999F / half;
  depthOffset_ = hi >= lo ? -(lo + hi) * 0.5F * depthScale_ : 0.0F;
  for (const int i : drawn_) {
    const DrawList::Command& cmd = commands[static_cast<std::size_t>(i)];
    const Paint& paint = paints[static_cast<std::size_t>(cmd.paint)];
    Mode mode = Mode::Plain;
    if (paint.opaqueOnly) {
      // Every pixel of an opaque picture under an opaque tint is opaque: nothing to drop.
      const bool opaque = (paint.texture == nullptr || paint.texture->opaque) &&
                          pixel::Alpha(paint.tint) == 255U && !paint.vertexColors;
      mode = opaque ? Mode::SolidOpaque : Mode::Solid;
    } else if (paint.depth == DepthTest::NearerOrEqual) {
      mode = Mode::Tested;
    } else if (paint.depth == DepthTest::Nearer) {
      mode = Mode::TestedStrict;
    }
    AddTriangle(cmd, paint, mode, clipTo);
    if (atlas_.overflowed()) {
      return false;
    }
  }
  return true;
}

bool GlRenderer::Reaches(const Damage& damage, const TriangleExtent& extent) {
  for (int i = 0; i < damage.count(); ++i) {
    if (extent.Reaches(damage.rect(i))) {
      return true;
    }
  }
  return false;
}

void GlRenderer::AddTriangle(const DrawList::Command& cmd, const Paint& paint, Mode mode,
                             const Damage* clipTo) {
  const RasterVertex& p0 = cmd.v[0];
  const RasterVertex& p1 = cmd.v[1];
  const RasterVertex& p2 = cmd.v[2];
  const float dx1 = p1.x - p0.x;
  const float dy1 = p1.y - p0.y;
  const float dx2 = p2.x - p0.x;
  const float dy2 = p2.y - p0.y;
  const float area = dx1 * dy2 - dx2 * dy1;
  if (!(std::abs(area) > 1.0e-9F) || !std::isfinite(area)) {
    return;  // degenerate, or not a number
  }
  const bool textured = paint.texture != nullptr && !paint.texture->empty();
  if (!textured && !paint.vertexColors && pixel::Alpha(paint.tint) == 0U) {
    return;
  }
  const PreparedTexture& tex = textured ? *paint.texture : white_;
  // The level the whole triangle draws from, whatever part of it is drawn.
  int level = textured ? look::MipLevel(p0, p1, p2, tex) : 0;
  GlAtlas::Region region = atlas_.Get(tex, level);
  // A level too large for a page draws from the largest that fits.
  while (!region.valid() && !atlas_.overflowed() &&
         level + 1 < static_cast<int>(tex.levels.size())) {
    region = atlas_.Get(tex, ++level);
  }
  if (!region.valid()) {
    return;
  }
  float glow = 0.0F;
  float rim = 0.0F;
  float rimWidth = 0.0F;
  float highlighted = 0.0F;
  std::uint32_t glowColor = 0;
  std::uint32_t rimColor = 0;
  const look::HighlightSteps steps = look::Highlight(paint.highlightLook, paint.highlight);
  if (textured && steps.on) {
    const HighlightLook& highlight = *paint.highlightLook;
    glow = static_cast<float>(steps.glow) / 256.0F;
    rim = static_cast<float>(steps.rim) / 256.0F;
    rimWidth = highlight.rimWidth;
    highlighted = 1.0F;
    glowColor = pixel::Opaque(highlight.glow);
    rimColor = pixel::Opaque(highlight.rim);
  }
  const auto w = static_cast<float>(region.width);
  const auto h = static_cast<float>(region.height);
  constexpr auto kPage = static_cast<float>(GlAtlas::kPageSize);
  bool batched = false;
  const auto emit = [&](const RasterVertex& p) {
    if (!batched) {
      if (batches_.empty() || batches_.back().mode != mode || batches_.back().page != region.page) {
        batches_.push_back({static_cast<int>(vertices_.size()), 0, region.page, mode});
      }
      batched = true;
    }
    Vertex& v = vertices_.emplace_back();
    v.x = p.x;
    v.y = p.y;
    v.z = mode == Mode::Plain ? 0.0F : p.z * depthScale_ + depthOffset_;
    const float u = textured ? p.u : 0.5F;
    const float vv = textured ? p.v : 0.5F;
    v.lx = u * w;
    v.ly = (1.0F - vv) * h;
    v.lw = w;
    v.lh = h;
    v.s = (static_cast<float>(region.x) + v.lx) / kPage;
    v.t = (static_cast<float>(region.y) + v.ly) / kPage;
    v.color = paint.vertexColors ? StraightBytes(p.color) : 0xFFFFFFFFU;
    v.tint = paint.tint;
    v.glow = glow;
    v.rim = rim;
    v.rimWidth = rimWidth;
    v.highlighted = highlighted;
    v.glowColor = glowColor;
    v.rimColor = rimColor;
    ++batches_.back().count;
  };
  if (clipTo == nullptr) {
    for (const RasterVertex& p : cmd.v) {
      emit(p);
    }
    return;
  }
  const TriangleExtent extent = TriangleExtent::Of(p0, p1, p2);
  for (int i = 0; i < clipTo->count(); ++i) {
    const PixelRect r = clipTo->rect(i);
    if (!extent.Reaches(r)) {
      continue;
    }
    if (extent.Within(r)) {
      for (const RasterVertex& p : cmd.v) {
        emit(p);
      }
      return;  // the rectangles do not overlap: no other holds any of it
    }
    ClipTriangle(p0, p1, p2, r, clipped_);
    for (int k = 1; k + 1 < clipped_.count; ++k) {
      emit(clipped_.corner[0]);
      emit(clipped_.corner[k]);
      emit(clipped_.corner[k + 1]);
    }
  }
}

void GlRenderer::Submit(std::uint32_t clear) {
  // Every pass leaves the scissor test off (see Init for the state no pass changes). The view
  // framebuffer stays bound: Present binds the window's.
  gl_.BindFramebuffer(GL_FRAMEBUFFER, viewFbo_);
  gl_.Viewport(0, 0, viewWidth_, viewHeight_);
  gl_.ClearColor(static_cast<float>(clear & 0xFFU) / 255.0F,
                 static_cast<float>((clear >> 8U) & 0xFFU) / 255.0F,
                 static_cast<float>((clear >> 16U) & 0xFFU) / 255.0F, 1.0F);
  // The rest of the view keeps the last frame.
  const Damage& damage = recorder_.damage();
  drawnPixels_ = damage.area();
  drawCalls_ = 0;
  if (damage.whole()) {
    gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    gl_.Enable(GL_SCISSOR_TEST);
    for (int r = 0; r < damage.count(); ++r) {
      Scissor(damage.rect(r));
      gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    gl_.Disable(GL_SCISSOR_TEST);
  }
  if (vertices_.empty()) {
    return;
  }
  // The triangles were cut to the damaged rectangles: each batch is drawn once.
  BindVertices();
  modeState_ = {};  // other passes change these
  int page = -1;
  for (const Batch& b : batches_) {
    UseMode(b.mode);
    if (b.page != page) {
      gl_.BindTexture(GL_TEXTURE_2D, atlas_.page(b.page));
      page = b.page;
    }
    gl_.DrawArrays(GL_TRIANGLES, b.first, b.count);
    ++drawCalls_;
  }
  UnbindVertices();
}

void GlRenderer::BindVertices() {
  if (vertexArray_ != 0) {
    gl_.BindVertexArray(vertexArray_);
  }
  gl_.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
  if (vertexArray_ == 0) {
    PointAttributes();
  }
}

void GlRenderer::PointAttributes() {
  constexpr auto kStride = static_cast<GLsizei>(sizeof(Vertex));
  gl_.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride, Offset(offsetof(Vertex, x)));
  gl_.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, kStride, Offset(offsetof(Vertex, s)));
  gl_.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, kStride, Offset(offsetof(Vertex, lx)));
  gl_.VertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride,
                          Offset(offsetof(Vertex, color)));
  gl_.VertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride, Offset(offsetof(Vertex, tint)));
  gl_.VertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, kStride, Offset(offsetof(Vertex, glow)));
  gl_.VertexAttribPointer(6, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride,
                          Offset(offsetof(Vertex, glowColor)));
  gl_.VertexAttribPointer(7, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride,
                          Offset(offsetof(Vertex, rimColor)));
  for (GLuint i = 0; i < kAttributes; ++i) {
    gl_.EnableVertexAttribArray(i);
  }
}

void GlRenderer::UnbindVertices() {
  // A vertex array object stays bound: every pass binds its own.
  if (vertexArray_ == 0) {
    for (GLuint i = 0; i < kAttributes; ++i) {
      gl_.DisableVertexAttribArray(i);
    }
  }
}

void GlRenderer::SetCapability(GLenum capability, int on, int& state) {
  if (on == state) {
    return;
  }
  if (on != 0) {
    gl_.Enable(capability);
  } else {
    gl_.Disable(capability);
  }
  state = on;
}

void GlRenderer::UseMode(Mode mode) {
  // Only what differs from the mode before: each rectangle drawn goes through the modes again,
  // and every call costs a page's script as much as the GPU's work.
  const int depth = mode == Mode::Plain ? 0 : 1;
  SetCapability(GL_DEPTH_TEST, depth, modeState_.depthTest);
  const GLenum func = mode == Mode::TestedStrict ? GL_LESS : GL_LEQUAL;
  if (depth != 0 && func != modeState_.depthFunc) {
    gl_.DepthFunc(func);
    modeState_.depthFunc = func;
  }
  SetCapability(GL_BLEND, mode == Mode::SolidOpaque ? 0 : 1, modeState_.blend);
  const bool cut = mode != Mode::Plain && mode != Mode::SolidOpaque;
  const GLuint program = cut ? cutout_.program.id() : plain_.program.id();
  if (program != modeState_.program) {
    gl_.UseProgram(program);
    modeState_.program = program;
  }
  // A program keeps its uniforms.
  const float opaqueOnly = mode == Mode::Solid ? 1.0F : 0.0F;
  if (cut && opaqueOnly != cutoutOpaqueOnly_) {
    gl_.Uniform1f(cutout_.opaqueOnly, opaqueOnly);
    cutoutOpaqueOnly_ = opaqueOnly;
  }
}

void GlRenderer::Scissor(const PixelRect& r) {
  // GL counts rows from the bottom.
  gl_.Scissor(r.x0, viewHeight_ - r.y1, r.x1 - r.x0, r.y1 - r.y0);
}

void GlRenderer::Present(int drawableWidth, int drawableHeight) {
  if (!ready_ || drawableWidth <= 0 || drawableHeight <= 0) {
    return;
  }
  const Letterbox fit = Letterbox::Fit(viewWidth_, viewHeight_, drawableWidth, drawableHeight);
  const bool fillBars = fillsBars_ && backdropFbo_ != 0 && fit.HasBars();
  // A window that kept the last Present needs only what was drawn since, and of the bars
  // only those that blur a part of the view drawn since.
  unshown_.Finish();
  const bool inPart = keepsWindow_ && !unshown_.whole() && drawableWidth == shownWidth_ &&
                      drawableHeight == shownHeight_ && fillBars == shownFilledBars_;
  const Damage shown = unshown_;
  unshown_.Reset(viewWidth_, viewHeight_);
  shownWidth_ = drawableWidth;
  shownHeight_ = drawableHeight;
  shownFilledBars_ = fillBars;
  presentedPixels_ = 0;
  barPixels_ = 0;
  if (inPart && shown.none()) {
    return;
  }
  gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
  // Black bars; filled bars and the view cover every pixel by themselves.
  if (fit.HasBars() && !fillBars && !inPart) {
    gl_.ClearColor(0.0F, 0.0F, 0.0F, 1.0F);
    gl_.Clear(GL_COLOR_BUFFER_BIT);
  }
  // A view the window shows at its own size is copied, pixel for pixel, and the shrunk view is
  // stretched over its bars by a copy too: in a browser that draws on the CPU a copy costs
  // less than a draw. A view shown at any other size is drawn scaled, as a quad, and so are
  // its bars.
  const bool copies = copiesByBlit_ && fit.width == viewWidth_ && fit.height == viewHeight_;
  backdrop::Rect cover{};
  PixelRect bars[4] = {};
  bool redraw[4] = {};
  bool anyBar = false;
  if (fillBars) {
    cover = backdrop::Cover(viewWidth_, viewHeight_, drawableWidth, drawableHeight);
    // Only where the bars are: the view covers the rest, and a page that fills the whole
    // screen twice a frame runs at half the rate of one that fills it once.
    const int top = fit.bottom() + fit.height;
    bars[0] = {0, 0, fit.x, drawableHeight};
    bars[1] = {fit.x + fit.width, 0, drawableWidth, drawableHeight};
    bars[2] = {fit.x, 0, fit.x + fit.width, fit.bottom()};
    bars[3] = {fit.x, top, fit.x + fit.width, drawableHeight};
    // A bar shows the blur of a few blocks of the view: while nothing was drawn there since,
    // the window still shows it as it would be drawn now.
    for (int i = 0; i < 4; ++i) {
      redraw[i] = !bars[i].empty() &&
                  (!inPart || Reaches(shown, BarSource(bars[i], cover, drawableHeight)));
      anyBar = anyBar || redraw[i];
    }
  }
  const bool quads = anyBar || !copies;
  if (quads) {
    gl_.Disable(GL_DEPTH_TEST);
    gl_.Disable(GL_BLEND);
    BindViewQuad();
  }
  if (anyBar) {
    // The bars: the view shrunk and dimmed, then stretched to cover the window.
    gl_.BindFramebuffer(GL_FRAMEBUFFER, backdropFbo_);
    gl_.Viewport(0, 0, backdrop::kWidth, backdrop::kHeight);
    gl_.UseProgram(shrink_.id());
    gl_.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    const int coverBottom = CoverBottom(cover, drawableHeight);
    if (copies) {
      gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, backdropFbo_);
    } else {
      gl_.Viewport(cover.x, coverBottom, cover.w, cover.h);
      gl_.UseProgram(blit_.id());
      gl_.BindTexture(GL_TEXTURE_2D, backdropTexture_);
    }
    gl_.Enable(GL_SCISSOR_TEST);
    for (int i = 0; i < 4; ++i) {
      if (redraw[i]) {
        const PixelRect& bar = bars[i];
        barPixels_ += bar.area();
        gl_.Scissor(bar.x0, bar.y0, bar.x1 - bar.x0, bar.y1 - bar.y0);
        if (copies) {
          gl_.BlitFramebuffer(0, 0, backdrop::kWidth, backdrop::kHeight, cover.x, coverBottom,
                              cover.x + cover.w, coverBottom + cover.h, GL_COLOR_BUFFER_BIT,
                              GL_LINEAR);
        } else {
          gl_.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        }
      }
    }
    gl_.Disable(GL_SCISSOR_TEST);
    // The view's copies below read from the view's framebuffer; its quads from its texture.
    if (!copies) {
      gl_.BindTexture(GL_TEXTURE_2D, viewTexture_);
    }
  }
  // The window's parts that show the view drawn since: each window pixel comes out as the
  // whole view's copy makes it, however many are made, so copies close together are made as
  // one.
  PixelRect parts[Damage::kMaxRects];
  int count = 0;
  if (inPart) {
    for (int i = 0; i < shown.count(); ++i) {
      const PixelRect w = WindowPart(shown.rect(i), fit);
      if (!w.empty()) {
        parts[count++] = w;
      }
    }
    count = JoinClose(parts, count);
  } else {
    parts[count++] = {fit.x, fit.bottom(), fit.x + fit.width, fit.bottom() + fit.height};
  }
  for (int i = 0; i < count; ++i) {
    presentedPixels_ += parts[i].area();
  }
  if (copies) {
    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, viewFbo_);
    for (int i = 0; i < count; ++i) {
      const PixelRect& w = parts[i];
      const int x0 = w.x0 - fit.x;
      const int y0 = w.y0 - fit.bottom();
      gl_.BlitFramebuffer(x0, y0, x0 + w.x1 - w.x0, y0 + w.y1 - w.y0, w.x0, w.y0, w.x1, w.y1,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  } else {
    gl_.Viewport(fit.x, fit.bottom(), fit.width, fit.height);
    if (!anyBar) {
      gl_.UseProgram(blit_.id());
    }
    gl_.Enable(GL_SCISSOR_TEST);
    for (int i = 0; i < count; ++i) {
      const PixelRect& w = parts[i];
      gl_.Scissor(w.x0, w.y0, w.x1 - w.x0, w.y1 - w.y0);
      gl_.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
    gl_.Disable(GL_SCISSOR_TEST);
  }
  if (quads) {
    UnbindViewQuad();
  }
}

int GlRenderer::JoinClose(PixelRect* rects, int count) {
  for (;;) {
    int a = -1;
    int b = -1;
    std::int64_t cheapest = kJoinPixels + 1;
    for (int i = 0; i < count; ++i) {
      for (int j = i + 1; j < count; ++j) {
        // Overlapping rectangles cost less joined than apart.
        const std::int64_t more =
            rects[i].Union(rects[j]).area() - rects[i].area() - rects[j].area();
        if (more < cheapest) {
          cheapest = more;
          a = i;
          b = j;
        }
      }
    }
    if (a < 0) {
      return count;
    }
    rects[a] = rects[a].Union(rects[b]);
    rects[b] = rects[--count];
  }
}

PixelRect GlRenderer::WindowPart(const PixelRect& r, const Letterbox& fit) const {
  // Window pixels per view pixel; the view's rows run bottom to top in GL, as the window's.
  const double sx = static_cast<double>(fit.width) / viewWidth_;
  const double sy = static_cast<double>(fit.height) / viewHeight_;
  // Linear filtering reads a texel beyond each side: two to spare, and a window pixel more.
  constexpr int kReach = 2;
  const int x0 = fit.x + static_cast<int>(std::floor((r.x0 - kReach) * sx)) - 1;
  const int x1 = fit.x + static_cast<int>(std::ceil((r.x1 + kReach) * sx)) + 1;
  const int y0 =
      fit.bottom() + static_cast<int>(std::floor((viewHeight_ - r.y1 - kReach) * sy)) - 1;
  const int y1 = fit.bottom() + static_cast<int>(std::ceil((viewHeight_ - r.y0 + kReach) * sy)) + 1;
  return {std::max(x0, fit.x), std::max(y0, fit.bottom()), std::min(x1, fit.x + fit.width),
          std::min(y1, fit.bottom() + fit.height)};
}

bool GlRenderer::Reaches(const Damage& damage, const PixelRect& r) {
  for (int i = 0; i < damage.count(); ++i) {
    if (damage.rect(i).Overlaps(r)) {
      return true;
    }
  }
  return false;
}

int GlRenderer::CoverBottom(const backdrop::Rect& cover, int drawableHeight) {
  return (drawableHeight - cover.h) / 2;
}

PixelRect GlRenderer::BarSource(const PixelRect& bar, const backdrop::Rect& cover,
                                int drawableHeight) const {
  // The shrunk view's pixels the bar reads: linear filtering reads the two nearest to each
  // window pixel's centre. A sixteenth of a pixel to spare covers the GPU's rounding.
  const auto texels = [](int p0, int p1, int origin, int size, int count, int& t0, int& t1) {
    constexpr double kSlack = 1.0 / 16.0;
    const double scale = static_cast<double>(count) / size;
    const double first = (p0 + 0.5 - origin) * scale - 0.5 - kSlack;
    const double last = (p1 - 0.5 - origin) * scale - 0.5 + kSlack;
    t0 = std::clamp(static_cast<int>(std::floor(first)), 0, count - 1);
    t1 = std::clamp(static_cast<int>(std::floor(last)) + 1, 0, count - 1);
  };
  int tx0 = 0;
  int tx1 = 0;
  int ty0 = 0;
  int ty1 = 0;
  texels(bar.x0, bar.x1, cover.x, cover.w, backdrop::kWidth, tx0, tx1);
  texels(bar.y0, bar.y1, CoverBottom(cover, drawableHeight), cover.h, backdrop::kHeight, ty0, ty1);
  // Each of those averages taps inside its own block of the view (GL rows, from the bottom),
  // read with linear filtering: a pixel beyond, and a few more for the GPU's rounding.
  constexpr int kSpare = 4;
  const auto start = [](int block, int size, int blocks) { return block * size / blocks; };
  const auto end = [](int block, int size, int blocks) {
    return ((block + 1) * size + blocks - 1) / blocks;
  };
  const int x0 = start(tx0, viewWidth_, backdrop::kWidth) - kSpare;
  const int x1 = end(tx1, viewWidth_, backdrop::kWidth) + kSpare;
  const int y0 = start(ty0, viewHeight_, backdrop::kHeight) - kSpare;
  const int y1 = end(ty1, viewHeight_, backdrop::kHeight) + kSpare;
  // In view rows, from the top.
  return {std::max(x0, 0), std::max(viewHeight_ - y1, 0), std::min(x1, viewWidth_),
          std::min(viewHeight_ - y0, viewHeight_)};
}

void GlRenderer::Finish() {
  if (!ready_) {
    return;
  }
  // Reading a pixel back waits for every command before it (a WebGL finish does not).
  gl_.BindFramebuffer(GL_FRAMEBUFFER, viewFbo_);
  std::uint32_t pixel = 0;
  gl_.ReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
  gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool GlRenderer::WarmUp() {
  if (!ready_ || warmed_ > kModes) {
    return false;
  }
  if (warmed_++ == kModes) {
    // The bars' shrunk view, drawn as Present draws it.
    if (backdropFbo_ != 0) {
      gl_.BindFramebuffer(GL_FRAMEBUFFER, backdropFbo_);
      gl_.Viewport(0, 0, backdrop::kWidth, backdrop::kHeight);
      BindViewQuad();
      gl_.UseProgram(shrink_.id());
      gl_.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
      UnbindViewQuad();
    }
    // The atlas's first pages: the opening screens fill two.
    atlas_.Reserve(kWarmPages);
    // A frame drawn in part: its clear inside a rectangle of the view, then its copy into a
    // rectangle of the window (on a page, the canvas is not yet shown).
    gl_.Enable(GL_SCISSOR_TEST);
    gl_.Scissor(0, 0, 1, 1);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, viewFbo_);
    gl_.Viewport(0, 0, viewWidth_, viewHeight_);
    gl_.ClearColor(0.0F, 0.0F, 0.0F, 1.0F);
    gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl_.Disable(GL_DEPTH_TEST);
    gl_.Disable(GL_BLEND);
    gl_.Viewport(0, 0, 1, 1);
    BindViewQuad();
    gl_.UseProgram(blit_.id());
    gl_.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    UnbindViewQuad();
    gl_.Disable(GL_SCISSOR_TEST);
    if (copiesByBlit_) {
      // The copies of a view shown at its own size, and of its bars stretched.
      gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, viewFbo_);
      gl_.BlitFramebuffer(0, 0, 1, 1, 0, 0, 1, 1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
      if (backdropFbo_ != 0) {
        gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, backdropFbo_);
        gl_.BlitFramebuffer(0, 0, 1, 1, 0, 0, 2, 2, GL_COLOR_BUFFER_BIT, GL_LINEAR);
      }
      gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    }
    return false;
  }
  const auto mode = static_cast<Mode>(warmed_ - 1);
  // One triangle over a single view pixel, from the vertex buffer as a frame fills it.
  vertices_.assign(3, Vertex{});
  vertices_[1].x = 1.0F;
  vertices_[2].y = 1.0F;
  for (Vertex& v : vertices_) {
    v.color = 0xFFFFFFFFU;
    v.tint = 0xFFFFFFFFU;
  }
  gl_.BindFramebuffer(GL_FRAMEBUFFER, viewFbo_);
  gl_.Viewport(0, 0, viewWidth_, viewHeight_);
  BindVertices();
  // A picture's page is a texture of the same format and filtering.
  gl_.BindTexture(GL_TEXTURE_2D, backdropTexture_);
  modeState_ = {};
  UseMode(mode);
  gl_.DrawArrays(GL_TRIANGLES, 0, 3);
  UnbindVertices();
  vertices_.clear();
  // The first frame draws the whole view afresh.
  recorder_.Invalidate();
  return true;
}

void GlRenderer::SetResolution(int width, int height) {
  if (width <= 0 || height <= 0 || (width == viewWidth_ && height == viewHeight_)) {
    return;
  }
  viewWidth_ = width;
  viewHeight_ = height;
  recorder_.Resize(width, height);
  if (!ready_) {
    return;
  }
  for (SceneProgram* p : {&plain_, &cutout_}) {
    gl_.UseProgram(p->program.id());
    gl_.Uniform2f(p->program.Uniform("u_view"), 2.0F / static_cast<float>(viewWidth_),
                  2.0F / static_cast<float>(viewHeight_));
  }
  gl_.BindTexture(GL_TEXTURE_2D, viewTexture_);
  gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, viewWidth_, viewHeight_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
  gl_.BindRenderbuffer(GL_RENDERBUFFER, viewDepth_);
  gl_.RenderbufferStorage(GL_RENDERBUFFER, depthFormat_, viewWidth_, viewHeight_);
}

void GlRenderer::BindViewQuad() {
  gl_.BindTexture(GL_TEXTURE_2D, viewTexture_);
  if (quadArray_ != 0) {
    gl_.BindVertexArray(quadArray_);
  } else {
    PointQuad();
  }
}

void GlRenderer::PointQuad() {
  gl_.BindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
  gl_.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, Offset(0));
  gl_.EnableVertexAttribArray(0);
}

void GlRenderer::UnbindViewQuad() {
  if (quadArray_ == 0) {
    gl_.DisableVertexAttribArray(0);
  }
}

void GlRenderer::ReadPixels(Framebuffer& out) {
  const std::size_t count = static_cast<std::size_t>(viewWidth_) * viewHeight_;
  out.width = viewWidth_;
  out.height = viewHeight_;
  out.pixels.resize(count);
  if (!ready_) {
    return;
  }
  rows_.resize(count);
  gl_.BindFramebuffer(GL_FRAMEBUFFER, viewFbo_);
  gl_.PixelStorei(GL_PACK_ALIGNMENT, 4);
  gl_.ReadPixels(0, 0, viewWidth_, viewHeight_, GL_RGBA, GL_UNSIGNED_BYTE, rows_.data());
  gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
  // GL's rows run bottom to top.
  for (int y = 0; y < viewHeight_; ++y) {
    std::memcpy(out.pixels.data() + static_cast<std::size_t>(y) * viewWidth_,
                rows_.data() + static_cast<std::size_t>(viewHeight_ - 1 - y) * viewWidth_,
                viewWidth_ * sizeof(std::uint32_t));
  }
}

}  // namespace engine
