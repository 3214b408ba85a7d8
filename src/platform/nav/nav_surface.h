#pragma once
// The walkable surface of a scene, authored on one root object. Its geometry
// is every solid collider in the root's subtree: the tops of those marked
// with NavWalkable are floors, every other solid stands in the way. The
// surface is built when it is first needed and again on request, when the
// scenery has changed.
#include "platform/core/scene.h"

namespace bistro {

class NavSurface : public Component {
  BISTRO_COMPONENT(NavSurface)
 public:
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float agentClimb = 0.4f;
  float maxSlope = 45.0f;  // degrees
  float cellSize = 0.3f;
  float cellHeight = 0.2f;
  int maxAgents = 64;
  int maxObstacles = 128;

  void Describe(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Builds again from the colliders as they stand now; false when nothing
  // walkable came out.
  bool Rebuild();
  // Builds again before the agents next move.
  void RequestRebuild();
};

// Marks an object's colliders as floor: agents walk on their tops.
class NavWalkable : public Component {
  BISTRO_COMPONENT(NavWalkable)
};

}  // namespace bistro
