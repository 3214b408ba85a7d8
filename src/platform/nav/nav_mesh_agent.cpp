/*
 * Passes an agent's requests to the world's Navigation, which moves the object and writes the path
 * state back. Enabling registers the agent, and nav_ is set only while it is registered. A
 * destination given before the agent has a crowd slot is kept in destination_ and hasPath_, and
 * Navigation requests it when it adds the agent to the crowd.
 */
#include "platform/nav/nav_mesh_agent.h"

#include "platform/core/component_registry.h"
#include "platform/core/world.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(NavMeshAgent);

NavMeshAgent::~NavMeshAgent() {
  if (nav_) nav_->Unregister(*this);
}

void NavMeshAgent::Describe(FieldVisitor& v) {
  Field(v, "speed", speed);
  Field(v, "acceleration", acceleration);
  Field(v, "stoppingDistance", stoppingDistance);
  Field(v, "radius", radius);
  Field(v, "height", height);
  Field(v, "obstacleAvoidance", obstacleAvoidance);
  // Authoring a destination with hasPath on sends the agent there at load.
  Field(v, "destination", destination_);
  Field(v, "hasPath", hasPath_);
  Field(v, "remainingDistance", remainingDistance_);
  Field(v, "velocity", velocity_);
}

void NavMeshAgent::OnEnable() { gameObject().scene().world().navigation.Register(*this); }

void NavMeshAgent::OnDisable() {
  if (nav_) nav_->Unregister(*this);
}

void NavMeshAgent::OnDestroy() {
  if (nav_) nav_->Unregister(*this);
}

bool NavMeshAgent::SetDestination(Vec3 target) {
  Navigation& nav = gameObject().scene().world().navigation;
  // EnsureBuilt runs before crowdIndex_ is read, since a build hands out new indices.
  if (nav_ && nav.EnsureBuilt() && crowdIndex_ >= 0) return nav.RequestMove(*this, target);
  // Not on a surface yet: the walk starts once the agent is placed.
  destination_ = target;
  hasPath_ = true;
  return nav_ != nullptr;
}

bool NavMeshAgent::Warp(Vec3 position) {
  Navigation& nav = gameObject().scene().world().navigation;
  if (nav_ && nav.EnsureBuilt() && crowdIndex_ >= 0) return nav.Warp(*this, position);
  gameObject().SetPosition(position);
  // A destination still waiting would otherwise be walked to once the agent is placed.
  hasPath_ = false;
  return false;
}

void NavMeshAgent::ResetPath() {
  if (nav_ && crowdIndex_ >= 0) nav_->ResetPath(*this);
  hasPath_ = false;
  remainingDistance_ = 0;
}

}  // namespace bistro
