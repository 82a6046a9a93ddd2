/*
 * Turns anchors, pivots, grids and local transforms into placements on a canvas, each an affine
 * map plus a local rectangle. PlaceCanvas starts the chain, and PlaceChild or PlaceGridChild
 * extends it by one level through Compose. UiLayout::Walk carries placements down the tree, while
 * Place climbs to a canvas and rebuilds them for one element, so both must choose and number grid
 * slots alike. Contains runs a placement backwards to test a point.
 */
#include "platform/ui/Ui.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Scene.h"

namespace engine {

namespace {

// Multiplies the parent's linear part by the child's rotation times scale, and sends the pivot
// through the parent's map to get the translation. The rectangle is measured from the pivot: width
// 100 with pivot 0.25 spans -25 .. 75.
UiPlacement Compose(const UiPlacement& parent, Point2 pivotPos, const Transform& child, Point2 size,
                    Point2 pivot) {
  const Point3 s = child.localScale();
  const float theta = child.localEulerAngles().z * kDegToRad;
  const float cs = std::cos(theta);
  const float sn = std::sin(theta);
  const float la = cs * s.x;
  const float lb = sn * s.x;
  const float lc = -sn * s.y;
  const float ld = cs * s.y;
  UiPlacement out;
  out.a = parent.a * la + parent.c * lb;
  out.b = parent.b * la + parent.d * lb;
  out.c = parent.a * lc + parent.c * ld;
  out.d = parent.b * lc + parent.d * ld;
  out.tx = parent.a * pivotPos.x + parent.c * pivotPos.y + parent.tx;
  out.ty = parent.b * pivotPos.x + parent.d * pivotPos.y + parent.ty;
  out.x0 = -size.x * pivot.x;
  out.x1 = size.x * (1.0F - pivot.x);
  out.y0 = -size.y * pivot.y;
  out.y1 = size.y * (1.0F - pivot.y);
  return out;
}

}  // namespace

bool UiPlacement::Contains(Point2 p) const {
  // A zero determinant means the element is flattened, for instance by a zero scale, and the map
  // has no inverse, so no point hits it.
  const float det = a * d - b * c;
  if (det == 0.0F) {
    return false;
  }
  const float px = p.x - tx;
  const float py = p.y - ty;
  const float lx = (d * px - c * py) / det;
  const float ly = (-b * px + a * py) / det;
  return lx >= x0 && lx <= x1 && ly >= y0 && ly <= y1;
}

// The map stays the identity in both cases, so the root's own position, rotation and scale are not
// applied here. A screen canvas puts its origin at the view's centre; otherwise the origin is the
// rectangle's pivot.
UiPlacement PlaceCanvas(const SceneObject& canvasRoot) {
  UiPlacement out;
  const Canvas* canvas = canvasRoot.GetComponent<Canvas>();
  if (canvas != nullptr && canvas->mode == Canvas::Mode::Screen) {
    out.x0 = -CanvasWidth() * 0.5F;
    out.x1 = CanvasWidth() * 0.5F;
    out.y0 = -CanvasHeight() * 0.5F;
    out.y1 = CanvasHeight() * 0.5F;
    return out;
  }
  const UiRect& r = canvasRoot.transform().rect();
  out.x0 = -r.sizeDelta.x * r.pivot.x;
  out.x1 = r.sizeDelta.x * (1.0F - r.pivot.x);
  out.y0 = -r.sizeDelta.y * r.pivot.y;
  out.y1 = r.sizeDelta.y * (1.0F - r.pivot.y);
  return out;
}

UiPlacement PlaceChild(const UiPlacement& parent, const Transform& child) {
  const UiRect& r = child.rect();
  const float w = parent.x1 - parent.x0;
  const float h = parent.y1 - parent.y0;
  const Point2 amin{parent.x0 + w * r.anchorMin.x, parent.y0 + h * r.anchorMin.y};
  const Point2 amax{parent.x0 + w * r.anchorMax.x, parent.y0 + h * r.anchorMax.y};
  // sizeDelta adds to the span between the anchors. In a parent 400 wide, anchors 0 and 1 with
  // sizeDelta -20 give 380; equal anchors give a span of 0, so sizeDelta is the whole size.
  const Point2 size{amax.x - amin.x + r.sizeDelta.x, amax.y - amin.y + r.sizeDelta.y};
  const Point2 ref{amin.x + (amax.x - amin.x) * r.pivot.x, amin.y + (amax.y - amin.y) * r.pivot.y};
  return Compose(parent, ref + r.anchoredPosition, child, size, r.pivot);
}

UiPlacement PlaceGridChild(const UiPlacement& parent, const GridLayout& grid, int index,
                           const Transform& child) {
  // At least one column, or the remainder and division below would be by zero.
  const int cols = std::max(1, grid.columns);
  const int col = index % cols;
  const int row = index / cols;
  const float blockW =
      static_cast<float>(cols) * grid.cellSize.x + static_cast<float>(cols - 1) * grid.spacing.x;
  // Centres the full column count, so a short last row stays left-aligned. Three cells of 100
  // spaced by 10 make 320: from a parent centred on 0 they start at -160, and index 4 (column 1,
  // row 1) has its centre at x 0.
  const float startX = (parent.x0 + parent.x1) * 0.5F - blockW * 0.5F;
  const Point2 centre{startX + static_cast<float>(col) * (grid.cellSize.x + grid.spacing.x) +
                          grid.cellSize.x * 0.5F,
                      parent.y1 - grid.paddingTop -
                          static_cast<float>(row) * (grid.cellSize.y + grid.spacing.y) -
                          grid.cellSize.y * 0.5F};
  const Point2 pivot = child.rect().pivot;
  // Shifts from the cell's centre to the child's pivot, so an unscaled, unrotated child fills its
  // cell whatever its pivot. Its anchors and sizeDelta play no part.
  const Point2 pivotPos{centre.x + (pivot.x - 0.5F) * grid.cellSize.x,
                        centre.y + (pivot.y - 0.5F) * grid.cellSize.y};
  return Compose(parent, pivotPos, child, grid.cellSize, pivot);
}

bool UiLayout::Place(const SceneObject& element, UiPlacement& out) {
  if (element.GetComponent<Canvas>() != nullptr) {
    out = PlaceCanvas(element);
    return true;
  }
  const Transform* parentT = element.transform().parent();
  if (parentT == nullptr) {
    return false;
  }
  const SceneObject& parent = parentT->gameObject();
  UiPlacement pp;
  // Recurses up to the nearest canvas; with none above, `out` is left untouched.
  if (!Place(parent, pp)) {
    return false;
  }
  const GridLayout* grid = parent.GetComponent<GridLayout>();
  if (grid != nullptr && grid->enabled()) {
    // Counts the active siblings before the element, matching the numbering in WalkFrom: inactive
    // children take no cell.
    int slot = 0;
    for (const Transform* c : parentT->children()) {
      if (c == &element.transform()) {
        break;
      }
      if (c->gameObject().activeSelf()) {
        ++slot;
      }
    }
    out = PlaceGridChild(pp, *grid, slot, element.transform());
  } else {
    out = PlaceChild(pp, element.transform());
  }
  return true;
}

void Canvas::OnCreated() {
  auto& list = scene().canvases;
  // upper_bound puts a canvas after those of equal sortOrder, so ties keep creation order: adding
  // 1 to 0, 1, 2 lands just before the 2.
  const auto at = std::upper_bound(list.begin(), list.end(), sortOrder,
                                   [](int order, const Canvas* c) { return order < c->sortOrder; });
  list.insert(at, this);
}

}  // namespace engine
