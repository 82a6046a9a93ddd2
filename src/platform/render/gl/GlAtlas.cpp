/*
 * Packs mip levels into shared page textures, on shelves: rows filled from left to right. Get
 * looks for the level in the last answer, then among the entries, and otherwise finds room through
 * Place and PlaceOnPage and sends the pixels with Upload. Single regions are not freed; a region
 * that was outgrown keeps its room until Reset empties every page. Reset makes regions handed out
 * earlier stale, so callers must fetch them again.
 */
#include "platform/render/gl/GlAtlas.h"

#include <algorithm>

#include "platform/render/PreparedTexture.h"

namespace engine {

namespace {

// Room is reserved in steps of this many texels, so that a label made again a little wider
// still fits where it was.
constexpr int kStep = 8;
// A gap between regions beyond each level's own border.
constexpr int kGap = 1;

// The next multiple of kStep: 17 to 24 give 24, and 25 gives 32.
int RoundUp(int v) { return (v + kStep - 1) / kStep * kStep; }

}  // namespace

GlAtlas::GlAtlas(const GlApi& gl) : gl_(gl) {}

GlAtlas::~GlAtlas() {
  for (Page& p : pages_) {
    gl_.DeleteTextures(1, &p.tex);
  }
}

void GlAtlas::Reset() {
  entries_.clear();
  for (Page& p : pages_) {
    p.shelves.clear();
    p.top = 0;
  }
  overflowed_ = false;
  // Left in place, it would answer the next Get with a region whose room may since have gone to
  // another picture.
  last_ = {};
}

GlAtlas::Region GlAtlas::Get(const PreparedTexture& tex, int level) {
  if (level < 0 || static_cast<std::size_t>(level) >= tex.levels.size()) {
    return {};
  }
  // Most triangles come in runs from the same picture: the last answer again.
  if (last_.tex == &tex && last_.level == level && last_.id == tex.id) {
    return last_.region;
  }
  const MipLevel& m = tex.levels[static_cast<std::size_t>(level)];
  const int w = m.width + 2;  // with the border
  const int h = m.height + 2;
  Entry& e = entries_[Key{&tex, level}];
  // A picture made again can keep its address, so the id decides whether the uploaded texels are
  // still its own.
  if (e.id == tex.id && e.region.valid()) {
    last_ = {&tex, level, tex.id, e.region};
    return e.region;
  }
  // A level 20 wide takes 22 with its border and reserves 24. Made again at 22 it needs 24 and
  // stays; at 23 it needs 25 and gets a new place.
  if (!e.region.valid() || w > e.capWidth || h > e.capHeight) {
    e.capWidth = std::min(RoundUp(w), kPageSize);
    e.capHeight = std::min(RoundUp(h), kPageSize);
    if (!Place(e.capWidth, e.capHeight, e.region)) {
      e.region = {};
      return {};
    }
  }
  e.id = tex.id;
  e.region.width = m.width;
  e.region.height = m.height;
  Upload(tex, level, e.region);
  last_ = {&tex, level, tex.id, e.region};
  return e.region;
}

void GlAtlas::Reserve(int count) {
  while (static_cast<int>(pages_.size()) < std::min(count, kMaxPages)) {
    pages_.emplace_back().tex = gl_.NewTexture(kPageSize, kPageSize);
  }
}

bool GlAtlas::Place(int w, int h, Region& out) {
  // Too large for even an empty page, so overflowed_ stays as it is: starting again would not
  // help. The widest level that passes is 2038: 2040 with its border, 2041 with the gap.
  if (w + kGap > kPageSize || h + kGap > kPageSize) {
    return false;
  }
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    if (PlaceOnPage(static_cast<int>(i), w, h, out)) {
      return true;
    }
  }
  if (static_cast<int>(pages_.size()) >= kMaxPages) {
    overflowed_ = true;
    return false;
  }
  Page& p = pages_.emplace_back();
  p.tex = gl_.NewTexture(kPageSize, kPageSize);
  return PlaceOnPage(static_cast<int>(pages_.size()) - 1, w, h, out);
}

bool GlAtlas::PlaceOnPage(int pageIndex, int w, int h, Region& out) {
  Page& p = pages_[static_cast<std::size_t>(pageIndex)];
  const int gw = w + kGap;
  const int gh = h + kGap;
  // The lowest shelf it fits, wasting little height.
  Shelf* best = nullptr;
  for (Shelf& s : p.shelves) {
    // For a room 24 high, gh is 25 and shelves from 25 to 50 high qualify; a taller one would
    // waste over half its height.
    if (s.height >= gh && s.x + gw <= kPageSize && s.height <= gh * 2 &&
        (best == nullptr || s.height < best->height)) {
      best = &s;
    }
  }
  if (best == nullptr) {
    if (p.top + gh > kPageSize) {
      return false;
    }
    best = &p.shelves.emplace_back(Shelf{p.top, gh, 0});
    p.top += gh;
  }
  out.page = pageIndex;
  out.x = best->x + 1;  // past the border
  out.y = best->y + 1;
  best->x += gw;
  return true;
}

void GlAtlas::Upload(const PreparedTexture& tex, int level, const Region& r) {
  const MipLevel& m = tex.levels[static_cast<std::size_t>(level)];
  gl_.BindTexture(GL_TEXTURE_2D, page(r.page));
  gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // The source holds the border too, so the upload starts one texel before the region's corner.
  gl_.TexSubImage2D(GL_TEXTURE_2D, 0, r.x - 1, r.y - 1, m.width + 2, m.height + 2, GL_RGBA,
                    GL_UNSIGNED_BYTE, m.pixels.data());
  ++uploads_;
}

}  // namespace engine
