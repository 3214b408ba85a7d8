/*
 * Turns spheres, capsules and oriented boxes into world bounds, tells whether two shapes overlap,
 * and works out the push that frees a capsule from another shape. A sphere is treated as a point
 * and a capsule as a segment, each with a radius, so their tests compare the squared distance
 * between cores with the square of the summed radii; box against box uses separating axes instead.
 * Segment-against-box work happens in the box's own frame, where the box is axis-aligned and
 * centred on the origin. The functions keep no state between calls.
 */
#include "platform/physics/geometry.h"

#include <algorithm>
#include <cmath>

namespace bistro {

namespace {

// Pushes shallower than this are left alone so that resting contacts do not
// jitter from rounding.
constexpr float kHair = 1e-5f;

float At(Vec3 v, int k) { return k == 0 ? v.x : (k == 1 ? v.y : v.z); }

// Plain dot products are enough only because the axes are orthonormal. For the same reason lengths
// survive the change of frame, so a squared distance measured here holds in world space too.
Vec3 ToLocal(Vec3 p, const Obb& b) {
  Vec3 d = p - b.center;
  return {Dot(d, b.axis[0]), Dot(d, b.axis[1]), Dot(d, b.axis[2])};
}

// An axis on which the point lies between the two faces adds nothing, so a point inside gives 0.
// With half extents of 1, the point (3, 0.5, 0) is 2 too far on x only and gives 4.
float PointBoxDistanceSqLocal(Vec3 p, Vec3 e) {
  float d2 = 0;
  for (int k = 0; k < 3; ++k) {
    float excess = std::fabs(At(p, k)) - At(e, k);
    if (excess > 0) d2 += excess * excess;
  }
  return d2;
}

// Slab test of the local segment p + t·d, t in [0, 1], against the box.
bool SegmentHitsBoxLocal(Vec3 p, Vec3 d, Vec3 e, float& tHit) {
  // The segment is inside the box for those t that lie between both faces on all three axes, so
  // the range shrinks axis by axis and is a miss once empty. From x = -3 with d.x = 4 and a half
  // extent of 1, the x faces give 0.5 to 1, so tHit is 0.5. A start inside gives 0.
  float tMin = 0, tMax = 1;
  for (int k = 0; k < 3; ++k) {
    float pk = At(p, k), dk = At(d, k), ek = At(e, k);
    // Running parallel to a pair of faces, the segment never crosses them and the division below
    // would blow up. It either misses outright or is not limited by this axis. A segment of no
    // length takes this branch on all axes and becomes a point-in-box test.
    if (std::fabs(dk) < 1e-12f) {
      if (std::fabs(pk) > ek) return false;
      continue;
    }
    float t1 = (-ek - pk) / dk, t2 = (ek - pk) / dk;
    if (t1 > t2) std::swap(t1, t2);
    tMin = std::max(tMin, t1);
    tMax = std::min(tMax, t2);
    if (tMin > tMax) return false;
  }
  tHit = tMin;
  return true;
}

// `diff` must run from the other shape towards the capsule and `dist` must be its length, so that
// the push leads away from the obstacle.
Vec3 PushAlong(Vec3 diff, float dist, float depth) {
  // Centred exactly on each other there is no best side; any fixed one keeps
  // the result repeatable.
  Vec3 n = dist > 1e-6f ? diff / dist : Vec3::Right();
  return n * depth;
}

}  // namespace

Bounds Bounds::Union(const Bounds& o) const {
  return {{std::min(min.x, o.min.x), std::min(min.y, o.min.y), std::min(min.z, o.min.z)},
          {std::max(max.x, o.max.x), std::max(max.y, o.max.y), std::max(max.z, o.max.z)}};
}

// The quaternion has to be of unit length, or the axes come out scaled and skewed. A quarter turn
// about y (y = w = 0.7071) gives axis[0] = (0, 0, -1), axis[1] = (0, 1, 0) and axis[2] = (1, 0,
// 0).
Obb MakeObb(Vec3 center, Quat rotation, Vec3 halfExtents) {
  // The rotation's matrix columns, from one conversion instead of three
  // vector turns.
  const float x = rotation.x, y = rotation.y, z = rotation.z, w = rotation.w;
  const float xx = x * x, yy = y * y, zz = z * z;
  const float xy = x * y, xz = x * z, yz = y * z, wx = w * x, wy = w * y, wz = w * z;
  Obb b;
  b.center = center;
  b.axis[0] = {1 - 2 * (yy + zz), 2 * (xy + wz), 2 * (xz - wy)};
  b.axis[1] = {2 * (xy - wz), 1 - 2 * (xx + zz), 2 * (yz + wx)};
  b.axis[2] = {2 * (xz + wy), 2 * (yz - wx), 1 - 2 * (xx + yy)};
  b.halfExtents = halfExtents;
  return b;
}

Bounds BoundsOf(const Shape& s) {
  if (auto* sp = std::get_if<Sphere>(&s)) {
    Vec3 r{sp->radius, sp->radius, sp->radius};
    return {sp->center - r, sp->center + r};
  }
  if (auto* c = std::get_if<Capsule>(&s)) {
    Vec3 r{c->radius, c->radius, c->radius};
    Bounds seg{{std::min(c->a.x, c->b.x), std::min(c->a.y, c->b.y), std::min(c->a.z, c->b.z)},
               {std::max(c->a.x, c->b.x), std::max(c->a.y, c->b.y), std::max(c->a.z, c->b.z)}};
    return {seg.min - r, seg.max + r};
  }
  const Obb& b = std::get<Obb>(s);
  Vec3 e;
  const Vec3& h = b.halfExtents;
  // The reach along a world axis is the sum of what each box axis adds to it, taken as absolute
  // values because some corner has the matching signs. A unit half-extent box turned 45° about y
  // reaches 0.707 + 0.707 = 1.414 along x.
  e.x = std::fabs(b.axis[0].x) * h.x + std::fabs(b.axis[1].x) * h.y + std::fabs(b.axis[2].x) * h.z;
  e.y = std::fabs(b.axis[0].y) * h.x + std::fabs(b.axis[1].y) * h.y + std::fabs(b.axis[2].y) * h.z;
  e.z = std::fabs(b.axis[0].z) * h.x + std::fabs(b.axis[1].z) * h.y + std::fabs(b.axis[2].z) * h.z;
  return {b.center - e, b.center + e};
}

Vec3 ClosestPointOnSegment(Vec3 p, Vec3 a, Vec3 b) {
  Vec3 ab = b - a;
  float len2 = Dot(ab, ab);
  // A capsule whose ends coincide lands here and acts as a sphere, without dividing by zero.
  if (len2 <= 1e-12f) return a;
  float t = std::clamp(Dot(p - a, ab) / len2, 0.0f, 1.0f);
  return a + ab * t;
}

void ClosestPointsOnSegments(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2, Vec3& c1, Vec3& c2) {
  constexpr float kEps = 1e-12f;
  Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  float a = Dot(d1, d1), e = Dot(d2, d2), f = Dot(d2, r);
  float s = 0, t = 0;
  if (a <= kEps && e <= kEps) {
    // both are points
  } else if (a <= kEps) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    float c = Dot(d1, r);
    if (e <= kEps) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      float b = Dot(d1, d2);
      // This equals a·e·sin² of the angle between the segments, so it vanishes when they are
      // parallel. The threshold below scales with a·e, which makes it depend on the angle and not
      // on the lengths.
      float denom = a * e - b * b;
      // Parallel segments: any point of the first will do as a start.
      s = denom > 1e-7f * a * e ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      // The best t for the chosen s. If it falls off the second segment, t is pinned to that end
      // and s is solved again for that one point; keeping the old s would give a pair that is not
      // the closest.
      t = (b * s + f) / e;
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  c1 = p1 + d1 * s;
  c2 = p2 + d2 * t;
}

// Clamping each local coordinate to the box leaves a point inside where it is, so the distance
// from an inside point to the result is zero up to rounding.
Vec3 ClosestPointOnObb(Vec3 p, const Obb& box) {
  Vec3 local = ToLocal(p, box);
  Vec3 q = box.center;
  for (int k = 0; k < 3; ++k) {
    float e = At(box.halfExtents, k);
    q += box.axis[k] * std::clamp(At(local, k), -e, e);
  }
  return q;
}

float SegmentObbDistanceSq(Vec3 a, Vec3 b, const Obb& box, Vec3* onSegment) {
  Vec3 la = ToLocal(a, box);
  Vec3 d = ToLocal(b, box) - la;
  const Vec3 e = box.halfExtents;
  float tHit = 0;
  // A segment that enters the box is settled here, with the first point met coming from `a` as the
  // reported one. That point is not the deepest, which is why Depenetrate handles this case
  // separately.
  if (SegmentHitsBoxLocal(la, d, e, tHit)) {
    if (onSegment) *onSegment = a + (b - a) * tHit;
    return 0;
  }
  // The distance to a convex set is convex along the segment: a golden
  // section search finds its minimum; the ends are checked exactly.
  auto f = [&](float t) { return PointBoxDistanceSqLocal(la + d * t, e); };
  // With this ratio one of the two probes can be reused after each cut: in [0, 1] they sit at
  // 0.382 and 0.618, and after cutting to [0, 0.618] the old 0.382 is just where the new upper
  // probe belongs. Each pass therefore costs one evaluation, and forty leave about 4e-9 of the
  // range.
  constexpr float kG = 0.6180340f;
  float lo = 0, hi = 1;
  float x1 = hi - kG * (hi - lo), x2 = lo + kG * (hi - lo);
  float f1 = f(x1), f2 = f(x2);
  for (int i = 0; i < 40; ++i) {
    if (f1 <= f2) {
      hi = x2;
      x2 = x1;
      f2 = f1;
      x1 = hi - kG * (hi - lo);
      f1 = f(x1);
    } else {
      lo = x1;
      x1 = x2;
      f1 = f2;
      x2 = lo + kG * (hi - lo);
      f2 = f(x2);
    }
  }
  float bestT = (lo + hi) * 0.5f;
  float best = f(bestT);
  for (float t : {0.0f, 1.0f}) {
    float v = f(t);
    if (v < best) {
      best = v;
      bestT = t;
    }
  }
  if (onSegment) *onSegment = a + (b - a) * bestT;
  return best;
}

bool Overlap(const Sphere& s, const Sphere& t) {
  Vec3 d = s.center - t.center;
  float r = s.radius + t.radius;
  return Dot(d, d) <= r * r;
}

bool Overlap(const Sphere& s, const Obb& b) {
  Vec3 d = s.center - ClosestPointOnObb(s.center, b);
  return Dot(d, d) <= s.radius * s.radius;
}

bool Overlap(const Sphere& s, const Capsule& c) {
  Vec3 d = s.center - ClosestPointOnSegment(s.center, c.a, c.b);
  float r = s.radius + c.radius;
  return Dot(d, d) <= r * r;
}

bool Overlap(const Capsule& c, const Capsule& d) {
  Vec3 p, q;
  ClosestPointsOnSegments(c.a, c.b, d.a, d.b, p, q);
  Vec3 diff = p - q;
  float r = c.radius + d.radius;
  return Dot(diff, diff) <= r * r;
}

bool Overlap(const Capsule& c, const Obb& b) {
  return SegmentObbDistanceSq(c.a, c.b, b) <= c.radius * c.radius;
}

bool Overlap(const Obb& a, const Obb& b) {
  // Separating axis test over the 15 candidate axes. The small bias on the
  // rotation terms keeps near-parallel edge pairs from reporting a false gap.
  constexpr float kBias = 1e-6f;
  // R holds b's axes as seen from a, so the tests below can work in a's frame without building any
  // axis vectors.
  float R[3][3], absR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      R[i][j] = Dot(a.axis[i], b.axis[j]);
      absR[i][j] = std::fabs(R[i][j]) + kBias;
    }
  Vec3 tw = b.center - a.center;
  float t[3] = {Dot(tw, a.axis[0]), Dot(tw, a.axis[1]), Dot(tw, a.axis[2])};
  float ea[3] = {a.halfExtents.x, a.halfExtents.y, a.halfExtents.z};
  float eb[3] = {b.halfExtents.x, b.halfExtents.y, b.halfExtents.z};

  // The face axes of a. For half extents of 1 and b turned 45° about y, b reaches 1.414 along a's
  // x, so centres 2.5 apart on x exceed 1 + 1.414 and show a gap.
  for (int i = 0; i < 3; ++i) {
    float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
    if (std::fabs(t[i]) > ea[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
    float tj = t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j];
    if (std::fabs(tj) > ra + eb[j]) return false;
  }
  for (int i = 0; i < 3; ++i) {
    int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      // The axis here is a's edge i crossed with b's edge j. It is perpendicular to both edges, so
      // each box's extent along its own edge drops out and only the other two count.
      float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
      float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
      float tl = t[i2] * R[i1][j] - t[i1] * R[i2][j];
      if (std::fabs(tl) > ra + rb) return false;
    }
  }
  return true;
}

// Each ordered pair of shape types needs its own overload, including the swapped ones in the
// header. A missing pair would still compile: both arguments would convert back to Shape and this
// function would call itself without end.
bool Overlap(const Shape& s, const Shape& t) {
  return std::visit([](const auto& x, const auto& y) { return Overlap(x, y); }, s, t);
}

bool Depenetrate(const Capsule& c, const Shape& s, Vec3& push) {
  if (auto* sp = std::get_if<Sphere>(&s)) {
    Vec3 diff = ClosestPointOnSegment(sp->center, c.a, c.b) - sp->center;
    float dist = Length(diff);
    float depth = c.radius + sp->radius - dist;
    if (depth <= kHair) return false;
    push = PushAlong(diff, dist, depth);
    return true;
  }
  if (auto* o = std::get_if<Capsule>(&s)) {
    Vec3 p, q;
    ClosestPointsOnSegments(c.a, c.b, o->a, o->b, p, q);
    Vec3 diff = p - q;
    float dist = Length(diff);
    float depth = c.radius + o->radius - dist;
    if (depth <= kHair) return false;
    push = PushAlong(diff, dist, depth);
    return true;
  }
  const Obb& box = std::get<Obb>(s);
  Vec3 p;
  float d2 = SegmentObbDistanceSq(c.a, c.b, box, &p);
  // Below a distance of 1e-5 the direction from box to segment is mostly rounding, so such cases
  // go to the face search.
  if (d2 > 1e-10f) {
    float dist = std::sqrt(d2);
    float depth = c.radius - dist;
    if (depth <= kHair) return false;
    push = (p - ClosestPointOnObb(p, box)) / dist * depth;
    return true;
  }
  // The core segment reaches into the box: leave through the face that needs
  // the least travel.
  Vec3 la = ToLocal(c.a, box), lb = ToLocal(c.b, box);
  float best = 0;
  Vec3 bestPush;
  bool found = false;
  for (int k = 0; k < 3; ++k) {
    float e = At(box.halfExtents, k);
    float lo = std::min(At(la, k), At(lb, k)) - c.radius;
    float hi = std::max(At(la, k), At(lb, k)) + c.radius;
    // `up` carries the capsule's lowest point past the +e face, `down` its highest past the -e
    // face. With e = 1, a core at 0.5 and radius 0.2, lo is 0.3 and hi 0.7, so leaving upwards
    // costs 0.7 and downwards 1.7.
    float up = e - lo, down = hi + e;
    if (!found || up < best) {
      best = up;
      bestPush = box.axis[k] * up;
      found = true;
    }
    if (down < best) {
      best = down;
      bestPush = box.axis[k] * -down;
    }
  }
  push = bestPush;
  return true;
}

}  // namespace bistro
