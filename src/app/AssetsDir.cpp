/*
 * Chooses the assets folder without checking that a given or compiled-in one exists.
 */
#include "app/AssetsDir.h"

#include <filesystem>

namespace fs = std::filesystem;

std::string ResolveAssetsDir(const std::string& given) {
  if (!given.empty()) {
    return given;
  }
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    for (fs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
      const fs::path candidate = dir / "assets";
      if (fs::is_directory(candidate / "Images", ec)) {
        return candidate.string();
      }
      // The parent of the root is the root itself, so without this break the walk would never end.
      if (dir == dir.root_path()) {
        break;
      }
    }
  }
  return TESSIT_ASSETS_DIR;
}
