#include "platform/services/Resources.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/Services.h"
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

bool ReadBytes(const std::string& path, std::vector<unsigned char>* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return false;
  }
  out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

Resources::Resources(std::string assetsDir) : dir_(std::move(assetsDir)) {}

bool Resources::NaturalLess(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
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
      while (da.size() > 1 && da[0] == '0') {
        da.remove_prefix(1);
      }
      while (db.size() > 1 && db[0] == '0') {
        db.remove_prefix(1);
      }
      if (da.size() != db.size()) {
        return da.size() < db.size();
      }
      if (da != db) {
        return da < db;
      }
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
  return a.size() - i < b.size() - j;
}

const std::vector<const Texture*>& Resources::LoadAll(std::string_view folder) {
  auto found = folders_.find(folder);
  if (found != folders_.end()) {
    return found->second;
  }
  std::vector<std::string> names;
  std::error_code ec;
  const fs::path dir = fs::path(dir_) / folder;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    if (entry.is_regular_file() && entry.path().extension() == ".png") {
      names.push_back(entry.path().filename().string());
    }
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
  return folders_.emplace(std::string(folder), std::move(list)).first->second;
}

std::vector<std::string> Resources::Undecodable(std::string_view folder) const {
  std::vector<std::string> out;
  const std::string prefix = std::string(folder) + "/";
  for (const auto& [path, tex] : textures_) {
    if (tex == nullptr && path.compare(0, prefix.size(), prefix) == 0 &&
        path.find('/', prefix.size()) == std::string::npos) {
      out.push_back(path);
    }
  }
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
  auto tex = DecodePng(full);
  if (tex) {
    tex->name = fs::path(relPath).stem().string();
  } else {
    std::error_code ec;
    Report(std::string("resources: ") + (fs::exists(full, ec) ? "cannot decode " : "missing ") +
           full);
  }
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
  std::string why = "missing or unreadable";
  std::unique_ptr<AudioClip> clip;
  std::vector<unsigned char> bytes;
  if (ReadBytes(full, &bytes)) {
    clip = DecodeOgg(std::move(bytes), &why);
  }
  if (clip) {
    clip->name = fs::path(relPath).stem().string();
  } else {
    Report("resources: sound " + full + ": " + why);
  }
  const AudioClip* out = clip.get();
  clips_.emplace(std::string(relPath), std::move(clip));
  return out;
}

const AudioClip* Resources::AddClip(std::string_view relPath, std::unique_ptr<AudioClip> clip) {
  if (clip) {
    clip->name = fs::path(relPath).stem().string();
  }
  const AudioClip* out = clip.get();
  clips_.insert_or_assign(std::string(relPath), std::move(clip));
  return out;
}

const Texture* Resources::Add(std::unique_ptr<Texture> tex) {
  made_.push_back(std::move(tex));
  return made_.back().get();
}

std::string Resources::FontPath() const {
  const fs::path own = fs::path(dir_) / "fonts" / "ui.ttf";
  std::error_code ec;
  if (fs::exists(own, ec)) {
    return own.string();
  }
  return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}

std::unique_ptr<Texture> DecodePng(const std::string& path) {
  int w = 0;
  int h = 0;
  int n = 0;
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (data == nullptr) {
    return nullptr;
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
      const bool magenta = ((x / kSquare) + (y / kSquare)) % 2 == 0;
      tex->pixels[static_cast<std::size_t>(y) * kSize + static_cast<std::size_t>(x)] =
          magenta ? 0xFFFF00FFU : 0xFF000000U;
    }
  }
  return tex;
}

}  // namespace engine
