#pragma once
// The board controller: grids, connection search, selection and pair removal, hints,
// reshuffles and the link line. TypeAction adds the level's pair resolutions.
#include <array>
#include <optional>
#include <vector>

#include "board/AvailabilityScan.h"
#include "board/BoardOutcome.h"
#include "board/Grid.h"
#include "board/LPath.h"
#include "board/Vec2.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Template.h"

class CuberCreater;
class Tessel;
class TypeAction;

class GamePlaying : public engine::Component {
 public:
  GamePlaying();

  // Scene values.
  CuberCreater* cuberCreater = nullptr;
  engine::Template lineTemplate;
  BoardOutcome outcome;

  // The board controller itself, from the scene registry.
  TypeAction* typeAction = nullptr;

  // Selection and game state.
  std::optional<Vec2> pos1;
  std::optional<Vec2> pos2;
  int checkType = 1;
  bool isGameOver = false;
  bool isPause = false;
  int number = 0;
  int winValue = 0;
  // The level builder's tile grids, shared with it.
  Grid<engine::SceneObject*>* listTessel = nullptr;
  Grid<Tessel*>* listScipt = nullptr;

  // Dimensions, including the one-cell margin.
  int row = 0;
  int col = 0;
  int centerRow = 0;
  int centerCol = 0;
  float newBarScale = 1.0F;
  float maxR = 0.0F;
  float maxC = 0.0F;

  // Grids.
  Grid<bool> map;
  Grid<bool> SHIT;
  Grid<Vec2> SHIT_ROOT_POS;
  Grid<engine::Point3> POS;

  // Search state.
  Vec2 POS1_SAVE;
  Vec2 POS_SAVE_MIDDLE;
  std::array<int, 4> DX{};
  std::array<int, 4> DY{};
  std::array<int, 2> D{};

  // Hints.
  std::optional<Vec2> HINT_POS0;
  std::optional<Vec2> HINT_POS1;
  std::optional<Vec2> found0;
  std::optional<Vec2> found1;
  int tcount = 0;

  // The three pieces of the link line.
  engine::SceneObject* l1 = nullptr;
  engine::SceneObject* l2 = nullptr;
  engine::SceneObject* l3 = nullptr;

  // Set-up.
  void PreLoad();
  // Dimensions, derived values and grids for a board of nRow x nCol cells with margins.
  void SetBoardSize(int nRow, int nCol, float barScale);
  void SetValue();

  // Connection search.
  void ResetShit();
  void SetShit(Vec2 v, bool isneedtotrack);
  void SetShitHorizontal(Vec2 v, bool isneedtotrack);
  void SetShitVerticle(Vec2 v, bool isneedtotrack);
  bool CheckShit_Fast(Vec2 v, bool is_find_best_way);
  bool CheckShit_Slow(Vec2 v);
  bool CheckShit_Slow_Child(Vec2 v, int dx, int dy);
  std::optional<LPath> CheckShit(Vec2 v, bool is_slow);
  std::optional<LPath> CheckpairOnly(Vec2 v0, Vec2 v1);
  bool CheckSame();
  static int GetDistance(Vec2 disVec1, Vec2 disVec2);

  // Selection and pair resolution.
  void Reset();
  void SetTypePlay(int currentLevel);
  void SetMapValue(engine::SceneObject* pkc, int nRow, int nCol);
  void Clicked(int nRow, int nCol);
  void Select(Vec2 newVec2);
  void DeSelect();
  void Check(Vec2 newVec2);
  void Move(Tessel* thisPkcScript, bool isUp, bool isFind);
  void CheckFail();
  engine::Routine EffectBoom();
  void Boom(engine::SceneObject* p1, engine::SceneObject* p2);
  void CheckGameOver();

  // Hints, reshuffles, level end.
  bool CheckIsAvailable();
  void CheckImposible();
  void ResetMap();
  void CheckAndSwapThings();
  void Find();
  void ReNew();
  void ResetFind();
  void SetMat();

  // Link line.
  void drawALine();
  engine::Routine SetLine(engine::Point3 p1, engine::Point3 p2, engine::Point3 p3,
                          engine::Point3 p4);

  // The tile component and object sitting in a cell.
  [[nodiscard]] Tessel* TileAt(Vec2 v) const { return (*listScipt)(v.R, v.C); }
  [[nodiscard]] engine::SceneObject* ObjectAt(Vec2 v) const { return (*listTessel)(v.R, v.C); }
  [[nodiscard]] bool Inside(int r, int c) const { return r >= 0 && r < row && c >= 0 && c < col; }

 private:
  bool CheckIsAvailableByMarks();
  // Tiles still flying in from the entrance land before the board moves any of them.
  static void LandEntrance();
  // One random redistribution of the live tiles over the occupied cells.
  void Redistribute();
  void PlacePiece(engine::SceneObject* piece, engine::Point3 a, engine::Point3 b) const;

  // The tiles raised by the last hint, followed wherever a shift moves them.
  Tessel* hinted0_ = nullptr;
  Tessel* hinted1_ = nullptr;
  AvailabilityScan scan_;
  std::vector<engine::SceneObject*> liveObjects_;
  std::vector<Tessel*> liveTiles_;
};
