/*
 * Publishes itself as the shared registry and sets 60 frames per second and normal speed.
 */
#include "screens/MainObjControl.h"

#include "platform/core/Services.h"

MainObjControl* MainObjControl::main = nullptr;

void MainObjControl::OnCreated() {
  engine::time().setTargetFrameRate(60);
  engine::time().setTimeScale(1.0F);
  main = this;
}

MainObjControl::~MainObjControl() {
  if (main == this) {
    main = nullptr;
  }
}
