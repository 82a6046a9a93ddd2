#pragma once
// One frame's triangles in drawing order, recorded once and then drawn band by band (each band
// of rows may be drawn on its own thread: the list is only read while drawing).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/render/Rasterizer.h"

namespace engine {

class DrawList {
 public:
  struct Command {
    RasterVertex v[3];
    float top = 0.0F;  // rows it may touch
    float bottom = 0.0F;
    int paint = 0;
    int recordSlot = -1;
    int onlyIfSlot = -1;
  };

  DrawList();
  // Starts a frame cleared to `rgba`.
  void Begin(std::uint32_t rgba);
  // Starts a frame as Begin does but keeps the last frame's triangles where they lie: the
  // caller overwrites those that changed with Place and cuts the list to length with Resize.
  void Restart(std::uint32_t rgba);
  void Resize(std::size_t commands) { commands_.resize(commands); }
  // The depth buffer is cleared before the first triangle.
  void UseDepth() { depth_ = true; }
  int AddPaint(const Paint& paint);
  // A slot that records whether one triangle, drawing opaque pixels only, passed over
  // see-through ones; read by a later triangle drawn only if so.
  int NewSlot() { return slots_++; }
  [[nodiscard]] int slots() const { return slots_; }
  void Triangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, int paint,
                int recordSlot = -1, int onlyIfSlot = -1);
  static Command MakeCommand(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                             int paint, int recordSlot, int onlyIfSlot);
  // Triangles made before, written over commands [at, at + made.size()) and drawn with
  // `paint`; their slots (relative) start at `firstSlot`.
  void Place(std::size_t at, const std::vector<Command>& made, int paint, int firstSlot);
  // Every paint and slot of `other` after this list's own, its triangles written over the
  // commands from `at` on; with `inPlace` they lie there already (as they were last frame).
  void Place(std::size_t at, const DrawList& other, bool inPlace);
  // Slots taken by triangles placed.
  void AddSlots(int count) { slots_ += count; }
  // Draws the whole list into one band; `slots` is that band's own record.
  void Run(Rasterizer& band, std::vector<std::uint8_t>& slots) const;

  [[nodiscard]] const std::vector<Command>& commands() const { return commands_; }
  [[nodiscard]] const std::vector<Paint>& paints() const { return paints_; }
  // The id paint `i`'s texture had when the paint was added.
  [[nodiscard]] std::uint64_t textureId(int i) const {
    return textureIds_[static_cast<std::size_t>(i)];
  }
  [[nodiscard]] std::uint32_t clearColor() const { return clear_; }
  [[nodiscard]] bool usesDepth() const { return depth_; }
  // The same triangles with the same paints and the same texture contents (compared bit for
  // bit: a frame equal to the one before draws the same picture).
  [[nodiscard]] bool operator==(const DrawList& other) const;

 private:
  std::vector<Command> commands_;
  std::vector<Paint> paints_;
  // Each paint's texture id when it was added: a texture made again in place keeps its
  // address but gets a new id, which the paint's pointer alone would not tell.
  std::vector<std::uint64_t> textureIds_;
  std::uint32_t clear_ = 0xFF000000U;
  bool depth_ = false;
  int slots_ = 0;
};

}  // namespace engine
