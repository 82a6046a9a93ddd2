#include "platform/services/Preloader.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "platform/services/AssetFile.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
// Samples decoded between two looks at the clock: a few milliseconds of work at most.
constexpr int kSamplesPerPiece = 8192;
}  // namespace

Preloader::Preloader(Resources& resources, const std::vector<std::string>& folders)
    : resources_(resources) {
  for (const std::string& folder : folders) {
    struct Found {
      std::string name;
      bool large = false;
    };
    std::vector<Found> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::path(resources.assetsDir()) / folder, ec)) {
      const fs::path& p = entry.path();
      if (entry.is_regular_file(ec) && (p.extension() == ".png" || p.extension() == ".ogg")) {
        const std::uintmax_t size = entry.file_size(ec);
        found.push_back(
            {p.filename().string(), p.extension() == ".png" && !ec && size >= kLargePicture});
      }
    }
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
      return Resources::NaturalLess(a.name, b.name);
    });
    for (const Found& f : found) {
      files_.push_back(folder + "/" + f.name);
      large_.push_back(f.large);
    }
  }
}

bool Preloader::Step(std::chrono::microseconds budget) {
  // At least one piece a step, however short the budget, so the start always moves on.
  const auto end = std::chrono::steady_clock::now() + budget;
  bool first = true;
  do {
    if (done() || (large_[next_] && !first)) {
      break;
    }
    first = false;
    const bool large = large_[next_];
    if (Advance()) {
      ++next_;
    }
    if (large) {
      break;
    }
  } while (std::chrono::steady_clock::now() < end);
  return !done();
}

bool Preloader::Advance() {
  const std::string& rel = files_[next_];
  if (fs::path(rel).extension() == ".png") {
    resources_.LoadTexture(rel);
    return true;
  }
  if (!soundOpen_) {
    std::vector<unsigned char> bytes;
    // A file that cannot be read or decoded is left to Resources, which reports it when the
    // run asks for it.
    if (ReadAssetFile((fs::path(resources_.assetsDir()) / rel).string(), bytes) !=
            AssetRead::Read ||
        !sound_.Open(std::move(bytes))) {
      return true;
    }
    soundOpen_ = true;
  }
  if (sound_.Step(kSamplesPerPiece)) {
    return false;
  }
  soundOpen_ = false;
  if (auto clip = sound_.Finish()) {
    resources_.AddClip(rel, std::move(clip));
  }
  return true;
}

}  // namespace engine
