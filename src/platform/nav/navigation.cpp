#include "platform/nav/navigation.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <type_traits>

#include "platform/core/world.h"
#include "platform/nav/nav_crowd.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_obstacle.h"
#include "platform/nav/nav_surface.h"
#include "platform/physics/collider.h"

namespace bistro {

static_assert(std::is_same_v<dtPolyRef, unsigned int>, "polygon refs are 32-bit");

namespace {

constexpr int kMaxPath = 512;
constexpr int kQueryNodes = 4096;
// An agent this near the end of its path has arrived.
constexpr float kArrived = 0.05f;
// Near its end, an agent that has come no nearer than this in kStallTime
// seconds stands as near as it can.
constexpr float kProgress = 0.05f;
constexpr float kStallTime = 0.5f;

void ToDt(Vec3 v, float out[3]) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}
Vec3 FromDt(const float* v) { return {v[0], v[1], v[2]}; }

float FlatDistanceToSegment(Vec3 p, Vec3 a, Vec3 b) {
  const float dx = b.x - a.x, dz = b.z - a.z;
  const float len = dx * dx + dz * dz;
  float t = len > 0 ? ((p.x - a.x) * dx + (p.z - a.z) * dz) / len : 0.0f;
  t = std::clamp(t, 0.0f, 1.0f);
  return std::hypot(a.x + t * dx - p.x, a.z + t * dz - p.z);
}

std::string Point(Vec3 p) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", static_cast<double>(p.x), static_cast<double>(p.y),
                static_cast<double>(p.z));
  return buf;
}

// The avoidance sampling for each quality, coarse to fine: 6, 11, 22 and 45
// velocities tried per agent and frame. Every sample is tested against each
// neighbour and wall edge near the agent, so this is most of what a crowd
// costs; the default quality is one ring of 11.
void SetAvoidanceQualities(NavCrowd& crowd) {
  struct Quality {
    unsigned char divs, rings, depth;
  };
  static constexpr Quality kQualities[] = {{5, 1, 1}, {5, 1, 2}, {5, 2, 2}, {7, 2, 3}};
  for (int i = 0; i < 4; ++i) {
    dtObstacleAvoidanceParams p = crowd.avoidance(i);
    p.velBias = 0.5f;
    p.adaptiveDivs = kQualities[i].divs;
    p.adaptiveRings = kQualities[i].rings;
    p.adaptiveDepth = kQualities[i].depth;
    crowd.SetAvoidance(i, p);
  }
}

// The box of a collider as eight corners, bit 0 = +x, bit 1 = +y, bit 2 = +z.
void Corners(const Collider& c, float out[8][3]) {
  Shape s = c.WorldShape();
  if (const Obb* box = std::get_if<Obb>(&s)) {
    for (int i = 0; i < 8; ++i) {
      Vec3 p = box->center;
      p += box->axis[0] * (i & 1 ? box->halfExtents.x : -box->halfExtents.x);
      p += box->axis[1] * (i & 2 ? box->halfExtents.y : -box->halfExtents.y);
      p += box->axis[2] * (i & 4 ? box->halfExtents.z : -box->halfExtents.z);
      ToDt(p, out[i]);
    }
    return;
  }
  // Round shapes stand in the surface as their bounding boxes.
  Bounds b = BoundsOf(s);
  for (int i = 0; i < 8; ++i)
    ToDt({i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y, i & 4 ? b.max.z : b.min.z}, out[i]);
}

}  // namespace

Navigation::Navigation() : query_(dtAllocNavMeshQuery()), crowd_(std::make_unique<NavCrowd>()) {
  pathScratch_.resize(kMaxPath);
}

Navigation::~Navigation() {
  Clear();
  crowd_.reset();
  dtFreeNavMeshQuery(query_);
}

void Navigation::Clear() {
  for (NavMeshAgent* a : agents_) {
    a->nav_ = nullptr;
    a->crowdIndex_ = -1;
  }
  agents_.clear();
  for (NavObstacle* o : obstacles_) o->nav_ = nullptr;
  obstacles_.clear();
  surface_ = nullptr;
  DropMesh();
}

void Navigation::DropMesh() {
  // The crowd and the query point into the mesh: a fresh, empty crowd stands
  // in until the next build.
  crowd_ = std::make_unique<NavCrowd>();
  filter_ = nullptr;
  for (NavMeshAgent* a : agents_) a->crowdIndex_ = -1;
  for (NavObstacle* o : obstacles_) o->ref_ = 0;
  tiles_.reset();
}

void Navigation::SetSurface(NavSurface& s) {
  surface_ = &s;
  dirty_ = true;
}

void Navigation::ForgetSurface(NavSurface& s) {
  if (surface_ != &s) return;
  surface_ = nullptr;
  DropMesh();
  dirty_ = false;
}

bool Navigation::EnsureBuilt() {
  if (dirty_ && surface_ && !building_) Build();
  return tiles_ != nullptr;
}

bool Navigation::Build() {
  dirty_ = false;
  DropMesh();
  if (!surface_) return false;
  building_ = true;
  const NavSurface& s = *surface_;
  NavBuildSettings settings{s.agentRadius, s.agentHeight, s.agentClimb, s.maxSlope,
                            s.cellSize,   s.cellHeight,  s.maxObstacles};
  agentHeight_ = s.agentHeight;
  NavGeometry geometry;
  std::vector<Collider*> colliders;
  s.gameObject().GetComponentsInChildren<Collider>(colliders);
  float corners[8][3];
  for (const Collider* c : colliders) {
    if (c->isTrigger || c->isCharacter() || !c->isActiveAndEnabled()) continue;
    Corners(*c, corners);
    geometry.AddBox(corners, c->GetComponent<NavWalkable>() != nullptr);
  }
  tiles_ = BuildNavTiles(geometry, settings);
  bool ok = tiles_ && dtStatusSucceed(query_->init(tiles_->mesh(), kQueryNodes));
  if (ok) {
    float maxRadius = s.agentRadius;
    for (const NavMeshAgent* a : agents_) maxRadius = std::max(maxRadius, a->radius);
    ok = crowd_->Init(std::max(s.maxAgents, 1), maxRadius, tiles_->mesh(), query_, kMaxPath);
  }
  if (!ok) {
    s.gameObject().scene().world().log.Error(s.gameObject().Path() +
                                             ": NavSurface: no walkable surface could be built");
    DropMesh();
    building_ = false;
    return false;
  }
  SetAvoidanceQualities(*crowd_);
  filter_ = crowd_->filter();
  for (NavObstacle* o : obstacles_) PlaceObstacle(*o);
  tiles_->Update();
  obstaclesMoved_ = false;
  for (NavMeshAgent* a : agents_) AddToCrowd(*a);
  building_ = false;
  return true;
}

bool Navigation::NearestPoint(Vec3 p, float reach, Vec3& out) {
  if (!EnsureBuilt()) return false;
  float centre[3], extents[3] = {reach, agentHeight_ * 2 + reach, reach}, nearest[3];
  ToDt(p, centre);
  dtPolyRef ref = 0;
  dtQueryFilter filter;
  if (dtStatusFailed(query_->findNearestPoly(centre, extents, &filter, &ref, nearest)) || !ref) return false;
  out = FromDt(nearest);
  return true;
}

void Navigation::Register(NavMeshAgent& a) {
  if (std::find(agents_.begin(), agents_.end(), &a) == agents_.end()) agents_.push_back(&a);
  a.nav_ = this;
  if (tiles_) AddToCrowd(a);
}

void Navigation::Unregister(NavMeshAgent& a) {
  if (a.crowdIndex_ >= 0 && tiles_) crowd_->Remove(a.crowdIndex_);
  a.crowdIndex_ = -1;
  a.nav_ = nullptr;
  a.velocity_ = {};
  agents_.erase(std::remove(agents_.begin(), agents_.end(), &a), agents_.end());
}

void Navigation::AddObstacle(NavObstacle& o) {
  if (std::find(obstacles_.begin(), obstacles_.end(), &o) == obstacles_.end()) obstacles_.push_back(&o);
  o.nav_ = this;
  if (tiles_ && !o.ref_) PlaceObstacle(o);
}

void Navigation::PlaceObstacle(NavObstacle& o) {
  const NavObstacle::Footprint f = o.WorldFootprint();
  o.ref_ = tiles_->AddObstacle({f.center, f.halfExtents, f.yaw, f.cylinder});
  if (!o.ref_) {
    o.gameObject().scene().world().log.Error(o.gameObject().Path() +
                                             ": NavObstacle: the walkable surface holds no more obstacles");
    return;
  }
  obstaclesMoved_ = true;
}

void Navigation::RemoveObstacle(NavObstacle& o) {
  o.nav_ = nullptr;
  if (o.ref_ && tiles_) {
    tiles_->RemoveObstacle(o.ref_);
    obstaclesMoved_ = true;
  }
  o.ref_ = 0;
  obstacles_.erase(std::remove(obstacles_.begin(), obstacles_.end(), &o), obstacles_.end());
}

void Navigation::ApplyParameters(NavMeshAgent& a, bool arriving) {
  dtCrowdAgentParams p{};
  p.radius = std::max(a.radius, 0.01f);
  p.height = std::max(a.height, 0.01f);
  p.maxAcceleration = std::max(a.acceleration, 0.0f);
  p.maxSpeed = std::max(a.speed, 0.0f);
  // Steering looks at the six nearest agents and the walls within this
  // range; at walking speed two metres is more than half a second ahead, and
  // every metre more costs the neighbour search and the avoidance sampling.
  p.collisionQueryRange = p.radius * 4.0f;
  p.pathOptimizationRange = p.radius * 30.0f;
  p.separationWeight = 2.0f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
  const int quality = static_cast<int>(a.obstacleAvoidance);
  // On the last stretch the agent walks straight in: sampled avoidance would
  // keep it off a destination against an edge, or coarse samples would leave
  // it creeping; bumping into a neighbour is still resolved.
  if (quality > 0 && !arriving) {
    p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    p.obstacleAvoidanceType = static_cast<unsigned char>(std::min(quality, 4) - 1);
  }
  a.appliedSpeed_ = a.speed;
  a.appliedAcceleration_ = a.acceleration;
  a.appliedRadius_ = a.radius;
  a.appliedHeight_ = a.height;
  a.appliedAvoidance_ = quality;
  a.appliedArriving_ = arriving;
  if (a.crowdIndex_ >= 0) crowd_->SetParameters(a.crowdIndex_, p);
  else {
    float pos[3];
    Vec3 at = a.gameObject().position();
    Vec3 snapped;
    if (NearestPoint(at, std::max(2.0f, p.radius * 4), snapped)) at = snapped;
    ToDt(at, pos);
    a.crowdIndex_ = crowd_->Add(pos, p);
  }
}

void Navigation::AddToCrowd(NavMeshAgent& a) {
  a.crowdIndex_ = -1;
  ApplyParameters(a, false);
  if (a.crowdIndex_ < 0) {
    a.gameObject().scene().world().log.Error(a.gameObject().Path() +
                                             ": NavMeshAgent: no room on the walkable surface for another agent");
    return;
  }
  ReadBack(a, 0);
  if (a.hasPath_) RequestMove(a, a.destination_);
}

bool Navigation::RequestMove(NavMeshAgent& a, Vec3 target) {
  a.moveQueued_ = false;
  if (obstaclesMoved_) {
    // The surface changes before the agents next move: plan on it as it will
    // be, not as it was.
    a.moveQueued_ = true;
    a.destination_ = target;
    a.hasPath_ = true;
    return true;
  }
  Log& log = a.gameObject().scene().world().log;
  const NavCrowd::Agent* ag = crowd_->Get(a.crowdIndex_);
  float centre[3], extents[3] = {a.radius * 4 + 2, agentHeight_ * 2 + 2, a.radius * 4 + 2}, nearest[3];
  ToDt(target, centre);
  dtPolyRef targetRef = 0;
  query_->findNearestPoly(centre, extents, filter_, &targetRef, nearest);
  if (!targetRef || !ag || !ag->onMesh) {
    log.Error(a.gameObject().Path() + ": NavMeshAgent: no walkable surface near the destination " + Point(target));
    ResetPath(a);
    return false;
  }
  // Plan once here to learn whether the destination can be reached at all:
  // the crowd would otherwise walk its partial path without a word.
  int count = 0;
  query_->findPath(ag->corridor.getFirstPoly(), targetRef, ag->npos, nearest, filter_, pathScratch_.data(), &count,
                   kMaxPath);
  bool cut = false;
  if (count > 0 && pathScratch_[static_cast<size_t>(count - 1)] != targetRef) {
    const dtPolyRef last = pathScratch_[static_cast<size_t>(count - 1)];
    float closest[3];
    query_->closestPointOnPoly(last, nearest, closest, nullptr);
    // A path as long as the planner goes is only planned that far, not cut.
    cut = count >= kMaxPath;
    if (!cut) log.Info(a.gameObject().Path() + ": NavMeshAgent: " + Point(FromDt(nearest)) +
             " cannot be reached; going to the nearest point " + Point(FromDt(closest)));
    if (!cut) targetRef = last;
    dtVcopy(nearest, closest);
  }
  a.destination_ = FromDt(nearest);
  a.partialSaid_ = false;
  a.nearestLeft_ = std::numeric_limits<float>::infinity();
  a.noProgress_ = 0;
  crowd_->SetPath(a.crowdIndex_, targetRef, nearest, pathScratch_.data(), count, cut);
  a.hasPath_ = true;
  a.remainingDistance_ = Distance(FromDt(ag->npos), a.destination_);
  return a.hasPath_;
}

bool Navigation::Warp(NavMeshAgent& a, Vec3 p) {
  const NavCrowd::Agent* ag = crowd_->Get(a.crowdIndex_);
  float centre[3], extents[3] = {a.radius * 4 + 2, agentHeight_ * 2 + 2, a.radius * 4 + 2}, nearest[3];
  ToDt(p, centre);
  dtPolyRef ref = 0;
  query_->findNearestPoly(centre, extents, filter_, &ref, nearest);
  if (!ref || !ag) return false;
  a.moveQueued_ = false;
  // In place, so the agent keeps its slot and the crowd's order stays as it was.
  crowd_->Place(a.crowdIndex_, ref, nearest);
  a.hasPath_ = false;
  a.remainingDistance_ = 0;
  a.destination_ = FromDt(nearest);
  ReadBack(a, 0);
  return true;
}

void Navigation::ResetPath(NavMeshAgent& a) {
  a.moveQueued_ = false;
  if (a.crowdIndex_ >= 0) crowd_->ResetTarget(a.crowdIndex_);
  a.hasPath_ = false;
  a.remainingDistance_ = 0;
}

void Navigation::ReadBack(NavMeshAgent& a, float dt) {
  const NavCrowd::Agent* ag = crowd_->Get(a.crowdIndex_);
  if (!ag) return;
  GameObject& o = a.gameObject();
  const Vec3 pos = FromDt(ag->npos);
  const Vec3 before = o.position();
  o.SetPosition(pos);
  a.velocity_ = FromDt(ag->vel);
  const Vec3 flat{a.velocity_.x, 0, a.velocity_.z};
  if (Length(flat) > 0.1f) o.SetRotation(Quat::LookRotation(flat));
  if (!a.hasPath_) return;
  if (ag->target == NavCrowd::Target::Failed || !ag->onMesh) {
    // A path that cannot be planned is given up, never waited on.
    Stop(a);
    return;
  }
  if (ag->target != NavCrowd::Target::Valid) {
    // Asked for, and planned once the surface stands.
    a.remainingDistance_ = Distance(pos, a.destination_);
    return;
  }
  if (ag->partial && !a.partialSaid_) {
    // Planned again (an obstacle came between) and the way is cut: said
    // once, and the agent goes as near as it can.
    a.partialSaid_ = true;
    const Vec3 nearest = FromDt(ag->corridor.getTarget());
    a.gameObject().scene().world().log.Info(a.gameObject().Path() + ": NavMeshAgent: " + Point(a.destination_) +
                                            " cannot be reached; going to the nearest point " + Point(nearest));
    a.destination_ = nearest;
  }
  // Along the corners the crowd steers by; past the last known corner the
  // rest is counted as the straight line to the destination.
  float left = 0;
  Vec3 from = pos;
  bool reachesEnd = false;
  for (int i = 0; i < ag->ncorners; ++i) {
    const Vec3 c = FromDt(&ag->cornerVerts[i * 3]);
    left += Distance(from, c);
    from = c;
    reachesEnd = (ag->cornerFlags[i] & DT_STRAIGHTPATH_END) != 0;
  }
  if (!reachesEnd) left += Distance(from, a.destination_);
  a.remainingDistance_ = left;
  // Steering slows the agent as it nears the end, and a destination against
  // the surface's edge or an obstacle can hold it just short, nearly still or
  // sliding along the edge: near the end and getting no nearer for a while,
  // it has arrived as well, rather than creeping on for ever.
  if (left < a.nearestLeft_ - kProgress) {
    a.nearestLeft_ = left;
    a.noProgress_ = 0;
  } else {
    a.noProgress_ += dt;
  }
  const bool stalled = (left <= a.radius && Length(a.velocity_) < 0.1f * a.speed) ||
                       (left <= 2 * a.radius && a.noProgress_ >= kStallTime);
  // A quick agent covers more in a frame than the arrival distance: it has
  // arrived if it went by its end on the way.
  const bool passed = reachesEnd && FlatDistanceToSegment(a.destination_, before, pos) <= kArrived;
  if (reachesEnd && (left <= std::max(a.stoppingDistance, kArrived) || passed || stalled || Queued(a))) Stop(a);
}

bool Navigation::Queued(const NavMeshAgent& a) const {
  // Held off its end by others already standing at it (steering keeps it a
  // little apart from them), an agent that comes no nearer stands where it
  // is, as in a queue, rather than pushing round them for ever.
  if (a.noProgress_ < kStallTime) return false;
  const NavCrowd::Agent& ag = *crowd_->Get(a.crowdIndex_);
  const float dAgent = Distance(FromDt(ag.npos), a.destination_);
  for (int j = 0; j < ag.nneis; ++j) {
    const NavCrowd::Agent* n = crowd_->Get(ag.neis[j].idx);
    if (n && n->parked && Distance(FromDt(n->npos), a.destination_) < dAgent) return true;
  }
  return false;
}

void Navigation::Stop(NavMeshAgent& a) {
  // It stands where it reached its end: carried on by its speed it would
  // slide past, and a walk that ended would look unfinished again.
  crowd_->ResetTarget(a.crowdIndex_);
  if (NavCrowd::Agent* ag = crowd_->GetEditable(a.crowdIndex_)) {
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
  }
  a.velocity_ = {};
  a.hasPath_ = false;
  a.remainingDistance_ = 0;
}

void Navigation::Update(float dt) {
  if (!EnsureBuilt()) return;
  // Obstacles switched since the last frame stand (or are gone) before anyone
  // moves; paths through a rebuilt tile are planned again by the crowd.
  if (obstaclesMoved_) {
    if (tiles_->Update()) crowd_->TilesRebuilt();
    obstaclesMoved_ = false;
    for (NavMeshAgent* a : agents_)
      if (a->moveQueued_ && a->crowdIndex_ >= 0) RequestMove(*a, a->destination_);
  }
  if (agents_.empty()) return;
  for (NavMeshAgent* a : agents_) {
    if (a->crowdIndex_ < 0) continue;
    const bool arriving = a->hasPath_ && a->remainingDistance_ <= 2 * a->radius;
    if (a->speed != a->appliedSpeed_ || a->acceleration != a->appliedAcceleration_ ||
        a->radius != a->appliedRadius_ || a->height != a->appliedHeight_ ||
        static_cast<int>(a->obstacleAvoidance) != a->appliedAvoidance_ || a->appliedArriving_ != arriving)
      ApplyParameters(*a, arriving);
  }
  crowd_->Update(dt);
  for (NavMeshAgent* a : agents_)
    if (a->crowdIndex_ >= 0) ReadBack(*a, dt);
}

}  // namespace bistro
