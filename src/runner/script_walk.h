#pragma once
// A script's `walk`: the stick pushed from where the player stands towards a
// point on the floor, anew every frame, as a tester's thumb would, until the
// player is near enough. Only the joystick is touched; the player goes
// wherever the game takes it (walls, a lock, a slower or faster cook).
#include <string>

#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/ui/joystick.h"

namespace bistro {

class World;

// A walk whose player gets no nearer by this much in this time has hit
// something it will not get past, or is held.
inline constexpr float kWalkProgress = 0.05f;
inline constexpr double kWalkStuckSeconds = 2;

enum class WalkStep { Walking, Arrived, Failed };

class StickWalk {
 public:
  // Towards (x, z) until within `tolerance` of it on the floor. False, with
  // `failure`, when there is no active joystick or no active player.
  bool Begin(World& w, float x, float z, float tolerance, double now, std::string& failure);
  // Once before every frame, at script time `now`: lets go of the stick when
  // the player has arrived or is stuck (then with `failure` saying where it
  // stands), else pushes it for the frame to come.
  WalkStep Step(World& w, double now, std::string& failure);

 private:
  bool Find(World& w, std::string& failure);
  std::string Stands(Vec3 at, float distance) const;

  ObjRef player_;
  Ref<Joystick> stick_;
  float x_ = 0, z_ = 0, tolerance_ = 0;
  // What the last push did: it tells how far a full push carries the player
  // in a frame, so the last one can be gentle enough not to overshoot.
  Vec3 pushedFrom_{};
  float push_ = 0;
  float nearest_ = 0;
  double nearestAt_ = 0;
};

}  // namespace bistro
