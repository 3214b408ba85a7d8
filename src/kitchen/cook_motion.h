#pragma once
// Small motions and visual switches the recipe stations share.
#include "platform/core/scene.h"
#include "platform/tween/local_jump.h"
#include "platform/tween/tweens.h"

namespace bistro {

// The stations' hops in their own space (JumpLocal) keep an even pace from
// take-off to landing.
inline constexpr Ease kStationHopEase = Ease::Linear;

// Blend shape 0 of the mesh on `obj` eased to `to`; the tween goes with
// `owner` (KillTweensOf(owner) finds it).
Tween BlendShapeTo(GameObject& obj, float to, float duration, ObjRef owner);
void SetBlendShape(GameObject* obj, float weight);
float BlendShape(GameObject* obj);

GameObject* ChildAt(GameObject* obj, int index);
void SetShown(GameObject* obj, bool shown);

// A two-state visual: child 0 the first state (raw, open), child 1 the
// second (cooked, finished).
void ShowSecondState(GameObject* visual, bool second);

}  // namespace bistro
