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
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::path(resources.assetsDir()) / folder, ec)) {
      const fs::path& p = entry.path();
      if (entry.is_regular_file(ec) && (p.extension() == ".png" || p.extension() == ".ogg")) {
        names.push_back(p.filename().string());
      }
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
      return Resources::NaturalLess(a, b);
    });
    for (const std::string& n : names) {
      files_.push_back(folder + "/" + n);
    }
  }
}

bool Preloader::Step(std::chrono::microseconds budget) {
  // At least one piece a step, however short the budget, so the start always moves on.
  const auto end = std::chrono::steady_clock::now() + budget;
  do {
    if (done()) {
      break;
    }
    if (Advance()) {
      ++next_;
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
