/*
 * Turns a distance walked into a world position and facing on a polyline of points. PositionAt and
 * RotationAt both go through Locate, which finds the piece holding the distance and the fraction
 * along it, using Length to wrap a loop. Nothing is cached: the points go through the object's
 * placement on every call, so distances are in world units and change with the object's scale.
 */
#include "platform/path/spline_path.h"

#include <cmath>

#include "platform/core/component_registry.h"
#include "platform/physics/collider.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(SplinePath);

void SplinePath::Describe(FieldVisitor& v) {
  Field(v, "points", points);
  Field(v, "loop", loop);
}

Vec3 SplinePath::Point(int i) const {
  return WorldPlacement(gameObject()).TransformPoint(points[static_cast<size_t>(i)]);
}

float SplinePath::Length() const {
  const int n = pointCount();
  if (n < 2) return 0;
  const Placement at = WorldPlacement(gameObject());
  float total = 0;
  // Three points make two pieces when open and three on a loop, where (2 + 1) % 3 leads the last
  // piece back to point 0.
  const int pieces = loop ? n : n - 1;
  for (int i = 0; i < pieces; ++i)
    total += Distance(at.TransformPoint(points[static_cast<size_t>(i)]),
                      at.TransformPoint(points[static_cast<size_t>((i + 1) % n)]));
  return total;
}

bool SplinePath::Locate(float distance, Vec3& a, Vec3& b, float& t) const {
  const int n = pointCount();
  if (n == 0) return false;
  const Placement at = WorldPlacement(gameObject());
  if (n == 1) {
    a = b = at.TransformPoint(points[0]);
    t = 0;
    return true;
  }
  const float total = Length();
  if (loop && total > 0) {
    // fmod keeps the sign of its first argument: on a loop of length 10, -3 stays -3 and the next
    // line makes it 7.
    distance = std::fmod(distance, total);
    if (distance < 0) distance += total;
  }
  const int pieces = loop ? n : n - 1;
  float left = distance < 0 ? 0 : distance;
  for (int i = 0; i < pieces; ++i) {
    a = at.TransformPoint(points[static_cast<size_t>(i)]);
    b = at.TransformPoint(points[static_cast<size_t>((i + 1) % n)]);
    const float piece = Distance(a, b);
    // Zero-length pieces (a point repeated) are stepped over.
    if (left <= piece && piece > 0) {
      // With pieces of length 4 and 6, distance 7 leaves 3 for the second piece, so t is 0.5.
      t = left / piece;
      return true;
    }
    left -= piece;
  }
  // Past the end of an open path (or every piece empty): at the last point,
  // still facing along the last piece that has a direction.
  a = at.TransformPoint(points[static_cast<size_t>(pieces - 1)]);
  // On an open path this is the last point; on a loop the remainder is 0, the first point again.
  b = at.TransformPoint(points[static_cast<size_t>(pieces % n)]);
  for (int i = pieces - 1; i > 0 && Distance(a, b) <= 0; --i) a = at.TransformPoint(points[static_cast<size_t>(i - 1)]);
  t = 1;
  return true;
}

Vec3 SplinePath::PositionAt(float distance) const {
  Vec3 a, b;
  float t = 0;
  if (!Locate(distance, a, b, t)) return gameObject().position();
  return a + (b - a) * t;
}

Quat SplinePath::RotationAt(float distance) const {
  Vec3 a, b;
  float t = 0;
  // A single point, or points that all coincide, give no direction to face, so the object's own
  // rotation stands in.
  if (!Locate(distance, a, b, t) || Distance(a, b) <= 0) return gameObject().rotation();
  return Quat::LookRotation(b - a);
}

}  // namespace bistro
