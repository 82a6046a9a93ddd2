#pragma once
// Decodes the pictures and sounds a run will ask for ahead of it, a slice of time at a time,
// so that a page can spread its start over several frames instead of stalling on one. What
// it decoded is kept by Resources, which then hands it out as if it had loaded it itself.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/services/Audio.h"
#include "platform/services/Resources.h"

namespace engine {

class Preloader {
 public:
  // Every picture (.png) and sound (.ogg) directly in the given folders of the assets folder,
  // in natural file-name order.
  Preloader(Resources& resources, const std::vector<std::string>& folders);
  // Decodes until about `budget` has passed, at least one piece (a long sound is cut into
  // pieces, a picture is decoded whole); true while files are left. A large picture
  // (kLargePicture bytes of file or more) is decoded in a step of its own, so no step is
  // its decoding plus a budget's worth of others.
  bool Step(std::chrono::microseconds budget);
  [[nodiscard]] bool done() const { return next_ >= files_.size(); }
  [[nodiscard]] std::size_t files() const { return files_.size(); }
  // Files finished so far.
  [[nodiscard]] std::size_t decoded() const { return next_; }

  static constexpr std::uintmax_t kLargePicture = 64 * 1024;

 private:
  // Carries on with the current file for a piece; true once that file is finished.
  bool Advance();

  Resources& resources_;
  std::vector<std::string> files_;  // paths under the assets folder
  std::vector<bool> large_;         // a large picture, by file
  std::size_t next_ = 0;
  OggDecoder sound_;
  bool soundOpen_ = false;
};

}  // namespace engine
