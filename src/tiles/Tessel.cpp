/*
 * Moves and lights up a board tile and passes its presses on to the board. Lift and drop change
 * only the height and cancel each other, while a slide changes only x and z, so a tile can slide
 * while it rises or falls. Slides wait in a queue that one routine works through. Flags beside the
 * routine handles tell whether a routine is running and keep a second one of its kind from
 * starting.
 */
#include "tiles/Tessel.h"

#include "board/TypeAction.h"
#include "level/MatControl.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Services.h"
#include "platform/routines/Tween.h"
#include "screens/MainObjControl.h"
#include "screens/MainState.h"

namespace {

constexpr float kFlashFrom = 0.0F;
constexpr float kFlashTo = 0.5F;

}  // namespace

void Tessel::OnCreated() { listTarget.reserve(8); }

void Tessel::Reset() {
  // A routine left over from the last level must not act on the new one.
  StopAllCoroutines();
  State = state::free;
  gameObject().SetActive(true);
  SetNullTarget();
  // Stopped routines cannot clear their own flags, and a flag left set would keep the next lift,
  // drop, flash or slide from starting.
  isMoveUp = false;
  isMoveDown = false;
  flashing = false;
  isMoving = false;
}

void Tessel::SetFaceMat(engine::Material* myMat) {
  mat = myMat;
  // The face is the tile's first child; without one the material is still remembered in mat.
  if (engine::SceneObject* face = gameObject().FirstChild()) {
    if (auto* renderer = face->GetComponent<engine::MeshRenderer>()) {
      renderer->setSharedMaterial(mat);
    }
  }
}

void Tessel::SetMat() {
  if (mat != nullptr) {
    MatControl::SetMat(mat, index);
  }
}

const engine::Texture* Tessel::GetTexture() const {
  return mat != nullptr ? mat->GetTexture("_MainTex") : nullptr;
}

void Tessel::MoveUp(bool isFind) {
  if (isMoveDown) {
    // Cleared here because a stopped routine never reaches the line that would clear it.
    isMoveDown = false;
    StopCoroutine(routineMoveDown);
  }
  // A second call during a lift changes nothing, even with another isFind: the height asked for
  // first stands.
  if (isMoveUp) {
    return;
  }
  routineMoveUp = StartCoroutine(StartMoveUp(isFind));
}

void Tessel::MoveDown() {
  if (isMoveUp) {
    isMoveUp = false;
    StopCoroutine(routineMoveUp);
  }
  if (isMoveDown) {
    return;
  }
  routineMoveDown = StartCoroutine(StartMoveDown());
}

void Tessel::SelectColor() {
  if (!flashing) {
    routineFlash = StartCoroutine(StartSelectedColor());
  }
}

void Tessel::StopFlash() {
  if (flashing) {
    StopCoroutine(routineFlash);
    SetHighlight(0.0F);
  }
}

void Tessel::MovingToPos(engine::Point3 to, int distance) {
  // A distance of 3 at speed 6 takes 0.5 seconds; a speed of 0 or less gives a length of 0 instead
  // of a division by zero.
  listTarget.push_back({to, speedMove > 0.0F ? static_cast<float>(distance) / speedMove : 0.0F});
  // A slide under way finds the new target in the queue by itself, so only a resting tile needs a
  // routine.
  if (!isMoving) {
    routineMoving = StartCoroutine(StartMoveing());
  }
}

void Tessel::ChangePos(engine::Point3 to) {
  if (isMoving) {
    // The queue goes too, or the next MovingToPos would first visit the targets left in it.
    SetNullTarget();
    StopCoroutine(routineMoving);
  }
  transform().setLocalPosition(to);
  isMoving = false;
}

void Tessel::Press() {
  if (State == state::die) {
    return;
  }
  if (MainState::state != MainState::State::Ingame || !MainState::allowButton) {
    return;
  }
  if (MainObjControl::main != nullptr && MainObjControl::main->typeAction != nullptr) {
    MainObjControl::main->typeAction->SetMapValue(&gameObject(), row, col);
  }
}

void Tessel::SetHeight(float worldY) {
  // Heights are in world coordinates, whereas the slides work in local ones.
  engine::Point3 p = transform().position();
  p.y = worldY;
  transform().setPosition(p);
}

void Tessel::SetHighlight(float value) {
  if (mat != nullptr) {
    mat->SetFloat("_Value", value);
  }
}

engine::Routine Tessel::StartMoveUp(bool isFind) {
  isMoveUp = true;
  // A dead tile is lifted too but keeps its state. For the others the state must be set before
  // SelectColor, because the flash loop runs only while it is selecting.
  if (State != state::die) {
    State = state::selecting;
  }
  SelectColor();
  const float target = isFind ? toUpFind : toUp;
  const float from = transform().position().y;
  // A short press down, then the lift to the selected (or hinted) height.
  co_await engine::Tween(
      {durationPressDown, engine::TweenClock::Scaled, engine::TweenOrder::WriteThenAdvance},
      [&](float t) { SetHeight(engine::lerp(from, targetDownY, t)); },
      [&] { SetHeight(targetDownY); });
  co_await engine::Tween(
      {duration, engine::TweenClock::Scaled, engine::TweenOrder::WriteThenAdvance},
      [&](float t) { SetHeight(engine::lerp(targetDownY, target, t)); },
      [&] { SetHeight(target); });
  isMoveUp = false;
}

engine::Routine Tessel::StartMoveDown() {
  isMoveDown = true;
  // Starting from the present height keeps a drop that cuts a lift short from jumping.
  const float from = transform().position().y;
  // This function is no coroutine itself but returns the tween, so its locals are gone when the
  // tween runs; from is therefore captured by value.
  return engine::Tween(
      {duration, engine::TweenClock::Scaled, engine::TweenOrder::WriteThenAdvance},
      [this, from](float t) { SetHeight(engine::lerp(from, toDown, t)); },
      [this] {
        SetHeight(toDown);
        // The tile becomes free only when it is down, and the flash loop then ends after the pulse
        // it is in.
        State = state::free;
        isMoveDown = false;
      });
}

engine::Routine Tessel::StartSelectedColor() {
  flashing = true;
  const engine::TweenTiming pulse{durationColor, engine::TweenClock::Scaled,
                                  engine::TweenOrder::AdvanceThenWrite};
  // The state is looked at only between full pulses, so a flash runs on to its dark end instead of
  // breaking off while bright.
  while (State == state::selecting) {
    co_await engine::Tween(
        pulse, [this](float t) { SetHighlight(engine::lerp(kFlashFrom, kFlashTo, t)); });
    // The top of the pulse holds for one frame.
    co_await engine::NextFrame{};
    co_await engine::Tween(
        pulse, [this](float t) { SetHighlight(engine::lerp(kFlashTo, kFlashFrom, t)); });
  }
  SetHighlight(0.0F);
  flashing = false;
}

engine::Routine Tessel::StartMoveing() {
  isMoving = true;
  // The wait comes once, before the first slide; targets added in the meantime join the same run.
  co_await engine::WaitSeconds{waiterTimeToMve};
  while (!listTarget.empty()) {
    // A copy, because a push to the queue or a clear during the tween would leave a reference
    // dangling.
    const InforTarget target = listTarget.front();
    const engine::Point3 from = transform().localPosition();
    // Across the board only: the height stays what the lift or drop makes it.
    const auto setAcross = [this](float x, float z) {
      transform().setLocalPosition({x, transform().localPosition().y, z});
    };
    co_await engine::Tween(
        {target.durationMove, engine::TweenClock::Scaled, engine::TweenOrder::WriteThenAdvance},
        [&](float t) {
          setAcross(engine::lerp(from.x, target.to.x, t), engine::lerp(from.z, target.to.z, t));
        },
        [&] { setAcross(target.to.x, target.to.z); }, [&] { return target.durationMove > 0.0F; });
    // SetNullTarget may have emptied the queue during the slide, and erasing from an empty vector
    // is undefined behaviour.
    if (!listTarget.empty()) {
      listTarget.erase(listTarget.begin());
    }
  }
  isMoving = false;
}
