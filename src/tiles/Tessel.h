#pragma once
// One tile of the board: its face, cell and state, the press entry, and the lift, drop,
// flash and slide routines.
#include <vector>

#include "board/Vec2.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Render.h"

class Tessel : public engine::Component {
 public:
  enum class state { free = 0, die = 1, selecting = 2 };

  // One queued slide: target in board-root local coordinates and its length in seconds.
  struct InforTarget {
    engine::Point3 to;
    float durationMove = 0.0F;
  };

  int index = 0;
  int row = 0;
  int col = 0;
  // Tuning, set on the tile template.
  float durationColor = 0.0F;
  float speedMove = 1.0F;
  float duration = 0.0F;
  float durationPressDown = 0.0F;
  float toUp = 0.0F;
  float toDown = 0.0F;
  float toUpFind = 0.0F;
  float waiterTimeToMve = 0.0F;
  float targetDownY = 0.0F;

  engine::RoutineHandle routineMoving;
  engine::RoutineHandle routineFlash;
  engine::RoutineHandle routineMoveUp;
  engine::RoutineHandle routineMoveDown;
  bool isMoveUp = false;
  bool isMoveDown = false;
  bool flashing = false;
  bool isMoving = false;
  std::vector<InforTarget> listTarget;
  engine::Material* mat = nullptr;
  state State = state::free;

  void OnCreated() override;
  void OnPress() override { Press(); }

  // New level: state free, active, empty queue, flags cleared, running routines stopped.
  void Reset();
  void SetNullTarget() { listTarget.clear(); }
  void SetFaceMat(engine::Material* myMat);
  // Hands the face material back to the material cache.
  void SetMat();
  [[nodiscard]] const engine::Texture* GetTexture() const;
  [[nodiscard]] bool isDie() const { return State == state::die; }
  void SetDie() { State = state::die; }
  void SetFree() { State = state::free; }

  void MoveUp(bool isFind);
  void MoveDown();
  void SelectColor();
  void StopFlash();
  void MovingToPos(engine::Point3 to, int distance);
  void ChangePos(engine::Point3 to);
  void Press();
  void SetValue(int r, int c) {
    row = r;
    col = c;
  }
  [[nodiscard]] Vec2 GetValue() const { return {row, col}; }

  // Routine factories; the operations above start them and keep their handles.
  engine::Routine StartMoveUp(bool isFind);
  engine::Routine StartMoveDown();
  engine::Routine StartSelectedColor();
  engine::Routine StartMoveing();

 private:
  void SetHeight(float worldY);
  void SetHighlight(float value);
};
