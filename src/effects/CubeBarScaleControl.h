#pragma once
// Rises by `toZ` along its local y axis while shrinking to nothing.
#include "platform/core/Component.h"
#include "platform/routines/Routine.h"

class CubeBarScaleControl : public engine::Component {
 public:
  float toZ = 0.0F;       // rise distance
  float duration = 0.0F;  // seconds
  engine::RoutineHandle myIE;
  bool running = false;
  bool isSet = false;  // the shrink has completed

  void StartRun();
  void StopRun() {}

  engine::Routine MoveScaleLocal();
};
