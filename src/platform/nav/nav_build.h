#pragma once
// Turns triangles into a navigation mesh: Recast voxelises them, Detour keeps
// the polygons the agents walk on.
#include <cstdint>
#include <memory>
#include <vector>

class dtNavMesh;

namespace bistro {

struct NavBuildSettings {
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float agentClimb = 0.4f;
  float maxSlope = 45.0f;  // degrees
  float cellSize = 0.3f;
  float cellHeight = 0.2f;
};

// Triangles in world space, three vertex indices each. A triangle that is not
// walkable still blocks: it stands in the voxels as an obstacle.
struct NavGeometry {
  std::vector<float> vertices;  // x, y, z
  std::vector<int> triangles;
  std::vector<uint8_t> walkable;  // one per triangle

  void AddBox(const float corners[8][3], bool isFloor);
  bool empty() const { return triangles.empty(); }
};

struct NavMeshDeleter {
  void operator()(dtNavMesh* m) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

// Null when nothing walkable came out of the geometry.
NavMeshPtr BuildNavMesh(const NavGeometry& geometry, const NavBuildSettings& settings);

}  // namespace bistro
