#pragma once
// The agents walking the surface together: each follows a corridor of
// polygons to its target, steers round the others and the walls near it, and
// is kept on the surface. Built from Detour's corridor, local boundary,
// proximity grid and velocity sampling, stepped in our own order so that the
// work a frame needs is all it does: an agent standing still is only seen by
// the others, steering corners are looked up again only where they can have
// changed, velocities are sampled only with someone to avoid, and corridors
// are checked only when tiles were rebuilt.
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourLocalBoundary.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/DetourPathCorridor.h>

#include <memory>

class dtNavMesh;
class dtProximityGrid;
class dtObstacleAvoidanceQuery;

namespace bistro {

class NavCrowd {
 public:
  static constexpr int kMaxNeighbours = DT_CROWDAGENT_MAX_NEIGHBOURS;
  static constexpr int kMaxCorners = DT_CROWDAGENT_MAX_CORNERS;
  static constexpr int kQualities = 4;

  enum class Target : unsigned char { None, Valid, Failed };

  struct Neighbour {
    int idx;
    float distSqr;
  };

  struct Agent {
    bool active = false;
    bool onMesh = false;  // placed on a polygon; off it the agent is left alone
    bool parked = false;  // standing still: seen by the others, nothing more
    bool pushed = false;  // parked, and moved this step by someone walking into it
    dtCrowdAgentParams params{};
    dtPathCorridor corridor;
    dtLocalBoundary boundary;
    float npos[3]{}, vel[3]{}, dvel[3]{}, nvel[3]{}, disp[3]{};
    float desiredSpeed = 0;
    Neighbour neis[kMaxNeighbours]{};
    int nneis = 0;
    float cornerVerts[kMaxCorners * 3]{};
    unsigned char cornerFlags[kMaxCorners]{};
    dtPolyRef cornerPolys[kMaxCorners]{};
    int ncorners = 0;
    bool cornersStale = true;
    bool optimizeVisibility = false;  // look for the line-of-sight shortcut next time
    Target target = Target::None;
    dtPolyRef targetRef = 0;
    float targetPos[3]{};
    bool partial = false;
    float topologyOptTime = 0;
  };

  NavCrowd();
  ~NavCrowd();
  NavCrowd(const NavCrowd&) = delete;
  NavCrowd& operator=(const NavCrowd&) = delete;

  bool Init(int maxAgents, float maxAgentRadius, const dtNavMesh* mesh, dtNavMeshQuery* query, int maxPath);
  const dtObstacleAvoidanceParams& avoidance(int quality) const { return avoidance_[quality]; }
  void SetAvoidance(int quality, const dtObstacleAvoidanceParams& p) { avoidance_[quality] = p; }
  const dtQueryFilter* filter() const { return &filter_; }

  // -1 when the crowd is full.
  int Add(const float pos[3], const dtCrowdAgentParams& p);
  void Remove(int idx);
  void SetParameters(int idx, const dtCrowdAgentParams& p) { At(idx).params = p; }
  const Agent* Get(int idx) const { return Valid(idx) ? &At(idx) : nullptr; }
  Agent* GetEditable(int idx) { return Valid(idx) ? &At(idx) : nullptr; }

  // Follows `path` (from the agent's polygon; planned by the caller) to `pos`
  // on `ref`; `partial` when the path ends short of it.
  void SetPath(int idx, dtPolyRef ref, const float pos[3], const dtPolyRef* path, int npath, bool partial);
  // Stops steering; the agent slows down with its acceleration.
  void ResetTarget(int idx);
  // Puts the agent at `pos` on `ref`, still, with no target.
  void Place(int idx, dtPolyRef ref, const float pos[3]);

  // Tiles were rebuilt: polygons may be gone from under agents, from their
  // corridors and their targets.
  void TilesRebuilt();
  void Update(float dt);

 private:
  Agent& At(int idx) { return agents_[static_cast<size_t>(idx)]; }
  const Agent& At(int idx) const { return agents_[static_cast<size_t>(idx)]; }
  dtPolyRef& Scratch(int i) { return pathScratch_[static_cast<size_t>(i)]; }
  bool Valid(int idx) const { return idx >= 0 && idx < maxAgents_ && At(idx).active; }
  void Revalidate(Agent& ag);
  void Replan(Agent& ag);
  void FindNeighbours(int self);
  void UpdateCorners(Agent& ag, bool due);
  void Steer(Agent& ag);
  void Avoid(Agent& ag);
  void ResolveCollisions();

  int maxAgents_ = 0;
  int maxPath_ = 0;
  float placement_[3]{};
  std::unique_ptr<Agent[]> agents_;
  std::unique_ptr<dtPolyRef[]> pathScratch_;
  dtNavMeshQuery* query_ = nullptr;
  dtQueryFilter filter_;
  dtProximityGrid* grid_ = nullptr;
  dtObstacleAvoidanceQuery* obstacles_ = nullptr;
  dtObstacleAvoidanceParams avoidance_[kQualities]{};
  unsigned step_ = 0;
};

}  // namespace bistro
