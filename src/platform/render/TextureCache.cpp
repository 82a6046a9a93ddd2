/*
 * Hands out prepared copies of textures, keyed by the source's address. Both Get forms refuse
 * unusable textures, find the entry and let Current rebuild it if needed; the hint form skips the
 * map lookup while the texture stays the same.
 */
#include "platform/render/TextureCache.h"

#include "platform/ui/Render.h"

namespace engine {

bool TextureCache::Usable(const Texture* tex) {
  return tex != nullptr && tex->width > 0 && tex->height > 0 &&
         tex->pixels.size() >=
             static_cast<std::size_t>(tex->width) * static_cast<std::size_t>(tex->height);
}

const PreparedTexture& TextureCache::Current(const Texture& tex, Entry& e) {
  // Compares the storage's address and the size, not the pixels themselves.
  if (e.pixels != tex.pixels.data() || e.width != tex.width || e.height != tex.height) {
    e.pixels = tex.pixels.data();
    e.width = tex.width;
    e.height = tex.height;
    e.prepared.Build(tex.width, tex.height, tex.pixels.data());
  }
  return e.prepared;
}

const PreparedTexture* TextureCache::Get(const Texture* tex) {
  if (!Usable(tex)) {
    return nullptr;
  }
  return &Current(*tex, entries_[tex]);
}

const PreparedTexture* TextureCache::Get(const Texture* tex, Hint& hint) {
  if (!Usable(tex)) {
    return nullptr;
  }
  if (hint.texture_ != tex || hint.entry_ == nullptr) {
    hint.texture_ = tex;
    hint.entry_ = &entries_[tex];
  }
  return &Current(*tex, *hint.entry_);
}

}  // namespace engine
