/*
 * Walks agents over the navigation mesh and keeps them from running into each other. Init comes
 * first; Add or Place puts an agent on the mesh, SetPath gives it a corridor of polygons, and
 * Update moves everyone by one frame. Update works in passes over all the agents: choose who is
 * parked, fill the grid, find neighbours and steer, avoid, move, push apart, and fit the result
 * back onto the mesh. The query, the path scratch, the grid and the avoidance sampler are shared,
 * so agents are handled one after another. After tiles change, TilesRebuilt must run before the
 * next Update.
 */
#include "platform/nav/nav_crowd.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourObstacleAvoidance.h>
#include <recastnavigation/DetourProximityGrid.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace bistro {

namespace {

// Steering corners are looked up again every this many frames, and every
// frame near the first of them, where the way round it turns.
constexpr unsigned kCornersEvery = 4;
// The line-of-sight shortcut (a ray cast) is looked for every this many frames.
constexpr unsigned kShortcutEvery = 8;
// UpdateCorners tries the shortcut only in a frame in which it looks the corners up, so a period
// that is not a multiple would skip some of its turns.
static_assert(kShortcutEvery % kCornersEvery == 0, "a shortcut is looked for when the corners are");
constexpr float kNearCorner = 1.0f;
// An agent's corridor is shortened round corners it has cut at most this
// often, one agent a frame.
constexpr float kTopologyEvery = 0.5f;
constexpr int kMaxQueried = 32;
constexpr int kMaxWallSegments = 8;  // as many as a local boundary keeps
constexpr int kCollisionIterations = 4;
constexpr float kCollisionResolve = 0.7f;

void Zero(float v[3]) { dtVset(v, 0, 0, 0); }

// Towards the first corner, turned early towards the second.
void SmoothSteerDirection(const NavCrowd::Agent& ag, float dir[3]) {
  // With a single corner both pointers meet, and the sum below is just half the way to it, which
  // normalises to the straight direction.
  const float* p0 = &ag.cornerVerts[0];
  const float* p1 = &ag.cornerVerts[std::min(1, ag.ncorners - 1) * 3];
  float dir0[3], dir1[3];
  dtVsub(dir0, p0, ag.npos);
  dtVsub(dir1, p1, ag.npos);
  dir0[1] = 0;
  dir1[1] = 0;
  const float len0 = dtVlen(dir0);
  const float len1 = dtVlen(dir1);
  if (len1 > 0.001f) dtVscale(dir1, dir1, 1.0f / len1);
  // Seen from the agent, let the first corner be at x 4, z 0 and the second at x 4, z 3. Then
  // `len0` is 4, `dir1` is (0.8, 0.6) and the result is (2.4, -1.2): the agent swings out a
  // little, away from the second corner's side, before it turns.
  dir[0] = dir0[0] - dir1[0] * len0 * 0.5f;
  dir[1] = 0;
  dir[2] = dir0[2] - dir1[2] * len0 * 0.5f;
  dtVnormalize(dir);
}

void StraightSteerDirection(const NavCrowd::Agent& ag, float dir[3]) {
  dtVsub(dir, &ag.cornerVerts[0], ag.npos);
  dir[1] = 0;
  dtVnormalize(dir);
}

// Within `range` of the end of its path, how far the agent still has to go.
float DistanceToGoal(const NavCrowd::Agent& ag, float range) {
  if (!ag.ncorners) return range;
  const int last = ag.ncorners - 1;
  // Only the corner flagged as the end is the goal. When it isn't among the corners looked up, the
  // goal counts as out of range and the agent keeps its full speed.
  if (ag.cornerFlags[last] & DT_STRAIGHTPATH_END) return std::min(dtVdist2D(ag.npos, &ag.cornerVerts[last * 3]), range);
  return range;
}

}  // namespace

NavCrowd::NavCrowd() {
  // Detour's own defaults; each quality then sets how finely it samples.
  for (dtObstacleAvoidanceParams& p : avoidance_) {
    p.velBias = 0.4f;
    p.weightDesVel = 2.0f;
    p.weightCurVel = 0.75f;
    p.weightSide = 0.75f;
    p.weightToi = 2.5f;
    p.horizTime = 2.5f;
    p.gridSize = 33;
    p.adaptiveDivs = 7;
    p.adaptiveRings = 2;
    p.adaptiveDepth = 5;
  }
}

NavCrowd::~NavCrowd() {
  dtFreeProximityGrid(grid_);
  dtFreeObstacleAvoidanceQuery(obstacles_);
}

bool NavCrowd::Init(int maxAgents, float maxAgentRadius, const dtNavMesh* mesh, dtNavMeshQuery* query, int maxPath) {
  // The grid stores agent numbers as unsigned short, hence the upper limit.
  if (!mesh || !query || maxAgents < 1 || maxAgents > 0xffff) return false;
  maxAgents_ = maxAgents;
  maxPath_ = maxPath;
  // Borrowed: the destructor doesn't free it, so the query and its mesh have to outlive the crowd.
  query_ = query;
  // Half the size of the box searched for a polygon near a point: a radius of 0.5 gives 1.0
  // sideways and 0.75 up and down.
  dtVset(placement_, maxAgentRadius * 2, maxAgentRadius * 1.5f, maxAgentRadius * 2);
  agents_ = std::make_unique<Agent[]>(static_cast<size_t>(maxAgents));
  pathScratch_ = std::make_unique<dtPolyRef[]>(static_cast<size_t>(maxPath));
  for (int i = 0; i < maxAgents; ++i)
    if (!At(i).corridor.init(maxPath)) return false;
  grid_ = dtAllocProximityGrid();
  obstacles_ = dtAllocObstacleAvoidanceQuery();
  // An agent's square is two radii wide and a cell three, so it touches at most two cells each
  // way, four in all. The floor of 0.01 keeps the cell size above zero.
  return grid_ && obstacles_ && grid_->init(maxAgents * 4, std::max(maxAgentRadius, 0.01f) * 3) &&
         obstacles_->init(kMaxNeighbours, kMaxWallSegments);
}

// Returns the agent's index, or -1 when every slot is taken. Slots of removed agents are used
// again, so an index means nothing after Remove.
int NavCrowd::Add(const float pos[3], const dtCrowdAgentParams& p) {
  int idx = -1;
  for (int i = 0; i < maxAgents_ && idx < 0; ++i)
    if (!At(i).active) idx = i;
  if (idx < 0) return -1;
  Agent& ag = At(idx);
  float nearest[3];
  dtPolyRef ref = 0;
  dtVcopy(nearest, pos);
  query_->findNearestPoly(pos, placement_, &filter_, &ref, nearest);
  if (!ref) dtVcopy(nearest, pos);
  ag.params = p;
  ag.active = true;
  Place(idx, ref, nearest);
  // Has to follow Place, which sets the flag to true. An agent with no polygon near keeps its slot
  // and position, but Update and TilesRebuilt pass it over.
  ag.onMesh = ref != 0;
  return idx;
}

void NavCrowd::Remove(int idx) {
  if (Valid(idx)) At(idx).active = false;
}

// Starts the agent afresh at a point the caller has already found on polygon `ref`. The reset
// boundary lies infinitely far away as far as Update can tell, so the walls are looked up again in
// the next frame.
void NavCrowd::Place(int idx, dtPolyRef ref, const float pos[3]) {
  Agent& ag = At(idx);
  ag.corridor.reset(ref, pos);
  ag.boundary.reset();
  dtVcopy(ag.npos, pos);
  Zero(ag.vel);
  Zero(ag.dvel);
  Zero(ag.nvel);
  Zero(ag.disp);
  ag.desiredSpeed = 0;
  ag.onMesh = true;
  ag.parked = false;
  ag.nneis = 0;
  ag.ncorners = 0;
  ag.cornersStale = true;
  ag.target = Target::None;
  ag.targetRef = 0;
  ag.partial = false;
  ag.topologyOptTime = 0;
}

// The position and ref are those of the target. The path has to begin on the polygon the agent
// stands on, because the corridor takes the list over but keeps its own current position. An empty
// path marks the target as failed.
void NavCrowd::SetPath(int idx, dtPolyRef ref, const float pos[3], const dtPolyRef* path, int npath, bool partial) {
  Agent& ag = At(idx);
  ag.targetRef = ref;
  dtVcopy(ag.targetPos, pos);
  ag.parked = false;
  ag.cornersStale = true;
  ag.topologyOptTime = 0;
  if (npath <= 0) {
    ag.target = Target::Failed;
    return;
  }
  ag.corridor.setCorridor(pos, path, std::min(npath, maxPath_));
  ag.target = Target::Valid;
  ag.partial = partial;
}

void NavCrowd::ResetTarget(int idx) {
  Agent& ag = At(idx);
  ag.target = Target::None;
  ag.targetRef = 0;
  ag.partial = false;
  // The agent isn't stopped dead: Update brakes it within its acceleration, and once its velocity
  // is exactly zero it can be parked.
  Zero(ag.dvel);
}

// Searches again from the agent's current polygon to the stored target. The target itself stays as
// it was, even when only part of the way is found, so a later try can still reach it.
void NavCrowd::Replan(Agent& ag) {
  int n = 0;
  query_->findPath(ag.corridor.getFirstPoly(), ag.targetRef, ag.npos, ag.targetPos, &filter_, pathScratch_.get(), &n,
                   maxPath_);
  ag.cornersStale = true;
  if (n <= 0) {
    ag.target = Target::Failed;
    return;
  }
  float end[3];
  dtVcopy(end, ag.targetPos);
  ag.partial = Scratch(n - 1) != ag.targetRef;
  // Cut short: the corridor ends as near the target as its last polygon gets.
  if (ag.partial) query_->closestPointOnPoly(Scratch(n - 1), ag.targetPos, end, nullptr);
  ag.corridor.setCorridor(end, pathScratch_.get(), n);
  ag.target = Target::Valid;
}

void NavCrowd::Revalidate(Agent& ag) {
  // Tiles rebuilt: their polygons have new references, so an agent on one is
  // put back on the surface and a corridor through one is planned again; so
  // is one cut short, in case the way is open now.
  ag.boundary.reset();
  ag.cornersStale = true;
  ag.parked = false;
  bool replan = false;
  if (!query_->isValidPolyRef(ag.corridor.getFirstPoly(), &filter_)) {
    float nearest[3];
    dtPolyRef ref = 0;
    dtVcopy(nearest, ag.npos);
    query_->findNearestPoly(ag.npos, placement_, &filter_, &ref, nearest);
    if (!ref) {
      // The ground is gone and nothing is near. The agent stays where it is, with an empty
      // corridor, and is left out of the later passes.
      ag.corridor.reset(0, ag.npos);
      ag.partial = false;
      ag.onMesh = false;
      return;
    }
    // This swaps in the new first polygon and leaves a gap behind it, so the corridor can't be
    // followed until Replan has filled it.
    ag.corridor.fixPathStart(ref, nearest);
    dtVcopy(ag.npos, nearest);
    replan = true;
  }
  if (ag.target != Target::Valid) return;
  if (!query_->isValidPolyRef(ag.targetRef, &filter_)) {
    float nearest[3];
    dtPolyRef ref = 0;
    dtVcopy(nearest, ag.targetPos);
    query_->findNearestPoly(ag.targetPos, placement_, &filter_, &ref, nearest);
    if (!ref) {
      ag.target = Target::Failed;
      return;
    }
    // The target's polygon was replaced, so the target moves to the nearest point on the surface,
    // and later plans aim there.
    ag.targetRef = ref;
    dtVcopy(ag.targetPos, nearest);
    replan = true;
  }
  if (replan || ag.partial || !ag.corridor.isValid(ag.corridor.getPathCount(), query_, &filter_)) Replan(ag);
}

void NavCrowd::FindNeighbours(int self) {
  Agent& ag = At(self);
  const float range = ag.params.collisionQueryRange;
  unsigned short ids[kMaxQueried];
  const int n = grid_->queryItems(ag.npos[0] - range, ag.npos[2] - range, ag.npos[0] + range, ag.npos[2] + range, ids,
                                  kMaxQueried);
  ag.nneis = 0;
  for (int k = 0; k < n; ++k) {
    const int idx = ids[k];
    if (idx == self) continue;
    const Agent& nei = At(idx);
    float diff[3];
    dtVsub(diff, ag.npos, nei.npos);
    // Half of both heights together: two agents 2.0 tall and at least 2.0 apart vertically are on
    // different floors and ignore each other.
    if (std::fabs(diff[1]) >= (ag.params.height + nei.params.height) / 2.0f) continue;
    diff[1] = 0;
    const float distSqr = dtVlenSqr(diff);
    // The grid answers by cells, so it also returns agents outside the circle.
    if (distSqr > dtSqr(range)) continue;
    // Kept nearest first, at most kMaxNeighbours.
    int at = ag.nneis;
    while (at > 0 && distSqr < ag.neis[at - 1].distSqr) --at;
    if (at >= kMaxNeighbours) continue;
    // Makes room at `at`. When the list is full one entry fewer is moved, so the farthest
    // neighbour drops off the end instead of being written past the array.
    const int moved = std::min(ag.nneis - at, kMaxNeighbours - at - 1);
    if (moved > 0) std::memmove(&ag.neis[at + 1], &ag.neis[at], sizeof(Neighbour) * static_cast<size_t>(moved));
    ag.neis[at] = {idx, distSqr};
    ag.nneis = std::min(ag.nneis + 1, kMaxNeighbours);
  }
}

void NavCrowd::UpdateCorners(Agent& ag, bool due) {
  bool look = due || ag.cornersStale || ag.ncorners == 0;
  if (!look) look = dtVdist2DSqr(ag.npos, &ag.cornerVerts[0]) < dtSqr(kNearCorner);
  if (!look) return;
  // Also drops corners already reached, so the first one left is the next to walk to.
  ag.ncorners = ag.corridor.findCorners(ag.cornerVerts, ag.cornerFlags, ag.cornerPolys, kMaxCorners, query_, &filter_);
  ag.cornersStale = false;
  if (ag.optimizeVisibility && ag.ncorners > 0 && (ag.params.updateFlags & DT_CROWD_OPTIMIZE_VIS)) {
    const float* next = &ag.cornerVerts[std::min(1, ag.ncorners - 1) * 3];
    // May shorten the corridor towards the second corner. The corners just found stay in use until
    // the next look.
    ag.corridor.optimizePathVisibility(next, ag.params.pathOptimizationRange, query_, &filter_);
  }
}

void NavCrowd::Steer(Agent& ag) {
  float dvel[3] = {0, 0, 0};
  if (ag.ncorners > 0) {
    if (ag.params.updateFlags & DT_CROWD_ANTICIPATE_TURNS) SmoothSteerDirection(ag, dvel);
    else StraightSteerDirection(ag, dvel);
  }
  // Slowing down over the last two radii.
  const float slowDown = ag.params.radius * 2;
  // Runs from 0 to 1: with a radius of 0.5 the last 1.0 counts, and 0.25 before the goal the agent
  // wants a quarter of its speed. The radius has to be above zero.
  const float speedScale = DistanceToGoal(ag, slowDown) / slowDown;
  ag.desiredSpeed = ag.params.maxSpeed;
  dtVscale(dvel, dvel, ag.desiredSpeed * speedScale);
  if (ag.params.updateFlags & DT_CROWD_SEPARATION) {
    const float separationDist = ag.params.collisionQueryRange;
    const float inv = 1.0f / separationDist;
    float w = 0;
    float disp[3] = {0, 0, 0};
    for (int j = 0; j < ag.nneis; ++j) {
      const Agent& nei = At(ag.neis[j].idx);
      float diff[3];
      dtVsub(diff, ag.npos, nei.npos);
      diff[1] = 0;
      const float distSqr = dtVlenSqr(diff);
      // Agents on the same spot give no direction to push in; ResolveCollisions parts them.
      if (distSqr < 0.00001f || distSqr > dtSqr(separationDist)) continue;
      const float dist = std::sqrt(distSqr);
      // The push fades with the square of the distance: at half the range 1 - 0.25 leaves three
      // quarters of the weight, at the full range nothing. Dividing by `dist` below turns `diff`
      // into a pure direction.
      const float weight = ag.params.separationWeight * (1.0f - dtSqr(dist * inv));
      dtVmad(disp, disp, diff, weight / dist);
      w += 1.0f;
    }
    if (w > 0.0001f) {
      // The average of the pushes, so a crowd on one side doesn't push harder than a single agent
      // could.
      dtVmad(dvel, dvel, disp, 1.0f / w);
      const float speedSqr = dtVlenSqr(dvel);
      const float desiredSqr = dtSqr(ag.desiredSpeed);
      if (speedSqr > desiredSqr) dtVscale(dvel, dvel, desiredSqr / speedSqr);
    }
  }
  dtVcopy(ag.dvel, dvel);
}

void NavCrowd::Avoid(Agent& ag) {
  // With nobody near, the way along the corridor is already clear of walls.
  if (!(ag.params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE) || ag.nneis == 0) {
    dtVcopy(ag.nvel, ag.dvel);
    return;
  }
  obstacles_->reset();
  for (int j = 0; j < ag.nneis; ++j) {
    const Agent& nei = At(ag.neis[j].idx);
    obstacles_->addCircle(nei.npos, nei.params.radius, nei.vel, nei.dvel);
  }
  for (int j = 0; j < ag.boundary.getSegmentCount(); ++j) {
    const float* s = ag.boundary.getSegment(j);
    // Walls seen from behind are left out, as they would hold back an agent that is not on their
    // side.
    if (dtTriArea2D(ag.npos, s, s + 3) < 0.0f) continue;
    obstacles_->addSegment(s, s + 3);
  }
  // The setting comes with the agent's parameters, so a value past the last quality is brought
  // down to it instead of reading beyond the array.
  const int quality = std::clamp(static_cast<int>(ag.params.obstacleAvoidanceType), 0, kQualities - 1);
  obstacles_->sampleVelocityAdaptive(ag.npos, ag.params.radius, ag.desiredSpeed, ag.vel, ag.dvel, ag.nvel,
                                     &avoidance_[quality], nullptr);
}

void NavCrowd::ResolveCollisions() {
  // Overlapping agents are pushed apart, each by half; one standing still is
  // pushed by whoever walks into it.
  for (int iter = 0; iter < kCollisionIterations; ++iter) {
    // Cleared for everyone beforehand, because the next loop also writes into the neighbours'
    // entries.
    for (int i = 0; i < maxAgents_; ++i) Zero(At(i).disp);
    for (int i = 0; i < maxAgents_; ++i) {
      Agent& ag = At(i);
      // A parked agent has no fresh neighbour list, so it takes no turn of its own; its push comes
      // from the walkers below.
      if (!ag.active || !ag.onMesh || ag.parked) continue;
      float disp[3] = {0, 0, 0};
      float w = 0;
      for (int j = 0; j < ag.nneis; ++j) {
        Agent& nei = At(ag.neis[j].idx);
        float diff[3];
        dtVsub(diff, ag.npos, nei.npos);
        diff[1] = 0;
        float dist = dtVlenSqr(diff);
        const float reach = ag.params.radius + nei.params.radius;
        if (dist > dtSqr(reach)) continue;
        dist = std::sqrt(dist);
        float pen = reach - dist;
        if (dist < 0.0001f) {
          // On top of each other: apart sideways, in opposite directions.
          if (i > ag.neis[j].idx) dtVset(diff, -ag.dvel[2], 0, ag.dvel[0]);
          else dtVset(diff, ag.dvel[2], 0, -ag.dvel[0]);
          pen = 0.01f;
        } else {
          // Two radii of 0.5 at a distance of 0.8 overlap by 0.2. The factor is 0.1 / 0.8 * 0.7 =
          // 0.0875, and times `diff` that moves each agent by 0.07. An overlap of 0.06 is left for
          // the next round.
          pen = (1.0f / dist) * (pen * 0.5f) * kCollisionResolve;
        }
        dtVmad(disp, disp, diff, pen);
        w += 1.0f;
        if (nei.parked) {
          dtVmad(nei.disp, nei.disp, diff, -pen);
          // Tells the last pass of Update to fit this agent to the mesh although it is parked.
          nei.pushed = true;
        }
      }
      if (w > 0.0001f) dtVscale(disp, disp, 1.0f / w);
      dtVadd(ag.disp, ag.disp, disp);
    }
    // Applied only after all pushes are worked out, so the result doesn't depend on who came first
    // in the array.
    for (int i = 0; i < maxAgents_; ++i) {
      Agent& ag = At(i);
      if (ag.active && ag.onMesh) dtVadd(ag.npos, ag.npos, ag.disp);
    }
  }
}

void NavCrowd::TilesRebuilt() {
  for (int i = 0; i < maxAgents_; ++i)
    if (At(i).active && At(i).onMesh) Revalidate(At(i));
}

void NavCrowd::Update(float dt) {
  ++step_;
  Agent* best = nullptr;
  for (int i = 0; i < maxAgents_; ++i) {
    Agent& ag = At(i);
    if (!ag.active) continue;
    ag.pushed = false;
    // Parked agents skip the costly passes but stay in the grid, so that walkers still find them.
    ag.parked = ag.onMesh && ag.target == Target::None && dtVlenSqr(ag.vel) == 0.0f;
    if (ag.parked || !ag.onMesh || ag.target != Target::Valid) continue;
    if (!(ag.params.updateFlags & DT_CROWD_OPTIMIZE_TOPO)) continue;
    ag.topologyOptTime += dt;
    // Of those due, the one that has waited longest gets the frame's single search, so nobody is
    // passed over for good.
    if (ag.topologyOptTime >= kTopologyEvery && (!best || ag.topologyOptTime > best->topologyOptTime)) best = &ag;
  }
  if (best) {
    best->corridor.optimizePathTopology(query_, &filter_);
    best->topologyOptTime = 0;
    best->cornersStale = true;
  }

  grid_->clear();
  for (int i = 0; i < maxAgents_; ++i) {
    const Agent& ag = At(i);
    if (!ag.active || !ag.onMesh) continue;
    const float r = ag.params.radius;
    grid_->addItem(static_cast<unsigned short>(i), ag.npos[0] - r, ag.npos[2] - r, ag.npos[0] + r, ag.npos[2] + r);
  }

  for (int i = 0; i < maxAgents_; ++i) {
    Agent& ag = At(i);
    if (!ag.active || !ag.onMesh || ag.parked) continue;
    const float range = ag.params.collisionQueryRange;
    // Walls are fetched again only after the agent has moved a quarter of its range: 1.5 for a
    // range of 6.
    if (dtVdist2DSqr(ag.npos, ag.boundary.getCenter()) > dtSqr(range * 0.25f))
      ag.boundary.update(ag.corridor.getFirstPoly(), ag.npos, range, query_, &filter_);
    FindNeighbours(i);
    if (ag.target == Target::Valid) {
      // Adding the index spreads the work: of 40 agents in the first 40 slots, 10 are due for
      // corners in any frame and 5 for the shortcut.
      const unsigned turn = step_ + static_cast<unsigned>(i);
      ag.optimizeVisibility = turn % kShortcutEvery == 0;
      UpdateCorners(ag, turn % kCornersEvery == 0);
      Steer(ag);
    }
  }

  // A pass of its own, since Avoid reads the neighbours' desired velocities and positions:
  // everyone has to have steered, and nobody may have moved yet.
  for (int i = 0; i < maxAgents_; ++i) {
    Agent& ag = At(i);
    if (!ag.active || !ag.onMesh || ag.parked) continue;
    Avoid(ag);
  }

  for (int i = 0; i < maxAgents_; ++i) {
    Agent& ag = At(i);
    if (!ag.active || !ag.onMesh || ag.parked) continue;
    // The change of velocity is bounded by the acceleration.
    const float maxDelta = ag.params.maxAcceleration * dt;
    float dv[3];
    dtVsub(dv, ag.nvel, ag.vel);
    const float ds = dtVlen(dv);
    // With an acceleration of 8 and a frame of 0.05, the velocity changes by at most 0.4.
    if (ds > maxDelta) dtVscale(dv, dv, maxDelta / ds);
    dtVadd(ag.vel, ag.vel, dv);
    if (dtVlen(ag.vel) > 0.0001f) dtVmad(ag.npos, ag.npos, ag.vel, dt);
    else Zero(ag.vel);
  }

  // Before the corridors are moved, so that a push towards a wall is still corrected by the mesh.
  ResolveCollisions();

  for (int i = 0; i < maxAgents_; ++i) {
    Agent& ag = At(i);
    if (!ag.active || !ag.onMesh || (ag.parked && !ag.pushed)) continue;
    // Slides the corridor's start along the surface towards the new position and stops at its
    // edges; the point it reaches becomes the agent's position.
    ag.corridor.movePosition(ag.npos, query_, &filter_);
    dtVcopy(ag.npos, ag.corridor.getPos());
    if (ag.target != Target::Valid) {
      // No path to keep: the corridor is the polygon it stands on.
      ag.corridor.reset(ag.corridor.getFirstPoly(), ag.npos);
      ag.partial = false;
    }
  }
}

}  // namespace bistro
