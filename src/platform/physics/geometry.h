#pragma once
// World-space shapes and the overlap tests between them. Touching counts as
// overlapping, so a body standing exactly on a zone's edge is inside it.
#include <variant>

#include "platform/core/math.h"

namespace bistro {

struct Sphere {
  Vec3 center;
  float radius = 0;
};

// The points within `radius` of the segment a–b.
struct Capsule {
  Vec3 a, b;
  float radius = 0;
};

// Oriented box: `axis` is orthonormal, `halfExtents` measured along each axis.
struct Obb {
  Vec3 center;
  Vec3 axis[3] = {Vec3::Right(), Vec3::Up(), Vec3::Forward()};
  Vec3 halfExtents;
};

// Axis-aligned box in world space.
struct Bounds {
  Vec3 min, max;

  static Bounds FromCenterExtents(Vec3 c, Vec3 e) { return {c - e, c + e}; }
  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 extents() const { return (max - min) * 0.5f; }
  Vec3 size() const { return max - min; }
  bool Contains(Vec3 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
  }
  bool Intersects(const Bounds& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
           min.z <= o.max.z && o.min.z <= max.z;
  }
  Bounds Union(const Bounds& o) const;
};

using Shape = std::variant<Sphere, Capsule, Obb>;

Bounds BoundsOf(const Shape& s);
Obb MakeObb(Vec3 center, Quat rotation, Vec3 halfExtents);

Vec3 ClosestPointOnSegment(Vec3 p, Vec3 a, Vec3 b);
// Closest points c1 on p1–q1 and c2 on p2–q2.
void ClosestPointsOnSegments(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2, Vec3& c1, Vec3& c2);
Vec3 ClosestPointOnObb(Vec3 p, const Obb& box);
// Squared distance between segment a–b and the box; `onSegment` gets the
// segment's closest point.
float SegmentObbDistanceSq(Vec3 a, Vec3 b, const Obb& box, Vec3* onSegment = nullptr);

bool Overlap(const Sphere& s, const Sphere& t);
bool Overlap(const Sphere& s, const Obb& b);
bool Overlap(const Sphere& s, const Capsule& c);
bool Overlap(const Capsule& c, const Capsule& d);
bool Overlap(const Capsule& c, const Obb& b);
bool Overlap(const Obb& a, const Obb& b);
inline bool Overlap(const Obb& b, const Sphere& s) { return Overlap(s, b); }
inline bool Overlap(const Capsule& c, const Sphere& s) { return Overlap(s, c); }
inline bool Overlap(const Obb& b, const Capsule& c) { return Overlap(c, b); }
bool Overlap(const Shape& s, const Shape& t);

// The shortest translation that takes capsule `c` out of `s`; false when
// they are apart or only graze (depth below a hair).
bool Depenetrate(const Capsule& c, const Shape& s, Vec3& push);

}  // namespace bistro
