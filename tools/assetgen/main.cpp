// Tessit asset generator: draws every picture and synthesises every sound
// the game ships with. Output is fully deterministic.
//
//   assetgen OUTDIR [SHEET.png]
//
// OUTDIR is normally the repository's assets/ folder; SHEET.png, when given,
// receives a picture of all tile faces in a grid.
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>

#include "generators.hpp"
#include "image.hpp"

namespace ag {

void save(const Image& img, const std::filesystem::path& path, FileList& written) {
  std::filesystem::create_directories(path.parent_path());
  if (!img.save_png(path)) throw std::runtime_error("cannot write " + path.string());
  written.push_back(path);
}

}  // namespace ag

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: %s OUTDIR [SHEET.png]\n", argv[0]);
    return 2;
  }
  const std::filesystem::path out = argv[1];
  ag::FileList written;
  try {
    ag::make_faces(out / "Images", written);
    ag::make_ui(out / "ui", written);
    ag::make_sounds(out / "sounds", written);
    if (argc == 3) ag::make_face_sheet(argv[2], written);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "assetgen: %s\n", e.what());
    return 1;
  }
  std::uintmax_t total = 0;
  for (const auto& p : written) {
    const auto size = std::filesystem::file_size(p);
    total += size;
    std::printf("%8ju  %s\n", size, p.string().c_str());
  }
  std::printf("%zu files, %ju bytes\n", written.size(), total);
  return 0;
}
