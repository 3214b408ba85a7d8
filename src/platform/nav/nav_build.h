#pragma once
// Turns triangles into a navigation mesh: Recast voxelises them into tiles of
// height layers, Detour's tile cache keeps the layers and builds the polygons
// the agents walk on from them, so that an obstacle switched on or off costs
// only the tiles it touches.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/math.h"

class dtNavMesh;
class dtTileCache;

namespace bistro {

struct NavBuildSettings {
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float agentClimb = 0.4f;
  float maxSlope = 45.0f;  // degrees
  float cellSize = 0.3f;
  float cellHeight = 0.2f;
  int maxObstacles = 128;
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

// An obstacle as the tile cache takes it: a box turned about the vertical
// axis, or an upright cylinder (half extents x and z its radius).
struct NavObstacleVolume {
  Vec3 center;
  Vec3 halfExtents;
  float yaw = 0;  // radians
  bool cylinder = false;
};

class NavTiles {
 public:
  NavTiles();
  ~NavTiles();
  NavTiles(const NavTiles&) = delete;
  NavTiles& operator=(const NavTiles&) = delete;

  dtNavMesh* mesh() const { return mesh_; }
  int tileCount() const;
  // 0 when the cache holds no more obstacles. The volume is widened by the
  // agents' radius, as the floors' edges are.
  unsigned int AddObstacle(const NavObstacleVolume& v);
  void RemoveObstacle(unsigned int ref);
  // Rebuilds every tile an added or removed obstacle touches; true when any was.
  bool Update();

 private:
  friend std::unique_ptr<NavTiles> BuildNavTiles(const NavGeometry&, const NavBuildSettings&);
  struct Parts;
  std::unique_ptr<Parts> parts_;
  dtNavMesh* mesh_ = nullptr;
  dtTileCache* cache_ = nullptr;
  float agentRadius_ = 0;
  bool pending_ = false;
};

// Null when nothing walkable came out of the geometry.
std::unique_ptr<NavTiles> BuildNavTiles(const NavGeometry& geometry, const NavBuildSettings& settings);

}  // namespace bistro
