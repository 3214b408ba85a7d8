#pragma once
// A world's navigation: the walkable surface's mesh, the queries on it and the
// crowd of agents walking it. Agents move in Update, once a frame.
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/nav/nav_build.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace bistro {

class NavSurface;
class NavMeshAgent;
class NavObstacle;
class NavCrowd;

class Navigation {
 public:
  Navigation();
  ~Navigation();
  Navigation(const Navigation&) = delete;
  Navigation& operator=(const Navigation&) = delete;

  // Drops the mesh and lets go of every agent and the surface.
  void Clear();

  void SetSurface(NavSurface& s);
  void ForgetSurface(NavSurface& s);
  void RequestBuild() { dirty_ = true; }
  // Builds the surface now and puts every agent back on it.
  bool Build();
  // Builds the surface if it was set or asked to be rebuilt since the last
  // build: at load, so that the first frame does not pay for it.
  void BuildPending() { EnsureBuilt(); }
  bool built() const { return tiles_ != nullptr; }
  // The walkable surface as built, for drawing it; null while there is none.
  const dtNavMesh* mesh() const { return tiles_ ? tiles_->mesh() : nullptr; }

  void Register(NavMeshAgent& a);
  void Unregister(NavMeshAgent& a);

  // Obstacles stand in the surface from the next navigation update on.
  void AddObstacle(NavObstacle& o);
  void RemoveObstacle(NavObstacle& o);

  // The point of the surface nearest `p`, within `reach` sideways.
  bool NearestPoint(Vec3 p, float reach, Vec3& out);

  // Rebuilds the tiles the obstacles switched since the last call touched,
  // then moves every agent by `dt`.
  void Update(float dt);

 private:
  friend class NavMeshAgent;
  bool EnsureBuilt();
  void AddToCrowd(NavMeshAgent& a);
  void ApplyParameters(NavMeshAgent& a, bool arriving);
  bool RequestMove(NavMeshAgent& a, Vec3 target);
  bool Warp(NavMeshAgent& a, Vec3 p);
  void ResetPath(NavMeshAgent& a);
  void ReadBack(NavMeshAgent& a, float dt);
  bool Queued(const NavMeshAgent& a) const;
  void Stop(NavMeshAgent& a);
  void DropMesh();
  void PlaceObstacle(NavObstacle& o);

  NavSurface* surface_ = nullptr;
  bool dirty_ = false;
  bool building_ = false;
  std::unique_ptr<NavTiles> tiles_;
  bool obstaclesMoved_ = false;
  dtNavMeshQuery* query_ = nullptr;
  std::unique_ptr<NavCrowd> crowd_;
  const dtQueryFilter* filter_ = nullptr;
  std::vector<NavMeshAgent*> agents_;  // in the order they came
  std::vector<NavObstacle*> obstacles_;  // in the order they came
  std::vector<unsigned int> pathScratch_;
  float agentHeight_ = 2.0f;
};

}  // namespace bistro
