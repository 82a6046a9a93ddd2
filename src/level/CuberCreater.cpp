/*
 * CreateTessel builds the tile objects, records their cells and scales the board to the camera.
 * ResetFromLevel then deals onto those same objects, so CreateTessel has to come first. RandomMap
 * prepares the deal as a shuffled list of face numbers in pairs, and the deal reads it in row
 * order. The grids include a border ring that stays empty.
 */
#include "level/CuberCreater.h"

#include <string>

#include "level/GameDefine.h"
#include "level/MatControl.h"
#include "platform/core/Scene.h"
#include "platform/core/Services.h"
#include "platform/ui/Render.h"
#include "tiles/Tessel.h"

namespace {
constexpr int kMaxFaces = 35;
constexpr int kFacesOverLevel = 15;
// Where a dealt tile waits until the entrance animation brings it in.
constexpr engine::Point3 kParked{-100.0F, -100.0F, 0.0F};
}  // namespace

void CuberCreater::OnCreated() {
  pool.reserve(static_cast<std::size_t>(numberRow * numberCol));
  work_.reserve(pool.capacity());
}

// Level 1 has 16 faces and level 19 has 34; from level 20 on it stays at 35.
int CuberCreater::FaceCount(int currenrLevel) {
  // Compared before adding, so no level number overflows.
  return currenrLevel < kMaxFaces - kFacesOverLevel ? currenrLevel + kFacesOverLevel : kMaxFaces;
}

void CuberCreater::CreateTessel() {
  listTessel.Resize(numberRow, numberCol, nullptr);
  listScipt.Resize(numberRow, numberCol, nullptr);
  listPost.Resize(numberRow, numberCol, engine::Point3());
  // Centres the inner cells on zero: with 10 columns the first is at -3.5 and the eighth at 3.5.
  const float firstZ = -static_cast<float>(numberCol) * 0.5F + 1.5F;
  startX = -static_cast<float>(numberRow) * 0.5F + 1.5F;
  startZ = firstZ;
  for (int r = 1; r <= numberRow - 2; ++r) {
    for (int c = 1; c <= numberCol - 2; ++c) {
      const engine::Point3 point{startX, -0.1F, startZ};
      startZ += 1.0F;
      InstantNewPKC(point, r, c);
    }
    startX += 1.0F;
    startZ = firstZ;
  }
  FitToScreen();
}

void CuberCreater::FitToScreen() {
  // Used when there is no camera: it cancels against the row count below, leaving screenDefault as
  // the scale.
  float visibleWidth = static_cast<float>(numberRow - 2);
  if (const engine::Camera* cam = scene().mainCamera()) {
    // The orthographic size is half the view height, so size 8 with aspect 0.5 shows a width of 8.
    visibleWidth = 2.0F * cam->orthographicSize * cam->aspect;
  }
  // At least 1, to keep the division below defined.
  const float rows = static_cast<float>(numberRow - 2 > 0 ? numberRow - 2 : 1);
  newBarScale = screenDefault * visibleWidth / rows;
  transform().setLocalScale({newBarScale, 1.0F, 1.0F});
  if (bgGiridTrans != nullptr) {
    const engine::Point3 s = bgGiridTrans->localScale();
    bgGiridTrans->setLocalScale({s.x * newBarScale, s.y, 1.0F});
  }
}

void CuberCreater::InstantNewPKC(engine::Point3 pos, int row, int col) {
  engine::SceneObject& tile = scene().Instantiate(pkcTemplate);
  engine::Transform& t = tile.transform();
  t.setPosition(pos);
  t.setLocalScale(
      {GameDefine::tesselNormalScale, GameDefine::tesselNormalScale, GameDefine::tesselYScale});
  t.setLocalEulerAngles({-90.0F, 0.0F, 0.0F});
  t.SetParent(&transform(), true);
  listTessel(row, col) = &tile;
  listScipt(row, col) = tile.GetComponent<Tessel>();
  // Read after parenting, in the board's own space, so the scale FitToScreen gives the board
  // afterwards does not invalidate it.
  listPost(row, col) = t.localPosition();
}

void CuberCreater::RandomMap(int currenrLevel) {
  const int lenght = FaceCount(currenrLevel);
  const int n = (numberCol - 2) * (numberRow - 2);
  // Leftovers belong to the previous deal, which may have used a different number of faces.
  listIntPkc.clear();
  pool.assign(static_cast<std::size_t>(n > 0 ? n : 0), 0);
  // An odd number of cells cannot be paired; the pool then keeps its zeros.
  if (n % 2 != 0) {
    engine::Log("khong the la 1 so le");
    return;
  }
  const int half = n / 2;
  for (int i = 0; i < half; ++i) {
    pool[i] = GetIndexTessel(lenght);
    // Writing each face to both halves makes it occur an even number of times.
    pool[i + half] = pool[i];
  }
  work_.assign(pool.begin(), pool.end());
  for (int i = 0; i < n; ++i) {
    // Drawing without replacement keeps the pairs intact: from 3, 7, 3, 7 a draw at 2 takes a 3
    // and leaves 3, 7, 7.
    const int k = engine::random().Range(static_cast<int>(work_.size()));
    pool[i] = work_[k];
    work_.erase(work_.begin() + k);
  }
}

int CuberCreater::GetIndexTessel(int lenght) {
  // Refilled only once used up, so faces spread evenly: 32 pairs over 16 faces give each face
  // exactly two pairs.
  if (listIntPkc.empty()) {
    GetFullList(lenght);
  }
  // Still empty when lenght is zero or less, where there is nothing to draw from.
  if (listIntPkc.empty()) {
    return 0;
  }
  const int k = engine::random().Range(static_cast<int>(listIntPkc.size()));
  const int face = listIntPkc[k];
  listIntPkc.erase(listIntPkc.begin() + k);
  return face;
}

void CuberCreater::GetFullList(int lenght) {
  for (int i = 0; i < lenght; ++i) {
    listIntPkc.push_back(i);
  }
}

void CuberCreater::ResetFromLevel(int currenrLevel) {
  RandomMap(currenrLevel);
  // Every tile hands back the material of its last face before any tile takes one, so the pool
  // only grows to the largest deal and no material is held twice (a restart skips the level
  // end's hand-back; a second hand-back of an idle material changes nothing).
  for (int r = 1; r <= numberRow - 2; ++r) {
    for (int c = 1; c <= numberCol - 2; ++c) {
      if (Tessel* tile = listScipt(r, c)) {
        tile->SetMat();
      }
    }
  }
  stt = 0;
  for (int r = 1; r <= numberRow - 2; ++r) {
    for (int c = 1; c <= numberCol - 2; ++c) {
      engine::SceneObject* obj = listTessel(r, c);
      Tessel* tile = listScipt(r, c);
      if (obj == nullptr || tile == nullptr) {
        continue;
      }
      // The pool has one entry per inner cell and stt advances at most once per cell, so the index
      // stays inside it.
      const int face = pool[stt];
      obj->setName(std::to_string(face));
      tile->index = face;
      tile->SetValue(r, c);
      tile->Reset();
      tile->SetFaceMat(MatControl::GetMat(face));
      // Only the position is parked; listPost still holds the cell the entrance brings the tile
      // to.
      obj->transform().setLocalPosition(kParked);
      // A grow-in entrance cut off by a restart would otherwise leave the tile part-grown.
      obj->transform().setLocalScale(
          {GameDefine::tesselNormalScale, GameDefine::tesselNormalScale, GameDefine::tesselYScale});
      ++stt;
    }
  }
}
