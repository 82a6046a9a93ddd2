#include "platform/render/TextureCache.h"

#include "platform/ui/Render.h"

namespace engine {

const PreparedTexture* TextureCache::Get(const Texture* tex) {
  if (tex == nullptr || tex->width <= 0 || tex->height <= 0 ||
      tex->pixels.size() <
          static_cast<std::size_t>(tex->width) * static_cast<std::size_t>(tex->height)) {
    return nullptr;
  }
  Entry& e = entries_[tex];
  if (e.pixels != tex->pixels.data() || e.width != tex->width || e.height != tex->height) {
    e.pixels = tex->pixels.data();
    e.width = tex->width;
    e.height = tex->height;
    e.prepared.Build(tex->width, tex->height, tex->pixels.data());
  }
  return &e.prepared;
}

}  // namespace engine
