// Tessit asset generator: draws every picture and synthesises every sound
// the game ships with, and the installed page's icons. Output is fully
// deterministic. Needs Debian's vorbis-tools (oggenc) and zopfli (zopflipng).
//
//   assetgen OUTDIR [SHEET.png]
//
// OUTDIR is normally the repository's assets/ folder; SHEET.png, when given,
// receives a picture of all tile faces in a grid.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "generators.hpp"
#include "image.hpp"

namespace ag {

void save(const Image& img, const std::filesystem::path& path, FileList& written) {
  std::filesystem::create_directories(path.parent_path());
  if (!img.save_png(path)) throw std::runtime_error("cannot write " + path.string());
  written.push_back(path);
}

// stb writes quick, loosely packed PNGs; zopfli (Debian's zopfli package) packs the same
// pixels a third smaller, which is what a phone downloads. Several files at a time.
void recompress_pngs(const FileList& files, const std::filesystem::path& under) {
  std::vector<std::filesystem::path> pngs;
  for (const auto& p : files) {
    const auto rel = p.lexically_relative(under);
    if (p.extension() == ".png" && !rel.empty() && *rel.begin() != "..") pngs.push_back(p);
  }
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 6u);
  std::vector<std::thread> pool;
  for (unsigned w = 0; w < workers; ++w) {
    pool.emplace_back([&] {
      for (std::size_t i = next++; i < pngs.size(); i = next++) {
        const std::string q = "'" + pngs[i].string() + "'";
        if (std::system(("zopflipng -y -m " + q + " " + q + " >/dev/null").c_str()) != 0)
          failed = true;
      }
    });
  }
  for (auto& t : pool) t.join();
  if (failed) throw std::runtime_error("zopflipng failed (is Debian's zopfli installed?)");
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
    ag::make_app_icons(out / "app", written);
    if (argc == 3) ag::make_face_sheet(argv[2], written);
    ag::recompress_pngs(written, out);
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
