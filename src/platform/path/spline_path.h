#pragma once
// A path through authored points, walked by distance. The path is the
// polyline through the points: a walker at a distance stands on a straight
// piece, facing along it, so the distances the game measures are the lengths
// it walks. A looping path runs from the last point back to the first and
// starts again; an open one stops at its end.
#include <vector>

#include "platform/core/scene.h"

namespace bistro {

class SplinePath : public Component {
  BISTRO_COMPONENT(SplinePath)
 public:
  std::vector<Vec3> points;  // local to the object
  bool loop = false;

  void Describe(FieldVisitor& v) override;

  int pointCount() const { return static_cast<int>(points.size()); }
  // Point i where it stands in the world.
  Vec3 Point(int i) const;
  // The whole way round (a loop) or end to end.
  float Length() const;
  // Where a walker stands after `distance`: clamped to the ends on an open
  // path, wrapped round on a loop.
  Vec3 PositionAt(float distance) const;
  // Facing along the piece it stands on.
  Quat RotationAt(float distance) const;

 private:
  // The piece under `distance`: from point a towards point b, `t` of the way.
  bool Locate(float distance, Vec3& a, Vec3& b, float& t) const;
};

}  // namespace bistro
