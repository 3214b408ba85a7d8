/*
 * Animates the front wall's blend shape around a dinner. ExpandWall starts a delayed bulge
 * together with the door's rattle, the start of a dinner relaxes it from wherever it had got to,
 * and either kind of ending flattens the wall and allows the next bulge. The coroutines share
 * timer and blendCapasity, so each change of phase stops the running ones first.
 */
#include "dining/dinner/wall_blend_shape1.h"

#include <algorithm>

#include "dining/dinner/dinner_manager.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(WallBlendShape1);

void WallBlendShape1::Describe(FieldVisitor& v) {
  Field(v, "glassShake", glassShake);
  Field(v, "planeSkin", planeSkin);
  Field(v, "wallSkin", wallSkin);
  Field(v, "floor", floor);
  Field(v, "customerController", customerController);
  Field(v, "maxScale", maxScale);
  Field(v, "minScale", minScale);
  Field(v, "currentScale", currentScale);
  Field(v, "blendCapasity", blendCapasity);
  Field(v, "currentCapasity", currentCapasity);
  Field(v, "timer", timer);
  Field(v, "dinnerStarted", dinnerStarted);
  Field(v, "canExpand", canExpand);
}

void WallBlendShape1::Awake() { instance = this; }

void WallBlendShape1::Start() {
  if (DinnerManager* dinner = DinnerManager::Instance()) {
    onStarted_ = dinner->OnDinnerStarted().Add([this] { ResetShape(); });
    onEnded_ = dinner->OnDinnerEnded().Add([this] { SetCollider(); });
    onMapChangeEnded_ = dinner->OnMapChangeDinnerEnded().Add([this] { SetCollider(); });
  }
  canExpand = false;
  glassShake = GetComponent<GlassDoorShake>();
}

void WallBlendShape1::ExpandWall() {
  // The flag means that an expansion was already asked for: further calls do nothing until
  // SetCollider clears it at the dinner's end.
  if (canExpand) return;
  canExpand = true;
  StartCoroutine(Expanding());
}

Routine WallBlendShape1::Expanding() {
  co_await Seconds(kExpandDelay);
  timer = 0;
  // Looked up after the delay, so no controller pointer is held across the wait.
  if (DinnerDoor* door = DinnerDoor::On(customerController.get())) door->DoorAnim();
  while (timer < kExpandSeconds) {
    // The weight of a frame is the one reached when it began.
    SetWeights(static_cast<int>(std::clamp(timer / kExpandSeconds, 0.0f, 1.0f) * kBulge));
    timer += world().time.deltaTime;
    co_await NextFrame();
  }
  // The loop leaves off at the weight of its last frame's beginning, short of the full bulge, so
  // the end value is set here.
  SetWeights(kBulge);
}

void WallBlendShape1::ResetShape() {
  // Also cancels an expansion still in its delay, so neither the bulge nor the rattle begins after
  // the dinner has started.
  StopAllCoroutines();
  if (GlassDoorShake* glass = glassShake.get()) glass->KillDoor();
  // The starting weight is copied because SetWeights overwrites blendCapasity each frame; scaling
  // the live value would shrink it faster and faster. From 40, halfway through the relaxing time
  // gives 20.
  currentCapasity = blendCapasity;
  timer = 0;
  if (GameObject* f = floor.get()) currentScale = f->localScale();
  StartCoroutine(Relaxing());
}

Routine WallBlendShape1::Relaxing() {
  while (timer < kRelaxSeconds) {
    float left = 1 - std::clamp(timer / kRelaxSeconds, 0.0f, 1.0f);
    SetWeights(static_cast<int>(static_cast<float>(currentCapasity) * left));
    timer += world().time.deltaTime;
    co_await NextFrame();
  }
  SetWeights(0);
}

void WallBlendShape1::SetCollider() {
  // A short dinner can end while the wall is still relaxing; left running, that coroutine would
  // write its weights over the 0 set below.
  StopAllCoroutines();
  if (SkinnedMesh* wall = wallSkin.get()) wall->SetBlendShapeWeight(0, 0);
  canExpand = false;
}

void WallBlendShape1::SetWeights(int weight) {
  blendCapasity = weight;
  if (SkinnedMesh* wall = wallSkin.get()) wall->SetBlendShapeWeight(0, static_cast<float>(weight));
  if (SkinnedMesh* plane = planeSkin.get()) plane->SetBlendShapeWeight(0, static_cast<float>(weight));
}

}  // namespace bistro
