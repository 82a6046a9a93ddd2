#include "platform/render/DrawList.h"

#include <algorithm>
#include <cstring>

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

DrawList::Command DrawList::MakeCommand(const RasterVertex& a, const RasterVertex& b,
                                        const RasterVertex& c, int paint, int recordSlot,
                                        int onlyIfSlot) {
  Command cmd;
  cmd.v[0] = a;
  cmd.v[1] = b;
  cmd.v[2] = c;
  cmd.top = std::min({a.y, b.y, c.y});
  cmd.bottom = std::max({a.y, b.y, c.y});
  cmd.paint = paint;
  cmd.recordSlot = recordSlot;
  cmd.onlyIfSlot = onlyIfSlot;
  return cmd;
}

void DrawList::Triangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                        int paint, int recordSlot, int onlyIfSlot) {
  commands_.push_back(MakeCommand(a, b, c, paint, recordSlot, onlyIfSlot));
}

void DrawList::Append(const std::vector<Command>& made, int paint, int firstSlot) {
  const std::size_t at = commands_.size();
  commands_.insert(commands_.end(), made.begin(), made.end());
  for (std::size_t i = at; i < commands_.size(); ++i) {
    Command& cmd = commands_[i];
    cmd.paint = paint;
    if (cmd.recordSlot >= 0) {
      cmd.recordSlot += firstSlot;
    }
    if (cmd.onlyIfSlot >= 0) {
      cmd.onlyIfSlot += firstSlot;
    }
  }
}

void DrawList::Append(const DrawList& other) {
  const auto paintBase = static_cast<int>(paints_.size());
  const int slotBase = slots_;
  paints_.insert(paints_.end(), other.paints_.begin(), other.paints_.end());
  textureIds_.insert(textureIds_.end(), other.textureIds_.begin(), other.textureIds_.end());
  const std::size_t at = commands_.size();
  commands_.insert(commands_.end(), other.commands_.begin(), other.commands_.end());
  for (std::size_t i = at; i < commands_.size(); ++i) {
    Command& cmd = commands_[i];
    cmd.paint += paintBase;
    if (cmd.recordSlot >= 0) {
      cmd.recordSlot += slotBase;
    }
    if (cmd.onlyIfSlot >= 0) {
      cmd.onlyIfSlot += slotBase;
    }
  }
  slots_ += other.slots_;
  depth_ = depth_ || other.depth_;
}

bool DrawList::operator==(const DrawList& other) const {
  if (clear_ != other.clear_ || depth_ != other.depth_ || slots_ != other.slots_ ||
      commands_.size() != other.commands_.size() || paints_.size() != other.paints_.size()) {
    return false;
  }
  for (std::size_t i = 0; i < paints_.size(); ++i) {
    if (!(paints_[i] == other.paints_[i]) || textureIds_[i] != other.textureIds_[i]) {
      return false;
    }
  }
  // Commands hold floats and ints only, without padding: compared as bytes.
  static_assert(sizeof(Command) == sizeof(RasterVertex) * 3 + sizeof(float) * 2 + sizeof(int) * 3);
  static_assert(sizeof(RasterVertex) == sizeof(float) * 9);
  return commands_.empty() || std::memcmp(commands_.data(), other.commands_.data(),
                                          commands_.size() * sizeof(Command)) == 0;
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
