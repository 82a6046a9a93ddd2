/*
 * Gives other code one static pointer through which to reach the board-side objects. main is null
 * until OnCreated and again once the registered object is destroyed.
 */
#pragma once
// Registry of the board-side singletons.
#include "platform/core/Component.h"

class CuberCreater;
class TypeWater;
class BoomControl;
class bar;
class TypeAction;

class MainObjControl : public engine::Component {
 public:
  static MainObjControl* main;
  static MainObjControl* Instant() { return main; }

  CuberCreater* cubeCreater = nullptr;
  TypeWater* typeWater = nullptr;
  BoomControl* boomControl = nullptr;
  bar* barScript = nullptr;
  TypeAction* typeAction = nullptr;

  void OnCreated() override;
  ~MainObjControl() override;
};
