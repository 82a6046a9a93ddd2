/*
 * Turns paths under the assets folder into cached textures and clips, and reads text files afresh
 * on each call. A texture or clip load looks in its map first, then reads and decodes, and stores
 * the outcome under the relative path; a failure is kept as a null entry, so it is neither retried
 * nor logged again. LoadAll builds on LoadTexture and fills the gaps with one shared placeholder.
 * The returned pointers refer to objects this class owns. No lock guards the maps, so calls must
 * not overlap across threads.
 */
#include "platform/services/Resources.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "platform/core/Services.h"
#include "platform/services/AssetFile.h"
#include "platform/services/StbImage.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Resources may be used before or without the runtime's services (tools, tests).
void Report(const std::string& line) {
  if (services().app != nullptr) {
    services().app->Error(line);
  }
}

}  // namespace

Resources::Resources(std::string assetsDir) : dir_(std::move(assetsDir)) {}

bool Resources::NaturalLess(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    // Unsigned, because isdigit is undefined for negative char values, which bytes above 127 can
    // be.
    const auto ca = static_cast<unsigned char>(a[i]);
    const auto cb = static_cast<unsigned char>(b[j]);
    if (std::isdigit(ca) != 0 && std::isdigit(cb) != 0) {
      std::size_t ei = i;
      std::size_t ej = j;
      while (ei < a.size() && std::isdigit(static_cast<unsigned char>(a[ei])) != 0) {
        ++ei;
      }
      while (ej < b.size() && std::isdigit(static_cast<unsigned char>(b[ej])) != 0) {
        ++ej;
      }
      // Compare the digit runs by value: strip leading zeros, then by length, then digits.
      std::string_view da = a.substr(i, ei - i);
      std::string_view db = b.substr(j, ej - j);
      // The last digit stays, so 0 and 000 both compare as 0.
      while (da.size() > 1 && da[0] == '0') {
        da.remove_prefix(1);
      }
      while (db.size() > 1 && db[0] == '0') {
        db.remove_prefix(1);
      }
      // For face2 and face10 the run lengths 1 and 2 decide, so face2 comes first. No number is
      // built, so a run of digits cannot overflow.
      if (da.size() != db.size()) {
        return da.size() < db.size();
      }
      if (da != db) {
        return da < db;
      }
      // Equal values may have runs of different length (1 and 01), so each side skips its own.
      // Names that differ only in such zeros are equivalent in this order.
      i = ei;
      j = ej;
      continue;
    }
    if (ca != cb) {
      return ca < cb;
    }
    ++i;
    ++j;
  }
  // At least one name is used up here. The one with nothing left sorts first, so face precedes
  // face2.
  return a.size() - i < b.size() - j;
}

const std::vector<const Texture*>& Resources::LoadAll(std::string_view folder) {
  auto found = folders_.find(folder);
  // An empty list is cached too, so pictures added to the folder after the first call are not
  // picked up.
  if (found != folders_.end()) {
    return found->second;
  }
  std::vector<std::string> names;
  std::error_code ec;
  const fs::path dir = fs::path(dir_) / folder;
  // The error_code forms make a missing folder end the loop at once instead of throwing.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() != ".png") {
      continue;
    }
    const std::string name = it->path().filename().string();
    std::error_code typeEc;
    // status follows links, so a link to a regular file is loaded like the file itself.
    const fs::file_type type = it->status(typeEc).type();
    if (type == fs::file_type::not_found) {
      continue;  // a link to nothing, or gone meanwhile
    }
    if (type != fs::file_type::regular) {
      // A link loop, an entry that cannot be looked at, a FIFO: never read, but named.
      const std::string rel = std::string(folder) + "/" + name;
      // Must come before the load loop: it caches a null texture, so LoadTexture returns that
      // without opening the entry, and reading a FIFO could block. The name is still added below
      // to hold its place.
      Failed(rel, (dir / name).string(),
             "cannot read: " + (typeEc ? typeEc.message() : std::string("not a regular file")));
    }
    names.push_back(name);
  }
  std::sort(names.begin(), names.end(),
            [](const std::string& x, const std::string& y) { return NaturalLess(x, y); });
  std::vector<const Texture*> list;
  list.reserve(names.size());
  for (const auto& n : names) {
    const std::string rel = std::string(folder) + "/" + n;
    const Texture* t = LoadTexture(rel);
    if (t == nullptr) {
      if (placeholder_ == nullptr) {
        placeholder_ = Add(PlaceholderTexture());
      }
      t = placeholder_;
    }
    list.push_back(t);
  }
  // Map nodes do not move, so the returned reference stays valid when other folders are added.
  return folders_.emplace(std::string(folder), std::move(list)).first->second;
}

std::string Resources::FailureOf(std::string_view relPath) const {
  auto it = failures_.find(relPath);
  return it == failures_.end() ? std::string() : it->second;
}

const Texture* Resources::Failed(std::string_view relPath, const std::string& full,
                                 std::string what) {
  // The null entry marks the path as tried. If the path already has an entry, nothing is logged
  // and the first reason stays.
  auto [it, fresh] = textures_.try_emplace(std::string(relPath));
  if (fresh) {
    const std::size_t colon = what.find(':');
    // Puts the full path before the first colon: "cannot read: not a regular file" is logged as
    // "cannot read", the path, then ": not a regular file". A reason without a colon goes in
    // whole, with the path after it.
    Report("resources: " + what.substr(0, colon) + " " + full +
           (colon == std::string::npos ? std::string() : what.substr(colon)));
    failures_.insert_or_assign(std::string(relPath), std::move(what));
  }
  return it->second.get();
}

std::vector<std::string> Resources::Undecodable(std::string_view folder) const {
  std::vector<std::string> out;
  const std::string prefix = std::string(folder) + "/";
  for (const auto& [path, tex] : textures_) {
    // Takes failures directly in the folder only: for "faces", faces/a.png matches and
    // faces/old/a.png does not.
    if (tex == nullptr && path.compare(0, prefix.size(), prefix) == 0 &&
        path.find('/', prefix.size()) == std::string::npos) {
      out.push_back(path);
    }
  }
  // The map is in byte order, which puts face10 before face2, so the list is sorted again.
  std::sort(out.begin(), out.end(),
            [](const std::string& x, const std::string& y) { return NaturalLess(x, y); });
  return out;
}

const Texture* Resources::LoadTexture(std::string_view relPath) {
  auto found = textures_.find(relPath);
  if (found != textures_.end()) {
    return found->second.get();
  }
  const std::string full = (fs::path(dir_) / relPath).string();
  std::string why;
  auto tex = DecodePng(full, &why);
  if (!tex) {
    return Failed(relPath, full, why);
  }
  tex->name = fs::path(relPath).stem().string();
  const Texture* out = tex.get();
  textures_.emplace(std::string(relPath), std::move(tex));
  return out;
}

const AudioClip* Resources::LoadClip(std::string_view relPath) {
  auto found = clips_.find(relPath);
  if (found != clips_.end()) {
    return found->second.get();
  }
  const std::string full = (fs::path(dir_) / relPath).string();
  std::string why;
  std::unique_ptr<AudioClip> clip;
  std::vector<unsigned char> bytes;
  if (ReadAssetFile(full, bytes, &why) == AssetRead::Read) {
    clip = DecodeOgg(std::move(bytes), &why);
  }
  if (clip) {
    clip->name = fs::path(relPath).stem().string();
  } else {
    Report("resources: sound " + full + ": " + why);
  }
  const AudioClip* out = clip.get();
  // A null clip is stored as well, which is what keeps a bad sound from being read and logged at
  // each request.
  clips_.emplace(std::string(relPath), std::move(clip));
  return out;
}

const AudioClip* Resources::AddClip(std::string_view relPath, std::unique_ptr<AudioClip> clip) {
  if (clip) {
    clip->name = fs::path(relPath).stem().string();
  }
  // Taken before the move below, which leaves clip empty.
  const AudioClip* out = clip.get();
  // Replaces whatever the path had, including the null of a failed load.
  clips_.insert_or_assign(std::string(relPath), std::move(clip));
  return out;
}

bool Resources::LoadText(std::string_view relPath, std::string& out) {
  const std::string full = (fs::path(dir_) / relPath).string();
  std::vector<unsigned char> bytes;
  std::string why;
  const AssetRead read = ReadAssetFile(full, bytes, &why);
  // A missing file is not logged. The insert succeeds only the first time, so a refused file is
  // logged once although each call tries to read it.
  if (read == AssetRead::Refused && refusedTexts_.emplace(relPath).second) {
    Report("resources: cannot read " + full + ": " + why);
  }
  out.assign(bytes.begin(), bytes.end());
  return read == AssetRead::Read;
}

const Texture* Resources::Add(std::unique_ptr<Texture> tex) {
  // The vector holds owning pointers, so its growth does not move the textures handed out earlier.
  made_.push_back(std::move(tex));
  return made_.back().get();
}

std::string Resources::FontPath() const {
  const fs::path own = fs::path(dir_) / "fonts" / "ui.ttf";
  std::error_code ec;
  // A lookup that fails counts as no font of our own. The fallback path is returned without
  // checking that it exists.
  if (fs::exists(own, ec)) {
    return own.string();
  }
  return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}

std::unique_ptr<Texture> DecodePng(const std::string& path, std::string* why) {
  const auto fail = [why](std::string reason) {
    if (why != nullptr) {
      *why = std::move(reason);
    }
    return nullptr;
  };
  std::vector<unsigned char> bytes;
  std::string reason;
  switch (ReadAssetFile(path, bytes, &reason)) {
    case AssetRead::Read:
      break;
    case AssetRead::Missing:
      return fail("missing");
    case AssetRead::Refused:
      return fail("cannot read: " + reason);
  }
  int w = 0;
  int h = 0;
  int n = 0;
  const int size = static_cast<int>(bytes.size());  // at most kMaxAssetBytes
  // Only reads the picture's header, so one that is too large is refused before its pixels are
  // decoded.
  if (stbi_info_from_memory(bytes.data(), size, &w, &h, &n) == 0) {
    return fail("cannot decode");
  }
  if (w > Resources::kMaxPictureSide || h > Resources::kMaxPictureSide) {
    return fail("cannot decode: " + std::to_string(w) + " x " + std::to_string(h) +
                " is larger than " + std::to_string(Resources::kMaxPictureSide) + " x " +
                std::to_string(Resources::kMaxPictureSide));
  }
  // The final 4 asks for four channels whatever the file has (n receives the file's own count);
  // the copy below relies on four bytes a pixel.
  unsigned char* data = stbi_load_from_memory(bytes.data(), size, &w, &h, &n, 4);
  if (data == nullptr) {
    return fail("cannot decode");
  }
  auto tex = std::make_unique<Texture>();
  tex->width = w;
  tex->height = h;
  tex->pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  std::memcpy(tex->pixels.data(), data, tex->pixels.size() * 4);
  stbi_image_free(data);
  return tex;
}

bool WritePng(const std::string& path, int width, int height, const std::uint32_t* rgba) {
  // The last argument is the row stride in bytes: rows follow each other without padding.
  return stbi_write_png(path.c_str(), width, height, 4, rgba, width * 4) != 0;
}

std::unique_ptr<Texture> PlaceholderTexture() {
  constexpr int kSize = 64;
  constexpr int kSquare = 16;
  auto tex = std::make_unique<Texture>();
  tex->name = "placeholder";
  tex->width = kSize;
  tex->height = kSize;
  tex->pixels.resize(static_cast<std::size_t>(kSize) * kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // Pixel (0, 0) gives 0 and is magenta, (16, 0) gives 1 and is black, (16, 16) gives 2 and is
      // magenta again.
      const bool magenta = ((x / kSquare) + (y / kSquare)) % 2 == 0;
      tex->pixels[static_cast<std::size_t>(y) * kSize + static_cast<std::size_t>(x)] =
          magenta ? 0xFFFF00FFU : 0xFF000000U;
    }
  }
  return tex;
}

}  // namespace engine
