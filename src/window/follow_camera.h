#pragma once
// The play camera: above and behind the cook, following it. The game steers
// in screen terms (pushing the joystick up walks the cook towards -z, right
// towards -x), so the camera sits on the +z side looking down -z, and the
// picture is mirrored left to right: the game's worlds are laid out
// left-handed, as the engines they are authored for are.
#include "platform/core/math.h"
#include "window/gfx/mat4.h"

namespace bistro {

class FollowCamera {
 public:
  // The offset of the eye from the cook, and how fast it catches up (1/s).
  Vec3 offset{0, 11.5f, 9};
  float catchUp = 6;
  float fovY = 45;
  // How far out the camera sits: the offset's multiple, kMinZoom to kMaxZoom.
  static constexpr float kMinZoom = 0.5f, kMaxZoom = 3;
  void SetZoom(float z) { zoom_ = z < kMinZoom ? kMinZoom : z > kMaxZoom ? kMaxZoom : z; }
  float zoom() const { return zoom_; }

  // Moves towards `target` over `dt` seconds; the first call, or a `snap`,
  // jumps there.
  void Follow(Vec3 target, float dt, bool snap = false);

  Vec3 focus() const { return focus_; }
  Vec3 eye() const { return focus_ + offset * zoom_; }
  gfx::Mat4 ViewProjection(float aspect) const;
  // Window pixels (y down) of a world point seen through `viewProjection`;
  // false behind the camera.
  static bool Project(const gfx::Mat4& viewProjection, Vec3 p, float width, float height, Vec2& out);

 private:
  Vec3 focus_{};
  bool placed_ = false;
  float zoom_ = 1;
};

}  // namespace bistro
