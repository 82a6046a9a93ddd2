#pragma once
// The pictures drawn, packed into a few large GL textures (pages): one region per mip level
// actually drawn, with the level's one-texel border, uploaded on first use and again only when
// the picture is made again. Labels made again in place reuse their region when they fit.
// When every page is full the atlas starts again empty and the frame is packed anew.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/render/gl/GlApi.h"

namespace engine {

struct PreparedTexture;

class GlAtlas {
 public:
  static constexpr int kPageSize = 2048;
  static constexpr int kMaxPages = 4;

  struct Region {
    int page = -1;
    int x = 0;  // texel (0, 0) of the level on its page
    int y = 0;
    int width = 0;  // of the level
    int height = 0;
    [[nodiscard]] bool valid() const { return page >= 0; }
  };

  explicit GlAtlas(const GlApi& gl);
  ~GlAtlas();
  GlAtlas(const GlAtlas&) = delete;
  GlAtlas& operator=(const GlAtlas&) = delete;

  // The region holding `level` of `tex`, uploaded if needed; invalid when it cannot be placed
  // (then `overflowed()` says whether starting again empty would help).
  Region Get(const PreparedTexture& tex, int level);
  [[nodiscard]] GLuint page(int index) const { return pages_[static_cast<std::size_t>(index)].tex; }
  [[nodiscard]] int pageCount() const { return static_cast<int>(pages_.size()); }
  // True after a Get found every page full; cleared by Reset.
  [[nodiscard]] bool overflowed() const { return overflowed_; }
  // Forgets every region (the pages stay allocated).
  void Reset();
  // Makes pages ahead of the pictures that will fill them, up to `count` (at most kMaxPages):
  // a new page is a large texture the GPU must first make.
  void Reserve(int count);

  [[nodiscard]] int uploads() const { return uploads_; }

 private:
  struct Shelf {
    int y = 0;
    int height = 0;
    int x = 0;  // first free column
  };
  struct Page {
    GLuint tex = 0;
    std::vector<Shelf> shelves;
    int top = 0;  // first row below the last shelf
  };
  struct Entry {
    std::uint64_t id = 0;  // of the picture uploaded
    Region region;
    int capWidth = 0;  // room reserved, level size with its border
    int capHeight = 0;
  };
  struct Key {
    const PreparedTexture* tex;
    int level;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      return std::hash<const void*>{}(k.tex) ^ (static_cast<std::size_t>(k.level) * 0x9E3779B9U);
    }
  };

  bool Place(int w, int h, Region& out);
  bool PlaceOnPage(int pageIndex, int w, int h, Region& out);
  void Upload(const PreparedTexture& tex, int level, const Region& r);

  const GlApi& gl_;
  std::vector<Page> pages_;
  std::unordered_map<Key, Entry, KeyHash> entries_;
  bool overflowed_ = false;
  int uploads_ = 0;
  // The last region found, for the picture and level it was found for (a valid one only).
  struct Last {
    const PreparedTexture* tex = nullptr;
    int level = -1;
    std::uint64_t id = 0;
    Region region;
  };
  Last last_;
};

}  // namespace engine
