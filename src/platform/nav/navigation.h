#pragma once
// A world's navigation: the walkable surface's mesh, the queries on it and the
// crowd of agents walking it. Agents move in Update, once a frame.
#include <vector>

#include "platform/core/math.h"
#include "platform/nav/nav_build.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;
class dtQueryFilter;

namespace bistro {

class NavSurface;
class NavMeshAgent;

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
  bool built() const { return mesh_ != nullptr; }
  // The walkable surface as built, for drawing it; null while there is none.
  const dtNavMesh* mesh() const { return mesh_.get(); }

  void Register(NavMeshAgent& a);
  void Unregister(NavMeshAgent& a);

  // The point of the surface nearest `p`, within `reach` sideways.
  bool NearestPoint(Vec3 p, float reach, Vec3& out);

  // Moves every agent by `dt`.
  void Update(float dt);

 private:
  friend class NavMeshAgent;
  bool EnsureBuilt();
  void AddToCrowd(NavMeshAgent& a);
  void ApplyParameters(NavMeshAgent& a);
  bool RequestMove(NavMeshAgent& a, Vec3 target);
  bool Warp(NavMeshAgent& a, Vec3 p);
  void ResetPath(NavMeshAgent& a);
  void ReadBack(NavMeshAgent& a);
  void DropMesh();

  NavSurface* surface_ = nullptr;
  bool dirty_ = false;
  bool building_ = false;
  NavMeshPtr mesh_;
  dtNavMeshQuery* query_ = nullptr;
  dtCrowd* crowd_ = nullptr;
  const dtQueryFilter* filter_ = nullptr;
  std::vector<NavMeshAgent*> agents_;  // in the order they came
  std::vector<unsigned int> pathScratch_;
  float agentHeight_ = 2.0f;
};

}  // namespace bistro
