/*
 * Holds a frame as a flat list of triangles that refer by index to a table of paints and to
 * numbered slots, then replays it into a band of rows. Triangles are either appended one at a time
 * or written over existing commands by the Place overloads, which shift relative indices to where
 * they belong in this list. Equality compares two frames by content. Replay changes nothing in the
 * list; what one triangle reports to a later one passes through the caller's slots vector.
 */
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
  Restart(rgba);
  commands_.clear();
}

void DrawList::Restart(std::uint32_t rgba) {
  paints_.clear();
  textureIds_.clear();
  clear_ = rgba;
  depth_ = false;
  slots_ = 0;
}

int DrawList::AddPaint(const Paint& paint) {
  paints_.push_back(paint);
  // Pushed together with the paint, so both vectors stay the same length and one index serves
  // both; 0 stands for no texture.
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

// The commands must already reach at + made.size(), since this writes through a raw pointer and
// never grows the list. A slot of -1 means none and stays -1.
void DrawList::Place(std::size_t at, const std::vector<Command>& made, int paint, int firstSlot) {
  Command* out = commands_.data() + at;
  for (const Command& cmd : made) {
    *out = cmd;
    out->paint = paint;
    if (cmd.recordSlot >= 0) {
      out->recordSlot += firstSlot;
    }
    if (cmd.onlyIfSlot >= 0) {
      out->onlyIfSlot += firstSlot;
    }
    ++out;
  }
}

void DrawList::Place(std::size_t at, const DrawList& other, bool inPlace) {
  const auto paintBase = static_cast<int>(paints_.size());
  // Both bases are read before the counts grow. With 3 paints and 5 slots here, a command of the
  // other list with paint 1 and recordSlot 2 becomes paint 4 and recordSlot 7.
  const int slotBase = slots_;
  paints_.insert(paints_.end(), other.paints_.begin(), other.paints_.end());
  textureIds_.insert(textureIds_.end(), other.textureIds_.begin(), other.textureIds_.end());
  slots_ += other.slots_;
  depth_ = depth_ || other.depth_;
  if (inPlace) {
    return;
  }
  Command* out = commands_.data() + at;
  for (const Command& cmd : other.commands_) {
    *out = cmd;
    out->paint += paintBase;
    if (cmd.recordSlot >= 0) {
      out->recordSlot += slotBase;
    }
    if (cmd.onlyIfSlot >= 0) {
      out->onlyIfSlot += slotBase;
    }
    ++out;
  }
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
  // Bytewise, 0.0 and -0.0 differ, which at worst costs a redraw.
  return commands_.empty() || std::memcmp(commands_.data(), other.commands_.data(),
                                          commands_.size() * sizeof(Command)) == 0;
}

void DrawList::Run(Rasterizer& band, std::vector<std::uint8_t>& slots) const {
  band.Clear(clear_);
  if (depth_) {
    band.ClearDepth();
  }
  // Only zeroes what is there: the caller sizes the vector to at least slots() entries.
  std::fill(slots.begin(), slots.end(), std::uint8_t{0});
  // One row of margin on each side: a band of rows 10 to 20 skips only triangles ending above 9 or
  // starting below 21.
  const auto top = static_cast<float>(band.rowBegin()) - 1.0F;
  const auto bottom = static_cast<float>(band.rowEnd()) + 1.0F;
  for (const Command& cmd : commands_) {
    // NaN coordinates fail both tests and are left to the rasterizer to drop.
    if (cmd.bottom < top || cmd.top > bottom) {
      continue;
    }
    // The recording triangle must come earlier in the list; if it was skipped, its slot still
    // reads 0.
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
