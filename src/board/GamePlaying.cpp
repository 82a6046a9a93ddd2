/*
 * Runs a tile-matching board: two equal tiles may go when a link of at most two turns joins them
 * over free cells. A first click stores pos1; a second stores pos2 and hands over to typeAction,
 * which searches for the link and starts the removal or calls CheckFail. The map grid, true where
 * a tile stands, drives search, hints and reshuffles, while listScipt and listTessel hold each
 * cell's tile and object. PreLoad has to size the grids before Reset fills them.
 */
#include "board/GamePlaying.h"

#include <cstdlib>

#include "board/TypeAction.h"
#include "effects/BoomControl.h"
#include "effects/TypeWater.h"
#include "level/CuberCreater.h"
#include "level/GameDefine.h"
#include "platform/core/Scene.h"
#include "platform/core/Services.h"
#include "screens/MainObjControl.h"
#include "services/MainAudio.h"
#include "services/Settings.h"
#include "tiles/Tessel.h"

namespace {

// Run limits of the search: first runs from the root and fast-scan directions, second runs
// along a row and along a column, aligned walks.
constexpr int kFirstRun = 24;
// A run ends at its limit, the board's edge or an occupied cell, whichever comes first. Fourteen
// steps cross a row of 15 cells, margin included, and kColumnRun's fifteen cross a column of 16.
constexpr int kRowRun = 14;
constexpr int kColumnRun = 15;
constexpr int kWalk = 19;

constexpr float kRemoveDelay = 0.2F;
constexpr float kLineTime = 0.6F;
constexpr float kLineThickness = 0.1F;
constexpr int kFullRating = 3;

void PlaySound(TypeAudio type) {
  if (MainAudio::main != nullptr) {
    MainAudio::main->PlaySound(type);
  }
}

}  // namespace

// DX steps the column and DY the row, so index 0 to 3 means row -1, row +1, column -1 and column
// +1. CheckShit_Slow_Child uses its dx for the row instead.
GamePlaying::GamePlaying() : DX{0, 0, -1, 1}, DY{-1, 1, 0, 0}, D{-1, 1} {}

// ---------------------------------------------------------------- set-up

void GamePlaying::PreLoad() {
  if (MainObjControl::main != nullptr && MainObjControl::main->typeAction != nullptr) {
    typeAction = MainObjControl::main->typeAction;
  } else {
    typeAction = dynamic_cast<TypeAction*>(this);
  }
  if (cuberCreater != nullptr) {
    SetBoardSize(cuberCreater->numberRow, cuberCreater->numberCol, cuberCreater->newBarScale);
  }
  engine::SceneObject** pieces[3] = {&l1, &l2, &l3};
  for (engine::SceneObject** piece : pieces) {
    if (lineTemplate.valid() && *piece == nullptr) {
      *piece = &scene().Instantiate(lineTemplate);
      (*piece)->SetActive(false);
    }
  }
}

void GamePlaying::SetBoardSize(int nRow, int nCol, float barScale) {
  row = nRow;
  col = nCol;
  // Last line of the first half, margin not counted: 10 rows give 4, so rows 1 to 4 form one half
  // and 5 to 8 the other. An odd inner count leaves the extra line in the second half.
  centerRow = (row - 2) / 2;
  centerCol = (col - 2) / 2;
  winValue = ((row - 2) * (col - 2)) / 2;
  newBarScale = barScale;
  // Half the inner size plus 0.2; SetLine pulls link corners that lie in the margin back to this.
  // With 10 rows at scale 1 the margin row is centred at -4.5 and gets drawn at -4.2.
  maxR = newBarScale * static_cast<float>(row - 2) * 0.5F + 0.2F;
  maxC = static_cast<float>(col - 2) * 0.5F + 0.2F;
  map.Resize(row, col, false);
  SHIT.Resize(row, col, false);
  SHIT_ROOT_POS.Resize(row, col, Vec2());
  POS.Resize(row, col, engine::Point3());
  const auto cells = static_cast<std::size_t>(row > 0 && col > 0 ? row * col : 0);
  liveObjects_.reserve(cells);
  liveTiles_.reserve(cells);
}

void GamePlaying::SetValue() {
  // The margin keeps the false it got in SetBoardSize, which lets a link run round the outside of
  // the tiles.
  for (int i = 1; i < row - 1; ++i) {
    for (int j = 1; j < col - 1; ++j) {
      map(i, j) = true;
    }
  }
  for (int i = 0; i < row; ++i) {
    for (int j = 0; j < col; ++j) {
      SHIT_ROOT_POS(i, j) = Vec2(0, 0);
      // Centres the board on zero: with 10 rows, row 1 gets x = -3.5 and row 8 gets 3.5. Rows run
      // along x, columns along z.
      POS(i, j) = {-static_cast<float>(row) * 0.5F + 0.5F + static_cast<float>(i), -0.1F,
                   -static_cast<float>(col) * 0.5F + 0.5F + static_cast<float>(j)};
    }
  }
}

// ---------------------------------------------------------------- connection search

void GamePlaying::ResetShit() { SHIT.Fill(false); }

void GamePlaying::SetShit(Vec2 v, bool isneedtotrack) {
  // Marks the cells that v reaches with at most one turn, within the run limits. CheckShit reads
  // the root back from POS1_SAVE, and the root is marked although its own cell is occupied.
  POS1_SAVE = v;
  SHIT(v.R, v.C) = true;
  for (const int d : D) {
    for (int s = 1; s <= kFirstRun; ++s) {
      const int r = v.R + d * s;
      if (r < 0 || r >= row || map(r, v.C)) {
        break;
      }
      SHIT(r, v.C) = true;
      if (isneedtotrack) {
        // An R of -1 means the cell lies straight in line with the root, with no turn to record; C
        // keeps whatever it held.
        SHIT_ROOT_POS(r, v.C).R = -1;
      }
      SetShitHorizontal(Vec2(r, v.C), isneedtotrack);
    }
  }
  for (const int d : D) {
    for (int s = 1; s <= kFirstRun; ++s) {
      const int c = v.C + d * s;
      if (c < 0 || c >= col || map(v.R, c)) {
        break;
      }
      SHIT(v.R, c) = true;
      if (isneedtotrack) {
        SHIT_ROOT_POS(v.R, c).R = -1;
      }
      SetShitVerticle(Vec2(v.R, c), isneedtotrack);
    }
  }
}

void GamePlaying::SetShitHorizontal(Vec2 v, bool isneedtotrack) {
  for (const int d : D) {
    for (int s = 1; s <= kRowRun; ++s) {
      const int c = v.C + d * s;
      if (c < 0 || c >= col || map(v.R, c)) {
        break;
      }
      // A cell can be reached by both a row run and a column run; the first to arrive keeps its
      // turn. A cell already marked does not end the run, so the cells beyond it are still
      // visited.
      if (!SHIT(v.R, c)) {
        SHIT(v.R, c) = true;
        if (isneedtotrack) {
          SHIT_ROOT_POS(v.R, c) = Vec2(v.R, v.C);
        }
      }
    }
  }
}

void GamePlaying::SetShitVerticle(Vec2 v, bool isneedtotrack) {
  for (const int d : D) {
    for (int s = 1; s <= kColumnRun; ++s) {
      const int r = v.R + d * s;
      if (r < 0 || r >= row || map(r, v.C)) {
        break;
      }
      if (!SHIT(r, v.C)) {
        SHIT(r, v.C) = true;
        if (isneedtotrack) {
          SHIT_ROOT_POS(r, v.C) = Vec2(v.R, v.C);
        }
      }
    }
  }
}

// Walks from v in four directions over free cells until it meets a marked one, which becomes the
// link's middle cell. With is_find_best_way, a cell in direct line with the root wins, since that
// link needs fewer turns, and the first other hit is kept as a fallback; without it the first hit
// will do.
bool GamePlaying::CheckShit_Fast(Vec2 v, bool is_find_best_way) {
  std::optional<Vec2> fallback;
  for (int i = 0; i < 4; ++i) {
    for (int s = 1; s <= kFirstRun; ++s) {
      const int r = v.R + DY[i] * s;
      const int c = v.C + DX[i] * s;
      if (!Inside(r, c) || map(r, c)) {
        break;
      }
      if (!SHIT(r, c)) {
        continue;
      }
      if (!is_find_best_way || SHIT_ROOT_POS(r, c).R == -1) {
        POS_SAVE_MIDDLE = Vec2(r, c);
        return true;
      }
      if (!fallback) {
        fallback = Vec2(r, c);
      }
    }
  }
  if (fallback) {
    POS_SAVE_MIDDLE = *fallback;
    return true;
  }
  return false;
}

// A tile in line with pos1 is tried along the shared line first, so a straight link comes before a
// detour. This reads pos1, not POS1_SAVE, so pos1 has to be the tile the marks were made from.
bool GamePlaying::CheckShit_Slow(Vec2 v) {
  if (!pos1) {
    return CheckShit_Fast(v, true);
  }
  if (pos1->R == v.R) {
    return CheckShit_Slow_Child(v, 0, 1) || CheckShit_Slow_Child(v, 0, -1) ||
           CheckShit_Slow_Child(v, 1, 0) || CheckShit_Slow_Child(v, -1, 0);
  }
  if (pos1->C == v.C) {
    return CheckShit_Slow_Child(v, 1, 0) || CheckShit_Slow_Child(v, -1, 0) ||
           CheckShit_Slow_Child(v, 0, 1) || CheckShit_Slow_Child(v, 0, -1);
  }
  return CheckShit_Fast(v, true);
}

bool GamePlaying::CheckShit_Slow_Child(Vec2 v, int dx, int dy) {
  int r = v.R + dx;
  int c = v.C + dy;
  for (int s = 0; s < kWalk; ++s, r += dx, c += dy) {
    if (!Inside(r, c)) {
      return false;
    }
    // Tested before map, because the first tile's own cell is occupied; otherwise two neighbouring
    // tiles would not link directly.
    if (pos1 && pos1->R == r && pos1->C == c) {
      POS_SAVE_MIDDLE = Vec2(r, c);
      return true;
    }
    if (map(r, c)) {
      return false;
    }
    if (SHIT(r, c)) {
      POS_SAVE_MIDDLE = Vec2(r, c);
      return true;
    }
  }
  return false;
}

std::optional<LPath> GamePlaying::CheckShit(Vec2 v, bool is_slow) {
  const bool found = is_slow ? CheckShit_Slow(v) : CheckShit_Fast(v, false);
  if (!found) {
    return std::nullopt;
  }
  const Vec2 root = POS1_SAVE;
  const Vec2 m = POS_SAVE_MIDDLE;
  // A middle cell on the shared line means that nothing stands between the tiles, so two points
  // are enough.
  if (root.R == v.R && m.R == root.R) {
    return LPath(root, v);
  }
  if (root.C == v.C && m.C == root.C) {
    return LPath(root, v);
  }
  // A middle cell in line with the root is the one corner. Otherwise its recorded turn is a corner
  // too: root (2,2), v (5,5), m (4,5) and the record (4,2) give (2,2), (4,2), (4,5), (5,5).
  if (m.R == root.R || m.C == root.C) {
    return LPath(root, m, v);
  }
  // The turn record is copied into the path; nothing keeps it by identity.
  return LPath(root, SHIT_ROOT_POS(m.R, m.C), m, v);
}

std::optional<LPath> GamePlaying::CheckpairOnly(Vec2 v0, Vec2 v1) {
  ResetShit();
  SetShit(v0, true);
  return CheckShit(v1, true);
}

bool GamePlaying::CheckSame() {
  if (!pos1 || !pos2) {
    return false;
  }
  const Tessel* a = TileAt(*pos1);
  const Tessel* b = TileAt(*pos2);
  return a != nullptr && b != nullptr && a->index == b->index;
}

int GamePlaying::GetDistance(Vec2 disVec1, Vec2 disVec2) {
  if (disVec1.R == disVec2.R) {
    return std::abs(disVec1.C - disVec2.C);
  }
  return std::abs(disVec1.R - disVec2.R);
}

// ---------------------------------------------------------------- selection and removal

void GamePlaying::Reset() {
  // Nothing of the last level's removal or line display may run into the next one.
  StopAllCoroutines();
  for (engine::SceneObject* piece : {l1, l2, l3}) {
    if (piece != nullptr) {
      piece->SetActive(false);
    }
  }
  isGameOver = false;
  isPause = false;
  number = 0;
  if (cuberCreater != nullptr) {
    listTessel = &cuberCreater->listTessel;
    listScipt = &cuberCreater->listScipt;
  }
  SetValue();
  pos1.reset();
  pos2.reset();
  ResetFind();
}

void GamePlaying::SetTypePlay(int currentLevel) {
  // Levels cycle through types 1 to 7: level 7 gives 7 and level 8 gives 1. Adding 7 keeps a
  // negative level in range, -1 giving 6.
  const int rest = ((currentLevel % 7) + 7) % 7;
  checkType = rest == 0 ? 7 : rest;
}

void GamePlaying::SetMapValue(engine::SceneObject* pkc, int nRow, int nCol) {
  if (isGameOver || isPause || pkc == nullptr || !Inside(nRow, nCol)) {
    return;
  }
  LandEntrance();
  engine::Transform& t = pkc->transform();
  const engine::Point3 rest = POS(nRow, nCol);
  t.setLocalPosition({rest.x, t.localPosition().y, rest.z});
  Clicked(nRow, nCol);
}

void GamePlaying::Clicked(int nRow, int nCol) {
  const Vec2 cell(nRow, nCol);
  if (pos1 && *pos1 == cell) {
    DeSelect();
  } else if (pos1) {
    Check(cell);
  } else {
    Select(cell);
  }
}

void GamePlaying::Select(Vec2 newVec2) {
  pos1 = newVec2;
  pos2.reset();
  Move(TileAt(*pos1), true, false);
  if (hinted0_ != nullptr || hinted1_ != nullptr) {
    const Tessel* tile = TileAt(*pos1);
    if (tile != hinted0_ && tile != hinted1_) {
      ResetFind();
    }
  }
}

void GamePlaying::DeSelect() {
  if (pos1) {
    if (Tessel* tile = TileAt(*pos1)) {
      tile->MoveDown();
    }
  }
  pos1.reset();
  pos2.reset();
  ResetFind();
}

void GamePlaying::Check(Vec2 newVec2) {
  pos2 = newVec2;
  if (typeAction != nullptr) {
    typeAction->CallAction(checkType, *pos2);
  }
  // Cleared after the action, which still needs both cells, and whether or not the pair was
  // removed.
  pos1.reset();
  pos2.reset();
}

void GamePlaying::Move(Tessel* thisPkcScript, bool isUp, bool isFind) {
  if (thisPkcScript == nullptr) {
    return;
  }
  if (isUp) {
    PlaySound(TypeAudio::SoundChoice);
    thisPkcScript->MoveUp(isFind);
  } else {
    thisPkcScript->MoveDown();
  }
}

void GamePlaying::CheckFail() {
  PlaySound(TypeAudio::SoundFalse);
  if (outcome.failedPair && pos1 && pos2 && listTessel != nullptr) {
    outcome.failedPair(ObjectAt(*pos1), ObjectAt(*pos2));
  }
  if (pos1) {
    if (Tessel* tile = TileAt(*pos1)) {
      tile->MoveDown();
    }
  }
  ResetFind();
}

// Removes the pair in two steps: the cells are freed and the line is drawn first, and the burst
// follows after the wait. The part before the wait has to run before Check empties pos1 and pos2,
// and before a shift reads map and isDie.
engine::Routine GamePlaying::EffectBoom() {
  const Vec2 first = *pos1;
  const Vec2 second = *pos2;
  map(first.R, first.C) = false;
  map(second.R, second.C) = false;
  // The objects are held by pointer, because a shift may put other tiles into these cells during
  // the wait.
  engine::SceneObject* thisPkc1 = ObjectAt(first);
  engine::SceneObject* thisPkc2 = ObjectAt(second);
  TileAt(first)->SetDie();
  TileAt(second)->SetDie();
  Move(TileAt(second), true, false);
  // Has to come before the wait: it reads pos1 and pos2, which Check clears, and POS_SAVE_MIDDLE,
  // which the next search overwrites.
  drawALine();
  co_await engine::WaitSeconds{kRemoveDelay};
  Boom(thisPkc1, thisPkc2);
  ResetFind();
  CheckImposible();
}

void GamePlaying::Boom(engine::SceneObject* p1, engine::SceneObject* p2) {
  p1->SetActive(false);
  p2->SetActive(false);
  const Tessel* tile = p1->GetComponent<Tessel>();
  const engine::Texture* tex = tile != nullptr ? tile->GetTexture() : nullptr;
  if (MainObjControl::main != nullptr && MainObjControl::main->boomControl != nullptr) {
    MainObjControl::main->boomControl->ShowBoom(p1->transform().position(),
                                                p2->transform().position(), tex);
  }
  PlaySound(TypeAudio::SoundTrue);
  CheckGameOver();
}

void GamePlaying::CheckGameOver() {
  ++number;
  // A level lost while its last pair was bursting stays lost.
  if (number < winValue || isGameOver) {
    return;
  }
  isGameOver = true;
  const int stars = outcome.getStar ? outcome.getStar() : kFullRating;
  // The stars belong to the level played, whatever number the store holds.
  const int level = GameDefine::PlayLevel(Settings::GetLevel());
  if (Settings::GetStar(level) < stars) {
    Settings::SetStar(stars, level);
  }
  if (outcome.gameWin) {
    outcome.gameWin(stars);
  }
}

// ---------------------------------------------------------------- hints and reshuffles

bool GamePlaying::CheckIsAvailable() {
  // A true result means no reshuffle is needed: a pair was found, no grid is set, or no tile is
  // left, which a tcount of 0 tells. Without that last case CheckImposible would go on looping
  // over a cleared board.
  tcount = 0;
  HINT_POS0.reset();
  HINT_POS1.reset();
  if (listScipt == nullptr) {
    return true;
  }
  if (AvailabilityScan::Fits(row, col)) {
    Vec2 first;
    Vec2 second;
    if (scan_.Find(map, *listScipt, first, second, tcount)) {
      HINT_POS0 = first;
      HINT_POS1 = second;
      return true;
    }
    return tcount == 0;
  }
  return CheckIsAvailableByMarks();
}

// Larger boards, where the runs' length limits can matter: the reach computation from every
// root, the fast scan from every later cell of the same face.
bool GamePlaying::CheckIsAvailableByMarks() {
  for (int i = 1; i < row - 1; ++i) {
    for (int j = 1; j < col - 1; ++j) {
      if (!map(i, j)) {
        continue;
      }
      ++tcount;
      ResetShit();
      SetShit(Vec2(i, j), true);
      const int face = TileAt(Vec2(i, j))->index;
      for (int k = 1; k < row - 1; ++k) {
        for (int l = 1; l < col - 1; ++l) {
          // Leaves out the root and the cells that are neither below nor right of it. From root
          // (3,3), cell (2,5) is tested and (2,2) is not, but that pair already came up with (2,2)
          // as the root.
          if ((k > i || l > j) && map(k, l) && TileAt(Vec2(k, l))->index == face &&
              CheckShit_Fast(Vec2(k, l), false)) {
            HINT_POS0 = Vec2(i, j);
            HINT_POS1 = Vec2(k, l);
            return true;
          }
        }
      }
    }
  }
  return tcount == 0;
}

void GamePlaying::CheckImposible() {
  // Each failed scan is followed by one reshuffle (ResetMap's own closing check, unrolled).
  while (!CheckIsAvailable()) {
    ResetFind();
    Redistribute();
  }
}

void GamePlaying::ResetMap() {
  ResetFind();
  Redistribute();
  CheckImposible();
}

// Tiles and objects are gathered under the same index, then drawn at random and taken out of both
// lists, so that each live tile lands in one cell. Free cells keep their entries.
void GamePlaying::Redistribute() {
  liveObjects_.clear();
  liveTiles_.clear();
  for (int i = 1; i < row - 1; ++i) {
    for (int j = 1; j < col - 1; ++j) {
      Tessel* tile = (*listScipt)(i, j);
      if (!tile->isDie()) {
        liveObjects_.push_back((*listTessel)(i, j));
        liveTiles_.push_back(tile);
      }
    }
  }
  for (int i = 1; i < row - 1; ++i) {
    for (int j = 1; j < col - 1; ++j) {
      if (!map(i, j) || liveTiles_.empty()) {
        continue;
      }
      const int k = engine::random().Range(static_cast<int>(liveTiles_.size()));
      Tessel* tile = liveTiles_[k];
      (*listTessel)(i, j) = liveObjects_[k];
      (*listScipt)(i, j) = tile;
      tile->ChangePos(POS(i, j));
      tile->SetValue(i, j);
      tile->SetFree();
      liveObjects_.erase(liveObjects_.begin() + k);
      liveTiles_.erase(liveTiles_.begin() + k);
    }
  }
}

void GamePlaying::CheckAndSwapThings() {
  // Comes first, as it may reshuffle and it refreshes HINT_POS0 and HINT_POS1, which are set or
  // empty together. The selected tile is lowered before the hint goes up, since it may belong to
  // the pair.
  CheckImposible();
  if (pos1) {
    if (Tessel* tile = TileAt(*pos1)) {
      tile->MoveDown();
    }
    pos1.reset();
  }
  if (!HINT_POS0) {
    return;
  }
  Tessel* first = TileAt(*HINT_POS0);
  Tessel* second = TileAt(*HINT_POS1);
  // A hint raised before, and no longer the pair, goes down.
  for (Tessel* old : {hinted0_, hinted1_}) {
    if (old != nullptr && old != first && old != second && !old->isDie()) {
      old->MoveDown();
    }
  }
  found0 = HINT_POS0;
  found1 = HINT_POS1;
  hinted0_ = first;
  hinted1_ = second;
  Move(first, true, true);
  Move(second, true, true);
}

void GamePlaying::Find() {
  if (isGameOver || listScipt == nullptr) {
    return;
  }
  LandEntrance();
  PlaySound(TypeAudio::SoundFind);
  CheckAndSwapThings();
}

void GamePlaying::ReNew() {
  if (isGameOver || listScipt == nullptr) {
    return;
  }
  LandEntrance();
  PlaySound(TypeAudio::SoundRenew);
  ResetMap();
  // pos1 names a cell, not a tile; after the reshuffle another tile may stand there, so the
  // selection is dropped.
  pos1.reset();
  pos2.reset();
}

// The raised tiles are lowered wherever a shift has taken them since; a removed one stays down.
void GamePlaying::ResetFind() {
  for (Tessel* tile : {hinted0_, hinted1_}) {
    if (tile != nullptr && !tile->isDie()) {
      tile->MoveDown();
    }
  }
  hinted0_ = nullptr;
  hinted1_ = nullptr;
  found0.reset();
  found1.reset();
}

void GamePlaying::SetMat() {
  if (listScipt == nullptr) {
    return;
  }
  for (int i = 1; i < row - 1; ++i) {
    for (int j = 1; j < col - 1; ++j) {
      if (Tessel* tile = (*listScipt)(i, j)) {
        tile->SetMat();
        tile->StopFlash();
      }
    }
  }
}

// ---------------------------------------------------------------- link line

void GamePlaying::drawALine() {
  // Rebuilds the corners from the two tiles and the middle cell alone. A middle in the second
  // tile's column means the link leaves the first tile along its column: (2,2) to (5,5) with
  // middle (4,5) puts p2 at (4,2). On a straight link p2 and p3 coincide.
  const Vec2 m = POS_SAVE_MIDDLE;
  const engine::Point3 p1 = POS(pos1->R, pos1->C);
  const engine::Point3 p2 = m.C == pos2->C ? POS(m.R, pos1->C) : POS(pos1->R, m.C);
  const engine::Point3 p3 = POS(m.R, m.C);
  const engine::Point3 p4 = POS(pos2->R, pos2->C);
  StartCoroutine(SetLine(p1, p2, p3, p4));
}

void GamePlaying::PlacePiece(engine::SceneObject* piece, engine::Point3 a, engine::Point3 b) const {
  if (piece == nullptr) {
    return;
  }
  const float d = engine::Point3::Distance(a, b);
  engine::Transform& t = piece->transform();
  // The added thickness lets neighbouring pieces fill the corner between them; when a equals b the
  // piece is a small cube.
  if (a.x != b.x) {
    t.setLocalScale({d + kLineThickness, kLineThickness, kLineThickness});
  } else {
    t.setLocalScale({kLineThickness, kLineThickness, d + kLineThickness});
  }
  t.setPosition((a + b) * 0.5F);
}

engine::Routine GamePlaying::SetLine(engine::Point3 p1, engine::Point3 p2, engine::Point3 p3,
                                     engine::Point3 p4) {
  engine::Point3* corners[4] = {&p1, &p2, &p3, &p4};
  for (engine::Point3* p : corners) {
    p->x = engine::Clamp(p->x * newBarScale, -maxR, maxR);
    p->z = engine::Clamp(p->z, -maxC, maxC);
  }
  PlacePiece(l1, p1, p2);
  PlacePiece(l2, p2, p3);
  PlacePiece(l3, p3, p4);
  for (engine::SceneObject* piece : {l1, l2, l3}) {
    if (piece != nullptr) {
      piece->SetActive(true);
    }
  }
  co_await engine::WaitSeconds{kLineTime};
  for (engine::SceneObject* piece : {l1, l2, l3}) {
    if (piece != nullptr) {
      piece->SetActive(false);
    }
  }
}

void GamePlaying::LandEntrance() {
  if (MainObjControl::main != nullptr && MainObjControl::main->typeWater != nullptr) {
    MainObjControl::main->typeWater->LandAll();
  }
}
