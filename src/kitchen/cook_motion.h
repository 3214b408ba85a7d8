#pragma once
// Small motions and visual switches the recipe stations share.
#include "platform/core/scene.h"
#include "platform/tween/tweens.h"

namespace bistro {

// One hop to `to` in the parent's space, rising `height` above the straight
// line, so the box lands in place however the station is turned.
Tween JumpLocal(GameObject& obj, Vec3 to, float height, float duration);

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
