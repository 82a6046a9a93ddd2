#include "platform/render/FrameRecorder.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>

#include "platform/core/RuntimeConfig.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Services.h"
#include "platform/render/Pixel.h"
#include "platform/services/Resources.h"
#include "platform/ui/Render.h"
#include "platform/ui/Ui.h"

namespace engine {

namespace {

bool CameraUsable(const Camera* cam) {
  return cam != nullptr && cam->isActiveAndEnabled() && cam->orthographicSize > 0.0F &&
         cam->aspect > 0.0F;
}

}  // namespace

FrameRecorder::Affine FrameRecorder::Affine::Then(const UiPlacement& p) const {
  Affine r;
  r.a = a * p.a + c * p.b;
  r.b = b * p.a + d * p.b;
  r.c = a * p.c + c * p.d;
  r.d = b * p.c + d * p.d;
  r.tx = a * p.tx + c * p.ty + tx;
  r.ty = b * p.tx + d * p.ty + ty;
  return r;
}

FrameRecorder::FrameRecorder(Resources& resources, int width, int height)
    : width_(width), height_(height), text_(resources.FontPath()) {
  items_.reserve(256);
  keys_.reserve(256);
  overlays_.reserve(16);
  imageHints_.reserve(64);
  verts_.reserve(256);
  order_.reserve(256);
}

bool FrameRecorder::Record(Scene& scene) {
  const Camera* cam = scene.mainCamera();
  const std::uint32_t clear =
      cam != nullptr ? pixel::Opaque(cam->background) : pixel::Pack(0, 0, 0, 255);
  pieces_.clear();
  slotCount_ = 0;
  commandCount_ = 0;
  ui_.Begin(clear);
  images_ = 0;
  const bool withCamera = CameraUsable(cam);
  if (withCamera) {
    RecordMeshes(scene, *cam);
  }
  const auto width = static_cast<float>(width_);
  const auto height = static_cast<float>(height_);
  if (withCamera) {
    const Matrix4 worldToCanvas = cam->WorldToCanvasMatrix(width, height);
    for (Canvas* canvas : scene.canvases) {
      if (canvas->mode != Canvas::Mode::World || !canvas->isActiveAndEnabled()) {
        continue;
      }
      const Matrix4 m = worldToCanvas * canvas->transform().localToWorld();
      const Point3 o = m.MultiplyPoint({0, 0, 0});
      const Point3 ex = m.MultiplyVector({1, 0, 0});
      const Point3 ey = m.MultiplyVector({0, 1, 0});
      RecordCanvas(*canvas, Affine{ex.x, ex.y, ey.x, ey.y, o.x, o.y});
    }
  }
  // Screen canvases: origin at the centre, y up, the configured view scaled to the frame.
  const int viewWidth = runtimeConfig().viewWidth;
  const float s = viewWidth > 0 ? width / static_cast<float>(viewWidth) : 1.0F;
  const Affine screen{s, 0.0F, 0.0F, -s, width * 0.5F, height * 0.5F};
  for (Canvas* canvas : scene.canvases) {
    if (canvas->mode == Canvas::Mode::Screen && canvas->isActiveAndEnabled()) {
      RecordCanvas(*canvas, screen);
    }
  }
  // The meshes are the same when every piece comes from the same memo, made no later.
  const bool comparable = recorded_ && clear == lastClear_ && withCamera == lastDepth_;
  if (comparable && pieces_ == lastPieces_ && ui_ == lastUi_) {
    return false;
  }
  damage_.Reset(width_, height_);
  quadsSame_ = false;
  if (comparable) {
    DiffPieces();
    DiffQuads();
    damage_.Finish();
    if (damage_.none()) {
      return false;  // nothing that shows changed (only slot numbers, or what lies outside)
    }
  } else {
    damage_.All();
  }
  Build(clear, withCamera, comparable);
  std::swap(pieces_, lastPieces_);
  std::swap(ui_, lastUi_);
  lastClear_ = clear;
  lastDepth_ = withCamera;
  lastCommandCount_ = commandCount_;
  lastSlotCount_ = slotCount_;
  recorded_ = true;
  return true;
}

void FrameRecorder::Build(std::uint32_t clear, bool withCamera, bool keep) {
  current_.Restart(clear);
  if (withCamera) {
    current_.UseDepth();
  }
  const auto meshCommands = static_cast<std::size_t>(commandCount_);
  current_.Resize(meshCommands + ui_.commands().size());
  int slots = 0;
  spans_.clear();
  for (std::size_t j = 0; j < pieces_.size(); ++j) {
    const Piece& piece = pieces_[j];
    const MeshMemo& memo = memos_[static_cast<std::size_t>(piece.memo)];
    spans_.push_back({piece.start, static_cast<int>(memo.commands.size()), memo.bounds,
                      memo.zLo, memo.zHi});
    if (memo.slots == MeshMemo::Slots::Record) {
      slots += memo.triangles;
    }
    const int p = current_.AddPaint(memo.paint);
    // The same piece at the same place in the last frame: its triangles lie there already,
    // drawn with the same paint and slots.
    if (keep && j < lastPieces_.size() && piece == lastPieces_[j]) {
      continue;
    }
    current_.Place(static_cast<std::size_t>(piece.start), memo.commands, p, piece.firstSlot);
  }
  current_.AddSlots(slots);
  const bool uiInPlace = keep && quadsSame_ && commandCount_ == lastCommandCount_ &&
                         pieces_.size() == lastPieces_.size() && slotCount_ == lastSlotCount_;
  current_.Place(meshCommands, ui_, uiInPlace);
  // The interface, drawn without the depth test, lies anywhere.
  spans_.push_back({static_cast<int>(meshCommands), static_cast<int>(ui_.commands().size()),
                    {0, 0, width_, height_}});
}

void FrameRecorder::RecordMeshes(Scene& scene, const Camera& camera) {
  const Matrix4 worldToCanvas =
      camera.WorldToCanvasMatrix(static_cast<float>(width_), static_cast<float>(height_));
  if (std::memcmp(worldToCanvas.m, worldToCanvas_.m, sizeof worldToCanvas.m) != 0) {
    worldToCanvas_ = worldToCanvas;
    ++views_;
  }
  items_.clear();
  keys_.clear();
  const auto& renderers = scene.meshRenderers;
  AssignMemoSlots(renderers);
  // Two memos a slot: its renderer's first pass (opaque, or overlay) and its second.
  if (memos_.size() < slotOwner_.size() * 2) {
    memos_.resize(slotOwner_.size() * 2);
    hints_.resize(slotOwner_.size());
    placements_.resize(slotOwner_.size());
  }
  overlays_.clear();
  for (std::size_t i = 0; i < renderers.size(); ++i) {
    const MeshRenderer* r = renderers[i];
    if (!r->live()) {
      continue;
    }
    const Material* mat = r->sharedMaterial();
    if (!r->sharedMesh || mat == nullptr || mat->shader() == nullptr) {
      continue;
    }
    if (r->overlay) {
      overlays_.push_back(i);  // drawn last, see below
      continue;
    }
    MeshItem item;
    item.renderer = r;
    item.order = r->sortingOrder;
    item.index = static_cast<int>(i);
    item.memoSlot = slotAt_[i];
    const Placement& placed = Place(*r, item.memoSlot);
    item.toCanvas = &placed.toCanvas;
    item.depth = placed.depth;
    Classify(*mat, item);
    keys_.push_back({item.order, item.depth, item.index, static_cast<int>(items_.size())});
    items_.push_back(item);
  }
  // First the fully opaque pixels of every piece not faded as a whole, near to far: hidden
  // pixels then cost a depth comparison only, and the order cannot show.
  std::sort(keys_.begin(), keys_.end(), [](const ItemKey& x, const ItemKey& y) {
    if (x.order != y.order) {
      return x.order < y.order;
    }
    return x.depth != y.depth ? x.depth < y.depth : x.index < y.index;
  });
  for (const ItemKey& key : keys_) {
    MeshItem& item = items_[static_cast<std::size_t>(key.item)];
    if (item.solid && item.opaqueTexels) {
      RecordMesh(item, Pass::Solid);
    }
  }
  // Then every see-through pixel, far to near, each blended over what lies behind it.
  ReverseDepthRuns();
  for (const ItemKey& key : keys_) {
    MeshItem& item = items_[static_cast<std::size_t>(key.item)];
    if (item.blended) {
      RecordMesh(item, item.solid ? Pass::RestOfSolid : Pass::Blended);
    }
  }
  // Overlays last, in scene order, over everything.
  for (const std::size_t i : overlays_) {
    const MeshRenderer* r = renderers[i];
    MeshItem item;
    item.renderer = r;
    item.index = static_cast<int>(i);
    item.memoSlot = slotAt_[i];
    item.toCanvas = &Place(*r, item.memoSlot).toCanvas;
    RecordMesh(item, Pass::Overlay);
  }
}

const FrameRecorder::Placement& FrameRecorder::Place(const MeshRenderer& renderer, int memoSlot) {
  Placement& placed = placements_[static_cast<std::size_t>(memoSlot)];
  const Transform& t = renderer.transform();
  const std::uint64_t stamp = t.worldStamp();
  if (placed.view != views_ || placed.worldStamp != stamp) {
    // The object's world matrix once: its last column is the object's position.
    const Matrix4 world = t.localToWorld();
    placed.worldStamp = stamp;
    placed.view = views_;
    placed.toCanvas = worldToCanvas_ * world;
    placed.depth = worldToCanvas_.MultiplyPoint({world.m[12], world.m[13], world.m[14]}).z;
  }
  return placed;
}

void FrameRecorder::ReverseDepthRuns() {
  const auto end = keys_.end();
  auto group = keys_.begin();
  while (group != end) {
    const int order = group->order;
    const auto groupEnd =
        std::find_if(group, end, [order](const ItemKey& k) { return k.order != order; });
    // Reversing the whole group turns depth far to near but each run of equal depth back to
    // front: turn the runs round again.
    std::reverse(group, groupEnd);
    for (auto run = group; run != groupEnd;) {
      const float depth = run->depth;
      const auto runEnd =
          std::find_if(run, groupEnd, [depth](const ItemKey& k) { return k.depth != depth; });
      std::reverse(run, runEnd);
      run = runEnd;
    }
    group = groupEnd;
  }
}

void FrameRecorder::AssignMemoSlots(const std::vector<MeshRenderer*>& renderers) {
  ++recordings_;
  // Most renderers stand where they stood in the last frame's list: their slot is found
  // there, without a lookup.
  slotAt_.resize(renderers.size(), -1);
  for (std::size_t i = 0; i < renderers.size(); ++i) {
    const int was = slotAt_[i];
    if (was >= 0 && slotOwner_[static_cast<std::size_t>(was)] == renderers[i]) {
      slotSeen_[static_cast<std::size_t>(was)] = recordings_;
      continue;
    }
    slotAt_[i] = -1;
    if (const auto it = slotOf_.find(renderers[i]); it != slotOf_.end()) {
      slotAt_[i] = it->second;
      slotSeen_[static_cast<std::size_t>(it->second)] = recordings_;
    }
  }
  for (std::size_t s = 0; s < slotOwner_.size(); ++s) {
    if (slotOwner_[s] != nullptr && slotSeen_[s] != recordings_) {
      slotOf_.erase(slotOwner_[s]);
      slotOwner_[s] = nullptr;
      freeSlots_.push_back(static_cast<int>(s));
    }
  }
  for (std::size_t i = 0; i < renderers.size(); ++i) {
    if (slotAt_[i] >= 0) {
      continue;
    }
    if (const auto it = slotOf_.find(renderers[i]); it != slotOf_.end()) {
      slotAt_[i] = it->second;  // listed twice
      continue;
    }
    // A slot freed now still holds the pieces its last renderer recorded: the newcomer's
    // differ from them, and so count as changed where both lie.
    int slot = 0;
    if (freeSlots_.empty()) {
      slot = static_cast<int>(slotOwner_.size());
      slotOwner_.push_back(nullptr);
      slotSeen_.push_back(0);
    } else {
      slot = freeSlots_.back();
      freeSlots_.pop_back();
    }
    slotOwner_[static_cast<std::size_t>(slot)] = renderers[i];
    slotSeen_[static_cast<std::size_t>(slot)] = recordings_;
    slotOf_.emplace(renderers[i], slot);
    slotAt_[i] = slot;
  }
}

void FrameRecorder::Classify(const Material& mat, MeshItem& item) {
  const ShaderLook& look = mat.shader()->look;
  const bool opaqueColor = !look.tint || mat.color().a >= 1.0F;
  const PreparedTexture* tex =
      look.texture
          ? textures_.Get(mat.mainTexture(), hints_[static_cast<std::size_t>(item.memoSlot)])
          : nullptr;
  item.texture = tex;
  item.solid = opaqueColor;
  // A picture with no fully opaque texel gives none however it is tinted, filtered or
  // highlighted: the first pass would only pass over its pixels.
  item.opaqueTexels = tex == nullptr || tex->empty() || tex->anyOpaque;
  // Vertex alphas may fade parts of it.
  item.blended = !opaqueColor || (tex != nullptr && !tex->opaque) || look.vertexColors;
}

void FrameRecorder::RecordMesh(MeshItem& item, Pass pass) {
  const MeshRenderer& renderer = *item.renderer;
  const Mesh& mesh = *renderer.sharedMesh;
  const Material& mat = *renderer.sharedMaterial();
  Paint paint;
  const ShaderLook& look = mat.shader()->look;
  if (look.texture) {
    // Overlays are not classified: they look their texture up here.
    paint.texture =
        pass == Pass::Overlay
            ? textures_.Get(mat.mainTexture(), hints_[static_cast<std::size_t>(item.memoSlot)])
            : item.texture;
  }
  if (look.tint) {
    paint.tint = pixel::Premultiplied(mat.color());
  }
  if (look.vertexColors) {
    paint.vertexColors = !mesh.colors.empty();
  }
  if (look.highlighted) {
    paint.highlightLook = &look.highlight;
    paint.highlight = mat.GetFloat(look.highlight.parameter);
  }
  if (pixel::Alpha(paint.tint) == 0U) {
    return;
  }
  paint.opaqueOnly = pass == Pass::Solid;
  // The second look at a solid piece skips the pixels it wrote itself.
  paint.depth = pass == Pass::RestOfSolid ? DepthTest::Nearer : DepthTest::NearerOrEqual;
  if (pass == Pass::Overlay) {
    paint.depth = DepthTest::None;
  }
  const Matrix4& m = *item.toCanvas;
  const std::size_t tris = mesh.triangles.size() / 3;
  // How this pass uses the per-triangle slots of a solid piece with see-through pixels.
  MeshMemo::Slots slots = MeshMemo::Slots::None;
  if (pass == Pass::Solid && item.blended) {
    slots = MeshMemo::Slots::Record;
  } else if (pass == Pass::RestOfSolid && item.opaqueTexels) {
    slots = item.firstSlot >= 0 ? MeshMemo::Slots::OnlyIf : MeshMemo::Slots::Skip;
  }
  // The piece drawn as in the frame before (most of them, most of the time): its triangles
  // are copied, not transformed and sorted again.
  const bool second = pass == Pass::RestOfSolid || pass == Pass::Blended;
  const int index = item.memoSlot * 2 + (second ? 1 : 0);
  MeshMemo& memo = memos_[static_cast<std::size_t>(index)];
  const std::uint64_t textureId = paint.texture != nullptr ? paint.texture->id : 0U;
  if (memo.renderer != &renderer || memo.pass != pass || memo.mesh != &mesh ||
      memo.slots != slots || memo.textureId != textureId || !(memo.paint == paint) ||
      std::memcmp(memo.m.m, m.m, sizeof m.m) != 0) {
    memo.renderer = &renderer;
    memo.pass = pass;
    memo.triangles = static_cast<int>(tris);
    ++memo.version;
    memo.mesh = &mesh;
    memo.slots = slots;
    memo.textureId = textureId;
    memo.paint = paint;
    memo.m = m;
    TransformMesh(mesh, m, pass, slots, memo.commands);
    memo.bounds = {};
    memo.zLo = std::numeric_limits<float>::infinity();
    memo.zHi = -memo.zLo;
    const bool tested = paint.depth != DepthTest::None;
    for (const DrawList::Command& cmd : memo.commands) {
      memo.bounds =
          memo.bounds.Union(TriangleBounds(cmd.v[0], cmd.v[1], cmd.v[2], width_, height_));
      for (const RasterVertex& v : cmd.v) {
        if (tested && std::isfinite(v.z)) {
          memo.zLo = std::min(memo.zLo, v.z);
          memo.zHi = std::max(memo.zHi, v.z);
        }
      }
    }
  }
  if (slots == MeshMemo::Slots::Record) {
    item.firstSlot = slotCount_;
    slotCount_ += static_cast<int>(tris);
  }
  pieces_.push_back({index, memo.version, item.firstSlot, commandCount_, memo.bounds});
  commandCount_ += static_cast<int>(memo.commands.size());
}

void FrameRecorder::TransformMesh(const Mesh& mesh, const Matrix4& m, Pass pass,
                                  MeshMemo::Slots slots, std::vector<DrawList::Command>& out) {
  out.clear();
  if (slots == MeshMemo::Slots::Skip) {
    return;
  }
  const std::size_t count = mesh.vertices.size();
  verts_.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const Point3 p = m.MultiplyPoint(mesh.vertices[i]);
    RasterVertex& v = verts_[i];
    v.x = p.x;
    v.y = p.y;
    v.z = p.z;
    const Point2 uv = i < mesh.uv.size() ? mesh.uv[i] : Point2{};
    v.u = uv.x;
    v.v = uv.y;
    v.color = i < mesh.colors.size() ? mesh.colors[i] : Color{};
  }
  const auto n = static_cast<int>(count);
  const std::size_t tris = mesh.triangles.size() / 3;
  order_.clear();
  for (std::size_t t = 0; t < tris; ++t) {
    const int i0 = mesh.triangles[t * 3];
    const int i1 = mesh.triangles[t * 3 + 1];
    const int i2 = mesh.triangles[t * 3 + 2];
    if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= n || i1 >= n || i2 >= n) {
      continue;
    }
    const float depth = verts_[static_cast<std::size_t>(i0)].z +
                        verts_[static_cast<std::size_t>(i1)].z +
                        verts_[static_cast<std::size_t>(i2)].z;
    order_.push_back({depth, static_cast<int>(t)});
  }
  // Near to far for the opaque pass, far to near for blending.
  const bool nearFirst = pass == Pass::Solid;
  std::sort(order_.begin(), order_.end(),
            [nearFirst](const TriangleDepth& x, const TriangleDepth& y) {
              if (x.depth != y.depth) {
                return nearFirst ? x.depth < y.depth : x.depth > y.depth;
              }
              return x.index < y.index;
            });
  // Slots are kept relative to the piece's first one (added when appended).
  for (const TriangleDepth& td : order_) {
    const auto t = static_cast<std::size_t>(td.index);
    DrawList::Command cmd =
        DrawList::MakeCommand(verts_[static_cast<std::size_t>(mesh.triangles[t * 3])],
                              verts_[static_cast<std::size_t>(mesh.triangles[t * 3 + 1])],
                              verts_[static_cast<std::size_t>(mesh.triangles[t * 3 + 2])], 0,
                              slots == MeshMemo::Slots::Record ? td.index : -1,
                              slots == MeshMemo::Slots::OnlyIf ? td.index : -1);
    out.push_back(cmd);
  }
}

void FrameRecorder::RecordCanvas(Canvas& canvas, const Affine& toPixels) {
  UiLayout::Walk(canvas.gameObject(), [&](SceneObject& obj, const UiPlacement& place) {
    if (const Image* image = obj.GetComponent<Image>(); image != nullptr && image->live()) {
      RecordImage(*image, place, toPixels);
    }
    if (const Text* label = obj.GetComponent<Text>(); label != nullptr && label->live()) {
      RecordLabel(*label, place, toPixels);
    }
  });
}

void FrameRecorder::RecordImage(const Image& image, const UiPlacement& place,
                                const Affine& toPixels) {
  Paint paint;
  paint.tint = pixel::Premultiplied(image.color);
  if (pixel::Alpha(paint.tint) == 0U) {
    return;
  }
  if (static_cast<std::size_t>(images_) == imageHints_.size()) {
    imageHints_.emplace_back();  // only while more images show than ever before
  }
  paint.texture = textures_.Get(image.sprite, imageHints_[static_cast<std::size_t>(images_++)]);
  Point2 lo{place.x0, place.y0};
  Point2 hi{place.x1, place.y1};
  if (paint.texture != nullptr && image.preserveAspect) {
    // Fit the picture inside the rectangle, shrunk toward the pivot.
    const MipLevel& base = paint.texture->levels[0];
    const float picture = static_cast<float>(base.width) / static_cast<float>(base.height);
    const float w = hi.x - lo.x;
    const float h = hi.y - lo.y;
    const Transform& t = image.transform();
    const Point2 pivot = t.isUi() ? t.rect().pivot : Point2{0.5F, 0.5F};
    if (h > 0.0F && w / h > picture) {
      const float fitted = h * picture;
      lo.x += (w - fitted) * pivot.x;
      hi.x = lo.x + fitted;
    } else if (picture > 0.0F) {
      const float fitted = w / picture;
      lo.y += (h - fitted) * pivot.y;
      hi.y = lo.y + fitted;
    }
  }
  Point2 uvHi{1.0F, 1.0F};
  const Affine m = toPixels.Then(place);
  if (image.fillMethod != Image::Fill::None) {
    float f = Clamp01(image.fillAmount);
    const bool horizontal = image.fillMethod == Image::Fill::Horizontal;
    // Upright, the cut edge lands on the nearest line between pixels. A pixel shows when its
    // centre lies inside, and no centre lies between the edge and that line: the same pixels
    // show, each with the same texel, while a fill that drains by less than a pixel a frame
    // leaves the frame as it was.
    const float scale = horizontal ? m.a : m.d;
    if (m.b == 0.0F && m.c == 0.0F && scale != 0.0F) {
      const float from = horizontal ? lo.x : lo.y;
      const float size = horizontal ? hi.x - lo.x : hi.y - lo.y;
      const float offset = horizontal ? m.tx : m.ty;
      if (size > 0.0F) {
        const float edge = std::round((from + size * f) * scale + offset);
        f = Clamp01(((edge - offset) / scale - from) / size);
      }
    }
    if (f <= 0.0F) {
      return;
    }
    if (horizontal) {
      hi.x = lo.x + (hi.x - lo.x) * f;
      uvHi.x = f;
    } else {
      hi.y = lo.y + (hi.y - lo.y) * f;
      uvHi.y = f;
    }
  }
  RecordQuad(m, lo, hi, uvHi, paint);
}

void FrameRecorder::RecordLabel(const Text& label, const UiPlacement& place,
                                const Affine& toPixels) {
  if (label.text().empty() || !(label.fontSize > 0.0F) || !(label.color.a > 0.0F)) {
    return;
  }
  // Rendered at the size it shows on screen; world canvases are scaled by the camera.
  const float pixelsPerUnit =
      std::sqrt(std::abs(toPixels.a * toPixels.d - toPixels.b * toPixels.c));
  const float wanted = label.fontSize * pixelsPerUnit;
  if (!(wanted >= 1.0F)) {
    return;
  }
  const int size = static_cast<int>(std::lround(std::min(wanted, 400.0F)));
  const TextBitmap* bitmap = text_.Get(label, size);
  if (bitmap == nullptr) {
    return;
  }
  const float unitsPerTexel = label.fontSize / static_cast<float>(size);
  const float w = static_cast<float>(bitmap->width) * unitsPerTexel;
  const float h = static_cast<float>(bitmap->height) * unitsPerTexel;
  float left = (place.x0 + place.x1 - w) * 0.5F;
  if (label.align == Text::Align::Left) {
    left = place.x0;
  } else if (label.align == Text::Align::Right) {
    left = place.x1 - w;
  }
  float top = (place.y0 + place.y1 + h) * 0.5F;
  const Affine m = toPixels.Then(place);
  // Upright at one texel per pixel: land on whole pixels so the glyphs stay sharp.
  if (std::abs(m.a * unitsPerTexel - 1.0F) < 1e-3F &&
      std::abs(m.d * unitsPerTexel + 1.0F) < 1e-3F && std::abs(m.b) < 1e-4F &&
      std::abs(m.c) < 1e-4F) {
    const Point2 corner = m.Map(left, top);
    left += std::round(corner.x) - corner.x;
    top -= std::round(corner.y) - corner.y;
  }
  Paint paint;
  paint.texture = &bitmap->texture;
  const std::uint32_t alpha = pixel::ToByte(label.color.a);
  paint.tint = pixel::Pack(alpha, alpha, alpha, alpha);
  RecordQuad(m, {left, top - h}, {left + w, top}, {1.0F, 1.0F}, paint);
}

void FrameRecorder::RecordQuad(const Affine& m, Point2 lo, Point2 hi, Point2 uvHi,
                               const Paint& paint) {
  RasterVertex q[4];
  const Point2 corners[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
  const Point2 uvs[4] = {{0.0F, 0.0F}, {uvHi.x, 0.0F}, {uvHi.x, uvHi.y}, {0.0F, uvHi.y}};
  for (int i = 0; i < 4; ++i) {
    const Point2 p = m.Map(corners[i].x, corners[i].y);
    q[i].x = p.x;
    q[i].y = p.y;
    q[i].u = uvs[i].x;
    q[i].v = uvs[i].y;
  }
  const int p = ui_.AddPaint(paint);
  ui_.Triangle(q[0], q[1], q[2], p);
  ui_.Triangle(q[0], q[2], q[3], p);
}

void FrameRecorder::DiffPieces() {
  // Each memo shows at most once a frame: where it stood then and stands now.
  lastAt_.assign(memos_.size(), -1);
  nowAt_.assign(memos_.size(), -1);
  const auto before = static_cast<int>(lastPieces_.size());
  const auto now = static_cast<int>(pieces_.size());
  for (int i = 0; i < before; ++i) {
    lastAt_[static_cast<std::size_t>(lastPieces_[static_cast<std::size_t>(i)].memo)] = i;
  }
  for (int j = 0; j < now; ++j) {
    nowAt_[static_cast<std::size_t>(pieces_[static_cast<std::size_t>(j)].memo)] = j;
  }
  // Pieces kept in the same order and look draw the same pixels; every other one damages
  // where it was and where it is.
  int i = 0;
  int j = 0;
  while (i < before || j < now) {
    const Piece* old = i < before ? &lastPieces_[static_cast<std::size_t>(i)] : nullptr;
    const Piece* cur = j < now ? &pieces_[static_cast<std::size_t>(j)] : nullptr;
    if (old != nullptr && cur != nullptr && old->memo == cur->memo) {
      if (old->version != cur->version) {
        damage_.Add(old->bounds);
        damage_.Add(cur->bounds);
      }
      ++i;
      ++j;
    } else if (cur != nullptr && lastAt_[static_cast<std::size_t>(cur->memo)] < i) {
      damage_.Add(cur->bounds);  // new, or its old place already passed
      ++j;
    } else if (old != nullptr && nowAt_[static_cast<std::size_t>(old->memo)] < j) {
      damage_.Add(old->bounds);  // gone, or its new place already passed
      ++i;
    } else {
      // Both stand further on in the other frame: the order changed. The one that jumped
      // further counts as moved (damaged at both places); the others keep their order. When
      // both jumped as far, the smaller one moves (a burst piece passing the board's grid).
      const int oldJump = nowAt_[static_cast<std::size_t>(old->memo)] - j;
      const int newJump = lastAt_[static_cast<std::size_t>(cur->memo)] - i;
      const PixelRect& oldThen = old->bounds;
      const PixelRect& oldNow = pieces_[static_cast<std::size_t>(oldJump + j)].bounds;
      const PixelRect& curNow = cur->bounds;
      const PixelRect& curThen = lastPieces_[static_cast<std::size_t>(newJump + i)].bounds;
      const bool oldMoves = oldJump != newJump
                                ? oldJump > newJump
                                : oldThen.area() + oldNow.area() <= curNow.area() + curThen.area();
      if (oldMoves) {
        damage_.Add(oldThen);
        damage_.Add(oldNow);
        ++i;
      } else {
        damage_.Add(curNow);
        damage_.Add(curThen);
        ++j;
      }
    }
  }
}

bool FrameRecorder::SameQuad(int now, int before) const {
  const auto n = static_cast<std::size_t>(now);
  const auto b = static_cast<std::size_t>(before);
  if (!(ui_.paints()[n] == lastUi_.paints()[b]) ||
      ui_.textureId(now) != lastUi_.textureId(before)) {
    return false;
  }
  const DrawList::Command* x = &ui_.commands()[n * 2];
  const DrawList::Command* y = &lastUi_.commands()[b * 2];
  return std::memcmp(x[0].v, y[0].v, sizeof x[0].v) == 0 &&
         std::memcmp(x[1].v, y[1].v, sizeof x[1].v) == 0;
}

PixelRect FrameRecorder::QuadBounds(const DrawList& list, int quad) const {
  const DrawList::Command* c = &list.commands()[static_cast<std::size_t>(quad) * 2];
  return TriangleBounds(c[0].v[0], c[0].v[1], c[0].v[2], width_, height_)
      .Union(TriangleBounds(c[1].v[0], c[1].v[1], c[1].v[2], width_, height_));
}

void FrameRecorder::DiffQuads() {
  // A few quads shown or hidden between equal ones are found by looking a little ahead.
  constexpr int kLookAhead = 8;
  const auto before = static_cast<int>(lastUi_.paints().size());
  const auto now = static_cast<int>(ui_.paints().size());
  int i = 0;
  int j = 0;
  quadsSame_ = before == now;
  while (i < before || j < now) {
    if (i < before && j < now && SameQuad(j, i)) {
      ++i;
      ++j;
      continue;
    }
    quadsSame_ = false;
    int gone = 0;
    int shown = 0;
    for (int d = 1; d <= kLookAhead && gone == 0 && shown == 0; ++d) {
      if (j < now && i + d < before && SameQuad(j, i + d)) {
        gone = d;
      } else if (i < before && j + d < now && SameQuad(j + d, i)) {
        shown = d;
      }
    }
    if (gone > 0) {
      for (; gone > 0; --gone, ++i) {
        damage_.Add(QuadBounds(lastUi_, i));
      }
    } else if (shown > 0) {
      for (; shown > 0; --shown, ++j) {
        damage_.Add(QuadBounds(ui_, j));
      }
    } else {
      if (i < before) {
        damage_.Add(QuadBounds(lastUi_, i++));
      }
      if (j < now) {
        damage_.Add(QuadBounds(ui_, j++));
      }
    }
  }
}

}  // namespace engine
