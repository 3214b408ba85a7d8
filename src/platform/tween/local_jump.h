#pragma once
// A hop in the parent's space: the object lands in place however far its
// parent walks or turns while it is in the air (a box hopping onto a carrier,
// a box hopping onto a station's board).
#include "platform/tween/tweens.h"

namespace bistro {

// One hop to `to` in the parent's space, rising `height` above the straight
// line at its middle. Unlike Tweens::Jump, the ease shapes the arc as well as
// the ground track. The tween goes with `obj`.
Tween JumpLocal(Tweens& tweens, GameObject& obj, Vec3 to, float height, float duration,
                Ease ease = kDefaultEase);

}  // namespace bistro
