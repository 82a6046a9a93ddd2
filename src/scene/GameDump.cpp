/*
 * Writes the game's current state as keys into a JSON object that the caller has already opened.
 * WriteGameDump reads the screen state, panels, timer and counters through the static main objects
 * and calls WriteBoardDump for the board, which can also be used alone. Each top-level key is
 * written even when the part behind it does not exist: the value is then null, or false for a
 * panel, so a reader can rely on the same set of keys.
 */
#include "scene/GameDump.h"

#include <optional>

#include "board/TypeAction.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Render.h"
#include "platform/ui/Ui.h"
#include "screens/InGameScript.h"
#include "screens/LostScript.h"
#include "screens/MainCanvas.h"
#include "screens/MainObjControl.h"
#include "screens/MainState.h"
#include "screens/PauseScript.h"
#include "screens/SelectLevelScript.h"
#include "screens/StartGameScript.h"
#include "screens/WinScript.h"
#include "screens/bar.h"
#include "tiles/Tessel.h"

namespace {

TypeAction* Board() {
  return MainObjControl::main != nullptr ? MainObjControl::main->typeAction : nullptr;
}

// A panel that is on but sits under a switched-off parent counts as hidden, as does one that is
// not there.
bool Shown(const engine::Component* c) {
  return c != nullptr && c->gameObject().activeInHierarchy();
}

void WriteCell(engine::JsonWriter& out, int r, int c) { out.BeginArray().Int(r).Int(c).EndArray(); }

void WriteMark(engine::JsonWriter& out, const std::optional<Vec2>& mark) {
  if (mark) {
    WriteCell(out, mark->R, mark->C);
  } else {
    out.Null();
  }
}

}  // namespace

void WriteGameDump(engine::JsonWriter& out) {
  const MainCanvas* canvas = MainCanvas::mainCanvas;
  const MainObjControl* reg = MainObjControl::main;
  out.Key("state").String(MainState::Name(MainState::state));
  out.Key("allowButton").Bool(MainState::allowButton);
  out.Key("panels").BeginObject();
  out.Key("home").Bool(canvas != nullptr && Shown(canvas->startGameScript));
  out.Key("select").Bool(canvas != nullptr && Shown(canvas->selectLevelScript));
  out.Key("ingame").Bool(canvas != nullptr && Shown(canvas->inGameScript));
  out.Key("win").Bool(canvas != nullptr && Shown(canvas->winScript));
  out.Key("lost").Bool(canvas != nullptr && Shown(canvas->lostScript));
  out.Key("pause").Bool(canvas != nullptr && Shown(canvas->pauseScript));
  out.EndObject();
  WriteBoardDump(out);
  out.Key("timer");
  if (reg != nullptr && reg->barScript != nullptr) {
    const bar& timer = *reg->barScript;
    out.BeginObject();
    out.Key("running").Bool(timer.running);
    out.Key("fill").Float(timer.barImage != nullptr ? timer.barImage->fillAmount : 0.0F);
    out.Key("timer").Float(timer.timer);
    out.Key("duration").Float(timer.duration);
    out.EndObject();
  } else {
    out.Null();
  }
  // Holds the counters; the "ingame" inside "panels" is a flag saying whether the panel shows.
  // "win" below is split the same way.
  out.Key("ingame");
  if (canvas != nullptr && canvas->inGameScript != nullptr) {
    out.BeginObject()
        .Key("findInt")
        .Int(canvas->inGameScript->findInt)
        .Key("renewInt")
        .Int(canvas->inGameScript->renewInt)
        .EndObject();
  } else {
    out.Null();
  }
  out.Key("win");
  if (canvas != nullptr && canvas->winScript != nullptr) {
    out.BeginObject()
        .Key("numberStar")
        .Int(canvas->winScript->numberStar)
        .Key("allowButton")
        .Bool(canvas->winScript->allowButton)
        .EndObject();
  } else {
    out.Null();
  }
}

void WriteBoardDump(engine::JsonWriter& out) {
  out.Key("board");
  const TypeAction* board = Board();
  // A board that has no tile grid or no size yet is written as null, so the loops below can index
  // freely.
  if (board == nullptr || board->listScipt == nullptr || board->row <= 0) {
    out.Null();
    return;
  }
  out.BeginObject();
  out.Key("rows").Int(board->row).Key("cols").Int(board->col);
  out.Key("faces").BeginArray();
  for (int r = 0; r < board->row; ++r) {
    out.BeginArray();
    for (int c = 0; c < board->col; ++c) {
      const Tessel* tile = (*board->listScipt)(r, c);
      // -1 marks a cell without a live tile. map is asked too, since a Tessel can remain in a cell
      // that map has cleared; "states" below does not ask it and still gives that tile's State.
      out.Int(tile != nullptr && board->map(r, c) ? tile->index : -1);
    }
    out.EndArray();
  }
  out.EndArray();
  out.Key("states").BeginArray();
  for (int r = 0; r < board->row; ++r) {
    out.BeginArray();
    for (int c = 0; c < board->col; ++c) {
      const Tessel* tile = (*board->listScipt)(r, c);
      out.Int(tile != nullptr ? static_cast<int>(tile->State) : -1);
    }
    out.EndArray();
  }
  out.EndArray();
  // Where each live tile shows in the view, for tests that touch it like a player.
  const engine::Camera* cam =
      board->listTessel != nullptr ? board->gameObject().scene().mainCamera() : nullptr;
  out.Key("centers").BeginArray();
  for (int r = 0; r < board->row; ++r) {
    out.BeginArray();
    for (int c = 0; c < board->col; ++c) {
      // cam is null when either the camera or the tile grid is missing, so this one test also
      // guards the grid access.
      const engine::SceneObject* tile = cam != nullptr ? (*board->listTessel)(r, c) : nullptr;
      if (tile != nullptr && tile->activeInHierarchy()) {
        const engine::Point3 p = cam->WorldToCanvas(tile->transform().position());
        out.BeginArray().Float(p.x).Float(p.y).EndArray();
      } else {
        // Keeps the place of an empty cell, so centers[r][c] matches faces[r][c].
        out.Null();
      }
    }
    out.EndArray();
  }
  out.EndArray();
  out.Key("selected");
  WriteMark(out, board->pos1);
  out.Key("hint");
  // One found cell is enough to write the object; the other mark is then null inside it.
  if (board->found0 || board->found1) {
    out.BeginObject().Key("found0");
    WriteMark(out, board->found0);
    out.Key("found1");
    WriteMark(out, board->found1);
    out.EndObject();
  } else {
    out.Null();
  }
  out.Key("number").Int(board->number);
  out.Key("winValue").Int(board->winValue);
  out.Key("checkType").Int(board->checkType);
  out.Key("isGameOver").Bool(board->isGameOver);
  out.Key("isPause").Bool(board->isPause);
  out.EndObject();
}
