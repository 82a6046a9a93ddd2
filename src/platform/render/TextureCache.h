#pragma once
// Prepared copies of the textures drawn, made on first use and kept.
#include <unordered_map>

#include "platform/render/PreparedTexture.h"

namespace engine {

struct Texture;

class TextureCache {
 public:
  // nullptr for a missing or empty texture.
  const PreparedTexture* Get(const Texture* tex);

 private:
  struct Entry {
    const void* pixels = nullptr;  // the source's storage when prepared, to notice a new one
    int width = 0;
    int height = 0;
    PreparedTexture prepared;
  };
  std::unordered_map<const Texture*, Entry> entries_;
};

}  // namespace engine
