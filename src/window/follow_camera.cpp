/*
 * Eases a focus point after a target, builds the view from it and maps world points to screen
 * positions.
 */
#include "window/follow_camera.h"

#include <cmath>

namespace bistro {

void FollowCamera::Follow(Vec3 target, float dt, bool snap) {
  // A dt of zero, below zero or NaN leaves a placed focus where it is.
  if (!placed_ || snap || !(dt > 0)) {
    if (!placed_ || snap) focus_ = target;
    placed_ = true;
    return;
  }
  // The same share of the way per second whatever the frame rate.
  float k = 1 - std::exp(-catchUp * dt);
  // With a catchUp of 5 and a dt of 0.1, k is about 0.39; two steps of 0.05 cover the same share.
  focus_ = Lerp(focus_, target, k);
}

gfx::Mat4 FollowCamera::ViewProjection(float aspect) const {
  gfx::Mat4 mirror = gfx::Mat4::Scaling({-1, 1, 1});
  return mirror * gfx::Mat4::Perspective(fovY, aspect, 0.3f, 300) *
         gfx::Mat4::LookAt(eye(), focus_ + Vec3{0, 0.6f, 0}, Vec3::Up());
}

bool FollowCamera::Project(const gfx::Mat4& viewProjection, Vec3 p, float width, float height, Vec2& out) {
  gfx::Vec4 c = gfx::Transform(viewProjection, p);
  // At or behind the eye w is near zero or negative, and the division would give a false position.
  if (c.w <= 1e-4f) return false;
  // Screen y grows downward, so it is flipped: 1 after the division lands on row 0.
  out = {(c.x / c.w * 0.5f + 0.5f) * width, (1 - (c.y / c.w * 0.5f + 0.5f)) * height};
  return true;
}

}  // namespace bistro
