#include "platform/render/DrawList.h"

#include <algorithm>

namespace engine {

DrawList::DrawList() {
  commands_.reserve(4096);
  paints_.reserve(512);
  textureIds_.reserve(512);
}

void DrawList::Begin(std::uint32_t rgba) {
  commands_.clear();
  paints_.clear();
  textureIds_.clear();
  clear_ = rgba;
  depth_ = false;
  slots_ = 0;
}

int DrawList::AddPaint(const Paint& paint) {
  paints_.push_back(paint);
  textureIds_.push_back(paint.texture != nullptr ? paint.texture->id : 0U);
  return static_cast<int>(paints_.size()) - 1;
}

void DrawList::Triangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                        int paint, int recordSlot, int onlyIfSlot) {
  Command& cmd = commands_.emplace_back();
  cmd.v[0] = a;
  cmd.v[1] = b;
  cmd.v[2] = c;
  cmd.top = std::min({a.y, b.y, c.y});
  cmd.bottom = std::max({a.y, b.y, c.y});
  cmd.paint = paint;
  cmd.recordSlot = recordSlot;
  cmd.onlyIfSlot = onlyIfSlot;
}

namespace {

bool SameVertex(const RasterVertex& a, const RasterVertex& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.u == b.u && a.v == b.v &&
         a.color.r == b.color.r && a.color.g == b.color.g && a.color.b == b.color.b &&
         a.color.a == b.color.a;
}

bool SamePaint(const Paint& a, const Paint& b) {
  return a.texture == b.texture && a.tint == b.tint && a.vertexColors == b.vertexColors &&
         a.depth == b.depth && a.opaqueOnly == b.opaqueOnly && a.highlightLook == b.highlightLook &&
         a.highlight == b.highlight;
}

}  // namespace

bool DrawList::operator==(const DrawList& other) const {
  if (clear_ != other.clear_ || depth_ != other.depth_ || slots_ != other.slots_ ||
      commands_.size() != other.commands_.size() || paints_.size() != other.paints_.size()) {
    return false;
  }
  for (std::size_t i = 0; i < paints_.size(); ++i) {
    if (!SamePaint(paints_[i], other.paints_[i]) || textureIds_[i] != other.textureIds_[i]) {
      return false;
    }
  }
  for (std::size_t i = 0; i < commands_.size(); ++i) {
    const Command& a = commands_[i];
    const Command& b = other.commands_[i];
    if (a.paint != b.paint || a.recordSlot != b.recordSlot || a.onlyIfSlot != b.onlyIfSlot ||
        !SameVertex(a.v[0], b.v[0]) || !SameVertex(a.v[1], b.v[1]) || !SameVertex(a.v[2], b.v[2])) {
      return false;
    }
  }
  return true;
}

void DrawList::Run(Rasterizer& band, std::vector<std::uint8_t>& slots) const {
  band.Clear(clear_);
  if (depth_) {
    band.ClearDepth();
  }
  std::fill(slots.begin(), slots.end(), std::uint8_t{0});
  const auto top = static_cast<float>(band.rowBegin()) - 1.0F;
  const auto bottom = static_cast<float>(band.rowEnd()) + 1.0F;
  for (const Command& cmd : commands_) {
    // NaN coordinates fail both tests and are left to the rasterizer to drop.
    if (cmd.bottom < top || cmd.top > bottom) {
      continue;
    }
    if (cmd.onlyIfSlot >= 0 && slots[static_cast<std::size_t>(cmd.onlyIfSlot)] == 0U) {
      continue;
    }
    const bool passedOver = band.DrawTriangle(cmd.v[0], cmd.v[1], cmd.v[2],
                                              paints_[static_cast<std::size_t>(cmd.paint)]);
    if (cmd.recordSlot >= 0) {
      slots[static_cast<std::size_t>(cmd.recordSlot)] = passedOver ? 1U : 0U;
    }
  }
}

}  // namespace engine
