// Entry points of the individual asset groups. Each writes its files under
// the given directory and appends the written paths to `written`.
#pragma once

#include <filesystem>
#include <vector>

namespace ag {

class Image;

using FileList = std::vector<std::filesystem::path>;

void make_faces(const std::filesystem::path& dir, FileList& written);
// All faces side by side in one picture, for the documentation.
void make_face_sheet(const std::filesystem::path& file, FileList& written);
void make_ui(const std::filesystem::path& dir, FileList& written);
void make_sounds(const std::filesystem::path& dir, FileList& written);
// The installed page's icons: 512, 192 and maskable 512, the home-screen icon of 180 and the
// 32-pixel favicon.
void make_app_icons(const std::filesystem::path& dir, FileList& written);

// Parts of the interface set.
void make_icons(const std::filesystem::path& dir, FileList& written);
Image render_title(int w, int h);  // game title lettering

// Saves a PNG and records it; throws on failure.
void save(const Image& img, const std::filesystem::path& path, FileList& written);

}  // namespace ag
