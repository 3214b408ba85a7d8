#pragma once
// An object that walks the walkable surface towards a destination, steering
// round the other agents. It is moved by the navigation facility once a
// frame, after the tweens and before the late steps.
#include <cstdint>

#include "platform/core/scene.h"
#include "platform/data/fields.h"

namespace bistro {

class Navigation;

enum class ObstacleAvoidance { None = 0, Low = 1, Medium = 2, Good = 3, High = 4 };
template <>
struct EnumTraits<ObstacleAvoidance> {
  static constexpr std::string_view name = "ObstacleAvoidance";
  static constexpr EnumEntry entries[] = {
      {"None", 0}, {"Low", 1}, {"Medium", 2}, {"Good", 3}, {"High", 4}};
};

class NavMeshAgent : public Component {
  BISTRO_COMPONENT(NavMeshAgent)
 public:
  ~NavMeshAgent() override;

  float speed = 3.5f;
  float acceleration = 8.0f;
  float stoppingDistance = 0.0f;
  float radius = 0.5f;
  float height = 2.0f;
  ObstacleAvoidance obstacleAvoidance = ObstacleAvoidance::Medium;

  void Describe(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Walks to the point of the surface nearest `target`. False when there is
  // no surface near it; the agent then stays where it is.
  bool SetDestination(Vec3 target);
  // Puts the agent at the point of the surface nearest `position` at once,
  // standing still.
  bool Warp(Vec3 position);
  // Stands still and forgets the path.
  void ResetPath();

  // Where the agent is going, on the surface (after snapping).
  Vec3 destination() const { return destination_; }
  // Along the path still to walk; 0 when there is none.
  float remainingDistance() const { return remainingDistance_; }
  Vec3 velocity() const { return velocity_; }
  bool hasPath() const { return hasPath_; }
  // Placed on the surface and walking under the navigation facility.
  bool isOnNavMesh() const { return crowdIndex_ >= 0; }

 private:
  friend class Navigation;
  Navigation* nav_ = nullptr;
  int crowdIndex_ = -1;
  Vec3 destination_{};
  Vec3 velocity_{};
  float remainingDistance_ = 0;
  bool hasPath_ = false;
  bool partialSaid_ = false;  // the cut way has been logged
  float nearestLeft_ = 0;  // the least remaining distance on this path so far
  float noProgress_ = 0;   // seconds since it last came nearer
  bool moveQueued_ = false;   // planned once the obstacles just switched stand
  // The avoidance and motion settings last handed to the crowd.
  float appliedSpeed_ = -1, appliedAcceleration_ = -1, appliedRadius_ = -1, appliedHeight_ = -1;
  int appliedAvoidance_ = -1;
  bool appliedArriving_ = false;
};

}  // namespace bistro
