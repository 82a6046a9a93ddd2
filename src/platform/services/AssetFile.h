#pragma once
// The one reader of asset files (pictures, sounds, the font, settings): it reads only a
// regular file, and only one of at most a stated size, whole. It never blocks on a FIFO nor
// reads a device or a folder.
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

// Covers every shipped asset several times over.
inline constexpr std::size_t kMaxAssetBytes = std::size_t{8} << 20U;

enum class AssetRead : unsigned char { Read, Missing, Refused };

// The file's bytes into `out`. Missing when there is no such file; Refused, with the reason
// in `why` ("not a regular file", "larger than 8 MiB", a system error), for anything else
// that cannot be read.
AssetRead ReadAssetFile(const std::string& path, std::vector<unsigned char>& out,
                        std::string* why = nullptr, std::size_t limit = kMaxAssetBytes);

}  // namespace engine
