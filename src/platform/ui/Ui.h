#pragma once
// Interface types: canvas, image, text, grid layout, bound action lists.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/RuntimeConfig.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Render.h"

namespace engine {

// The canvas covers the configured view.
inline float CanvasWidth() { return static_cast<float>(runtimeConfig().viewWidth); }
inline float CanvasHeight() { return static_cast<float>(runtimeConfig().viewHeight); }

// Root of an interface tree. A screen canvas covers the whole view and is drawn over the
// board, lower sortOrder first; a world canvas stands in the board's world: one canvas unit is
// one local unit of its object, drawn with the board's camera.
class Canvas : public Component {
 public:
  enum class Mode : std::uint8_t { Screen, World };
  Mode mode = Mode::Screen;
  int sortOrder = 0;
  void OnCreated() override;
};

class Image : public Component {
 public:
  enum class Fill : std::uint8_t { None, Horizontal, Vertical };
  const Texture* sprite = nullptr;  // nullptr draws a plain rectangle of `color`
  Color color{};
  Fill fillMethod = Fill::None;
  float fillAmount = 1.0F;    // fraction shown from the left / bottom; clamped when drawn
  bool raycastTarget = true;  // an enabled image takes taps even when fully transparent
  bool preserveAspect = false;
};

class Text : public Component {
 public:
  enum class Align : std::uint8_t { Left, Center, Right };
  void SetText(std::string_view s) {
    if (text_ != s) {
      text_.assign(s);
    }
  }
  [[nodiscard]] const std::string& text() const { return text_; }
  float fontSize = 32.0F;  // canvas pixels
  Color color{};
  Align align = Align::Center;
  bool bold = true;
  Color outline{0, 0, 0, 0};  // drawn when its alpha is above 0

 private:
  std::string text_;
};

// Places the active children in child order, left to right, top to bottom, the block centred.
class GridLayout : public Component {
 public:
  Point2 cellSize{100.0F, 100.0F};
  Point2 spacing{0.0F, 0.0F};
  int columns = 1;
  float paddingTop = 0.0F;
};

// The actions bound to a button in the scene, run together in order.
class ActionList {
 public:
  void Add(std::function<void()> action) { actions_.push_back(std::move(action)); }
  void Invoke() const {
    for (const auto& a : actions_) {
      a();
    }
  }
  [[nodiscard]] bool empty() const { return actions_.empty(); }

 private:
  std::vector<std::function<void()>> actions_;
};

// Placement of one interface element on the canvas: a 2-D affine map from the element's local
// rectangle space (origin at its pivot, y up, canvas units) to canvas space (origin at the
// centre, y up).
struct UiPlacement {
  float a = 1, b = 0, c = 0, d = 1;  // x' = a*x + c*y + tx, y' = b*x + d*y + ty
  float tx = 0, ty = 0;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // local rectangle
  [[nodiscard]] Point2 Map(Point2 p) const {
    return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
  }
  [[nodiscard]] bool Contains(Point2 canvasPoint) const;
  [[nodiscard]] Point2 Center() const { return Map({(x0 + x1) * 0.5F, (y0 + y1) * 0.5F}); }
};

// Placement of a child from its parent's placement and its anchored rectangle.
UiPlacement PlaceChild(const UiPlacement& parent, const Transform& child);
// Placement of the i-th active child of a grid layout.
UiPlacement PlaceGridChild(const UiPlacement& parent, const GridLayout& grid, int index,
                           const Transform& child);
// Placement of a canvas root: screen canvases cover the view.
UiPlacement PlaceCanvas(const SceneObject& canvasRoot);

class UiLayout {
 public:
  // Walks an interface tree in hierarchy (draw) order, active objects only, calling
  // visit(SceneObject&, const UiPlacement&). No allocation.
  template <class Visitor>
  static void Walk(SceneObject& canvasRoot, Visitor&& visit) {
    if (!canvasRoot.activeInHierarchy()) {
      return;
    }
    const UiPlacement root = PlaceCanvas(canvasRoot);
    WalkFrom(canvasRoot, root, visit);
  }
  // Placement of one element, or false when it is not under a canvas.
  static bool Place(const SceneObject& element, UiPlacement& out);
  // Canvas coordinates (origin centre, y up) from script coordinates (origin top left, y down).
  static Point2 FromScreen(Point2 p) {
    return {p.x - CanvasWidth() * 0.5F, CanvasHeight() * 0.5F - p.y};
  }
  static Point2 ToScreen(Point2 p) {
    return {p.x + CanvasWidth() * 0.5F, CanvasHeight() * 0.5F - p.y};
  }

 private:
  template <class Visitor>
  static void WalkFrom(SceneObject& obj, const UiPlacement& here, Visitor& visit) {
    visit(obj, here);
    const GridLayout* grid = obj.GetComponent<GridLayout>();
    int slot = 0;
    for (Transform* child : obj.transform().children()) {
      SceneObject& c = child->gameObject();
      if (!c.activeSelf()) {
        continue;
      }
      const UiPlacement p = grid != nullptr && grid->enabled()
                                ? PlaceGridChild(here, *grid, slot, *child)
                                : PlaceChild(here, *child);
      ++slot;
      WalkFrom(c, p, visit);
    }
  }
};

}  // namespace engine
