#pragma once
// The board controller of the scene: the seven pair resolutions. Resolution 1 only removes
// the pair; 2 to 7 then close up the rows or columns of the removed tiles.
#include "board/GamePlaying.h"

class TypeAction : public GamePlaying {
 public:
  // Runs CheckType1 to CheckType7 for type 1 to 7; any other type does nothing.
  void CallAction(int type, Vec2 newVec2);
  void CheckType1(Vec2 pos);
  void CheckType2(Vec2 pos);
  void CheckType3(Vec2 pos);
  void CheckType4(Vec2 pos);
  void CheckType5(Vec2 pos);
  void CheckType6(Vec2 pos);
  void CheckType7(Vec2 pos);

 private:
  // Order in which a line's cells are collected before they are written back.
  enum class Pack {
    TowardFirst,  // occupied cells, then empty cells
    TowardLast,   // empty cells, then occupied cells
    TowardEnds,   // occupied of the first half, empty cells, occupied of the second half
  };
  // Pair test and removal shared by every resolution; false when the pair fails.
  bool RemovePair();
  void ShiftRows(Pack pack);
  void ShiftColumns(Pack pack);
  // Rebuilds one row (alongRow) or one column through `line`.
  void RebuildLine(bool alongRow, int line, Pack pack);

  std::vector<engine::SceneObject*> lineObjects_;
  std::vector<Tessel*> lineTiles_;
};
