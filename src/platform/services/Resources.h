#pragma once
// Loads textures, clips and the font from the assets folder; everything loaded stays cached
// for the whole run. Every file is read through ReadAssetFile (AssetFile.h): only regular
// files of a bounded size; pictures are at most kMaxPictureSide on either side.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/Audio.h"
#include "platform/ui/Render.h"

namespace engine {

class Resources {
 public:
  static constexpr int kMaxPictureSide = 4096;

  explicit Resources(std::string assetsDir);
  [[nodiscard]] const std::string& assetsDir() const { return dir_; }
  // Every texture of a folder under the assets folder, in natural file-name order
  // (face2 before face10). Empty when the folder is missing. A picture that cannot be decoded
  // or read (an entry that is not a regular file, a symbolic link loop) keeps its place as a
  // placeholder (so the pictures after it keep their numbers) and is named in Undecodable.
  const std::vector<const Texture*>& LoadAll(std::string_view folder);
  // The files of `folder` that LoadAll could not decode, as paths under the assets folder.
  [[nodiscard]] std::vector<std::string> Undecodable(std::string_view folder) const;
  // Why a picture named by Undecodable failed: "cannot decode", or "cannot read" and the
  // reason ("cannot read: not a regular file").
  [[nodiscard]] std::string FailureOf(std::string_view relPath) const;
  // nullptr when the file is missing or unreadable; one log line for each such file.
  const Texture* LoadTexture(std::string_view relPath);
  // An Ogg Vorbis file. nullptr when the file is missing, unreadable, not such a file, holds
  // no samples or has a sample rate outside AudioClip::kMinRate to kMaxRate; one log line for
  // each such file.
  const AudioClip* LoadClip(std::string_view relPath);
  // Keeps a clip decoded elsewhere (over several frames) as the one LoadClip gives for the path.
  const AudioClip* AddClip(std::string_view relPath, std::unique_ptr<AudioClip> clip);
  // A text file's contents; false when it is missing, or refused by ReadAssetFile (logged
  // once for each file).
  bool LoadText(std::string_view relPath, std::string& out);
  // Adds a texture made in code (tests, generated pictures).
  const Texture* Add(std::unique_ptr<Texture> tex);
  // Path of the interface font.
  [[nodiscard]] std::string FontPath() const;
  // Natural order of two file names: digit runs compare by value.
  static bool NaturalLess(std::string_view a, std::string_view b);

 private:
  // Keeps the picture's failure (logged once) and its empty place in the cache.
  const Texture* Failed(std::string_view relPath, const std::string& full, std::string what);

  std::string dir_;
  std::map<std::string, std::unique_ptr<Texture>, std::less<>> textures_;
  std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips_;
  std::map<std::string, std::vector<const Texture*>, std::less<>> folders_;
  std::map<std::string, std::string, std::less<>> failures_;
  std::set<std::string, std::less<>> refusedTexts_;
  std::vector<std::unique_ptr<Texture>> made_;
  const Texture* placeholder_ = nullptr;
};

// Decoders, shared with tools and tests. nullptr, with the reason in `why` ("missing",
// "cannot decode", "cannot read: ..."), when the file is no picture of at most
// Resources::kMaxPictureSide on either side.
std::unique_ptr<Texture> DecodePng(const std::string& path, std::string* why = nullptr);
bool WritePng(const std::string& path, int width, int height, const std::uint32_t* rgba);
// The picture shown for one that cannot be decoded: a magenta and black checkerboard.
std::unique_ptr<Texture> PlaceholderTexture();

}  // namespace engine
