#pragma once
// The board root: creates the tile objects once, fits the board to the screen and deals the
// faces of every level.
#include <vector>

#include "board/Grid.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Template.h"

class Tessel;

class CuberCreater : public engine::Component {
 public:
  engine::Template pkcTemplate;
  // Share of the camera's visible width spanned by the interior rows.
  float screenDefault = 0.9F;
  int numberCol = 14;
  int numberRow = 10;
  engine::Transform* bgGiridTrans = nullptr;
  Grid<engine::SceneObject*> listTessel;
  Grid<Tessel*> listScipt;
  Grid<engine::Point3> listPost;
  std::vector<int> pool;
  float newBarScale = 1.0F;
  std::vector<int> listIntPkc;
  float startX = 0.0F;
  float startZ = 0.0F;
  int stt = 0;

  void OnCreated() override;

  void CreateTessel();
  void InstantNewPKC(engine::Point3 pos, int row, int col);
  void ResetFromLevel(int currenrLevel);
  void RandomMap(int currenrLevel);
  int GetIndexTessel(int lenght);
  void GetFullList(int lenght);

  // Faces a level deals from: min(level + 15, 35).
  static int FaceCount(int currenrLevel);

 private:
  void FitToScreen();
  std::vector<int> work_;
};
