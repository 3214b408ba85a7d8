/*
 * Hops an object by driving one eased float from 0 to 1.
 */
#include "platform/tween/local_jump.h"

namespace bistro {

Tween JumpLocal(Tweens& tweens, GameObject& obj, Vec3 to, float height, float duration, Ease ease) {
  Vec3 from = obj.localPosition();
  ObjRef ref = &obj;
  return tweens
      .Float(
          0.0f, 1.0f, duration,
          [ref, from, to, height](float p) {
            // The arc term is 0 at both ends and exactly height at p = 0.5.
            if (GameObject* o = ref.get())
              o->SetLocalPosition(Lerp(from, to, p) + Vec3::Up() * (4.0f * height * p * (1.0f - p)));
          },
          ref)
      .SetEase(ease);
}

}  // namespace bistro
