/*
 * Steers the player to a point on the floor by pushing the joystick, one step per frame. Begin
 * notes the target and the starting distance and must come first; Step then measures, pushes and
 * tells whether the walk goes on, has arrived or has failed. Each step scales its push by how far
 * the last one carried the player, and a walk that stops getting nearer fails.
 */
#include "runner/script_walk.h"

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"
#include "runner/object_path.h"
#include "runner/script_text.h"
#include "shared/tags.h"

namespace bistro {

using script_text::Num;

namespace {

float FloorDistance(Vec3 a, float x, float z) { return std::hypot(x - a.x, z - a.z); }

}  // namespace

bool StickWalk::Find(World& w, std::string& failure) {
  if (Joystick* j = stick_.get(); !j || !j->isActiveAndEnabled()) stick_ = w.scene.FindObjectOfType<Joystick>();
  if (GameObject* p = player_.get(); !p || !p->activeInHierarchy())
    player_ = FindActiveTagged(w.scene, Tags::kPlayer);
  if (!stick_) failure = "no active Joystick in the scene";
  else if (!player_) failure = "no active object is tagged \"Player\"";
  else return true;
  return false;
}

std::string StickWalk::Stands(Vec3 at, float distance) const {
  return "the player stands at (" + Num(at.x) + ", " + Num(at.y) + ", " + Num(at.z) + "), " + Num(distance) +
         " from (" + Num(x_) + ", " + Num(z_) + ")";
}

bool StickWalk::Begin(World& w, float x, float z, float tolerance, double now, std::string& failure) {
  w.MakeCurrent();
  player_ = nullptr;
  stick_ = nullptr;
  x_ = x;
  z_ = z;
  tolerance_ = tolerance;
  push_ = 0;
  if (!Find(w, failure)) return false;
  nearest_ = FloorDistance(player_->position(), x_, z_);
  nearestAt_ = now;
  return true;
}

WalkStep StickWalk::Step(World& w, double now, std::string& failure) {
  w.MakeCurrent();
  if (!Find(w, failure)) {
    // The player may be what was lost, so a stick still there is let go of its last push.
    if (Joystick* j = stick_.get()) j->Reset();
    return WalkStep::Failed;
  }
  const Vec3 at = player_->position();
  const float distance = FloorDistance(at, x_, z_);
  if (distance <= tolerance_) {
    stick_->Reset();
    return WalkStep::Arrived;
  }
  // Measured against the nearest point yet, not the last frame, so a player going back and forth
  // still runs into the time limit.
  if (distance < nearest_ - kWalkProgress) {
    nearest_ = distance;
    nearestAt_ = now;
  } else if (now - nearestAt_ >= kWalkStuckSeconds - 1e-9) {
    stick_->Reset();
    failure = "got no nearer in " + Num(kWalkStuckSeconds) + " s: " + Stands(at, distance);
    return WalkStep::Failed;
  }
  // A full push carries the player this far in a frame, as far as the last
  // frame showed; the last push of a walk only covers what is left.
  float push = 1;
  if (push_ > 0) {
    const float perFullPush = FloorDistance(pushedFrom_, at.x, at.z) / push_;
    // If a push of 0.5 moved the player 0.1, a full one makes 0.2; with 0.05 left, the push
    // becomes 0.25.
    if (perFullPush > distance) push = distance / perFullPush;
  }
  // Pushing the stick right walks towards -x, up towards -z.
  const float h = -(x_ - at.x) / distance * push;
  const float v = -(z_ - at.z) / distance * push;
  stick_->SetInput(h, v);
  pushedFrom_ = at;
  push_ = push;
  return WalkStep::Walking;
}

}  // namespace bistro
