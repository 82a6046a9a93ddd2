/*
 * Resolves a chosen pair according to the level's type and then closes the gaps. Each type first
 * goes through RemovePair; type 1 stops there, while the others pack the rows or columns of the
 * two cells toward the first line, the last line or both ends. The shifts read pos1, pos2 and map,
 * so they have to run before the caller clears the selection and after the pair's cells are marked
 * free.
 */
#include "board/TypeAction.h"

#include "tiles/Tessel.h"

void TypeAction::CallAction(int type, Vec2 newVec2) {
  switch (type) {
    case 1:
      CheckType1(newVec2);
      break;
    case 2:
      CheckType2(newVec2);
      break;
    case 3:
      CheckType3(newVec2);
      break;
    case 4:
      CheckType4(newVec2);
      break;
    case 5:
      CheckType5(newVec2);
      break;
    case 6:
      CheckType6(newVec2);
      break;
    case 7:
      CheckType7(newVec2);
      break;
    default:
      break;
  }
}

bool TypeAction::RemovePair() {
  if (!pos1 || !pos2) {
    return false;
  }
  // The link search runs first, also for two different faces.
  const bool linked = CheckpairOnly(*pos1, *pos2).has_value();
  if (!linked || !CheckSame()) {
    CheckFail();
    return false;
  }
  // The search above left POS_SAVE_MIDDLE for the line that EffectBoom draws. The shift that
  // follows a true result counts on both tiles being marked dead and their cells free by then.
  StartCoroutine(EffectBoom());
  return true;
}

void TypeAction::CheckType1(Vec2 /*pos*/) { RemovePair(); }

void TypeAction::CheckType2(Vec2 /*pos*/) {
  if (RemovePair()) {
    ShiftRows(Pack::TowardFirst);
  }
}

void TypeAction::CheckType3(Vec2 /*pos*/) {
  if (RemovePair()) {
    ShiftRows(Pack::TowardLast);
  }
}

void TypeAction::CheckType4(Vec2 /*pos*/) {
  if (RemovePair()) {
    ShiftColumns(Pack::TowardFirst);
  }
}

void TypeAction::CheckType5(Vec2 /*pos*/) {
  if (RemovePair()) {
    ShiftColumns(Pack::TowardLast);
  }
}

void TypeAction::CheckType6(Vec2 /*pos*/) {
  if (RemovePair()) {
    ShiftColumns(Pack::TowardEnds);
  }
}

void TypeAction::CheckType7(Vec2 /*pos*/) {
  if (RemovePair()) {
    ShiftRows(Pack::TowardEnds);
  }
}

void TypeAction::ShiftRows(Pack pack) {
  RebuildLine(true, pos1->R, pack);
  if (pos2->R != pos1->R) {
    RebuildLine(true, pos2->R, pack);
  }
}

void TypeAction::ShiftColumns(Pack pack) {
  RebuildLine(false, pos1->C, pack);
  if (pos2->C != pos1->C) {
    RebuildLine(false, pos2->C, pack);
  }
}

// Lists the line's tiles in their new order, removed ones included, so that each cell gets one
// entry, then writes them back. For TowardEnds with last 8, center 4 and cells 3 and 6 free, the
// order is 1, 2, 4, 3, 6, 5, 7, 8. Collecting has to finish first, because the second loop
// overwrites map.
void TypeAction::RebuildLine(bool alongRow, int line, Pack pack) {
  const int last = alongRow ? col - 2 : row - 2;
  const int center = alongRow ? centerCol : centerRow;
  auto cellOf = [&](int k) { return alongRow ? Vec2(line, k) : Vec2(k, line); };
  lineObjects_.clear();
  lineTiles_.clear();
  auto collect = [&](int from, int to, bool occupied) {
    for (int k = from; k <= to; ++k) {
      const Vec2 cell = cellOf(k);
      if (map(cell.R, cell.C) == occupied) {
        lineObjects_.push_back(ObjectAt(cell));
        lineTiles_.push_back(TileAt(cell));
      }
    }
  };
  switch (pack) {
    case Pack::TowardFirst:
      collect(1, last, true);
      collect(1, last, false);
      break;
    case Pack::TowardLast:
      collect(1, last, false);
      collect(1, last, true);
      break;
    case Pack::TowardEnds:
      collect(1, center, true);
      collect(1, last, false);
      collect(center + 1, last, true);
      break;
  }
  for (int k = 1; k <= last; ++k) {
    const Vec2 cell = cellOf(k);
    Tessel* tile = lineTiles_[static_cast<std::size_t>(k - 1)];
    (*listTessel)(cell.R, cell.C) = lineObjects_[static_cast<std::size_t>(k - 1)];
    (*listScipt)(cell.R, cell.C) = tile;
    if (tile->isDie()) {
      map(cell.R, cell.C) = false;
      continue;
    }
    map(cell.R, cell.C) = true;
    // Read before row and col change, as the distance is measured from the old cell.
    const Vec2 old = tile->GetValue();
    tile->row = cell.R;
    tile->col = cell.C;
    const int d = GetDistance(old, tile->GetValue());
    tile->MovingToPos(POS(cell.R, cell.C), d);
  }
}
