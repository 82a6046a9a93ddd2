#pragma once
// Prepared copies of the textures drawn, made on first use and kept.
#include <unordered_map>

#include "platform/render/PreparedTexture.h"

namespace engine {

struct Texture;

class TextureCache {
 private:
  struct Entry;

 public:
  // Where a caller found a texture last time, to find it again without a lookup.
  class Hint {
    friend class TextureCache;
    const Texture* texture_ = nullptr;
    Entry* entry_ = nullptr;
  };

  // nullptr for a missing or empty texture.
  const PreparedTexture* Get(const Texture* tex);
  // The same, starting from where `hint` says `tex` was found last (and keeping it there).
  const PreparedTexture* Get(const Texture* tex, Hint& hint);

 private:
  struct Entry {
    const void* pixels = nullptr;  // the source's storage when prepared, to notice a new one
    int width = 0;
    int height = 0;
    PreparedTexture prepared;
  };
  static bool Usable(const Texture* tex);
  static const PreparedTexture& Current(const Texture& tex, Entry& e);

  std::unordered_map<const Texture*, Entry> entries_;  // entries stay where they are made
};

}  // namespace engine
