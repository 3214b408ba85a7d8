/*
 * Builds the walkable mesh tile by tile and keeps it up to date as obstacles come and go.
 * BuildNavTiles voxelises the triangles of a NavGeometry, cuts each tile into height layers,
 * stores those in the tile cache and has the cache make polygons from them. Afterwards AddObstacle
 * and RemoveObstacle only queue changes and set a pending flag; the mesh changes when Update runs,
 * or earlier when the queue is full. A failed step of the build returns null, and the owners on
 * the stack free what was allocated so far.
 */
#include "platform/nav/nav_build.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourTileCache.h>
#include <recastnavigation/DetourTileCacheBuilder.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace bistro {

namespace {

// Recast's allocations, freed however the build ends.
struct RecastParts {
  rcHeightfield* solid = nullptr;
  rcCompactHeightfield* compact = nullptr;
  rcHeightfieldLayerSet* layers = nullptr;
  RecastParts() = default;
  // The destructor frees raw pointers, so a copy would free them twice.
  RecastParts(const RecastParts&) = delete;
  RecastParts& operator=(const RecastParts&) = delete;
  ~RecastParts() {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(compact);
    rcFreeHeightfieldLayerSet(layers);
  }
};

constexpr unsigned short kWalkFlag = 1;
// A tile is this many cells on a side: a few tiles for a restaurant, each
// quick to rebuild when an obstacle in it comes or goes.
constexpr int kTileCells = 32;
// Floors stacked above one another in one tile.
constexpr int kMaxLayers = 4;

// The layers are kept as they are: the surface of a level is small, and
// nothing is gained by squeezing it.
struct PassThroughCompressor : dtTileCacheCompressor {
  // The cache sizes its buffer from this answer; since nothing is squeezed, the input size is
  // exactly enough.
  int maxCompressedSize(const int bufferSize) override { return bufferSize; }
  dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                    const int maxCompressed, int* compressedSize) override {
    if (bufferSize > maxCompressed) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(compressed, buffer, static_cast<size_t>(bufferSize));
    *compressedSize = bufferSize;
    return DT_SUCCESS;
  }
  dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                      const int maxBufferSize, int* bufferSize) override {
    if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(buffer, compressed, static_cast<size_t>(compressedSize));
    *bufferSize = compressedSize;
    return DT_SUCCESS;
  }
};

// Every polygon gets the walk flag: the default query filter passes no
// polygon without flags.
struct WalkFlags : dtTileCacheMeshProcess {
  void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override {
    for (int i = 0; i < params->polyCount; ++i) polyFlags[i] = polyAreas[i] != DT_TILECACHE_NULL_AREA ? kWalkFlag : 0;
  }
};

}  // namespace

// The cache keeps pointers to these three for as long as it lives, so they sit behind a pointer
// owned by NavTiles and never move.
struct NavTiles::Parts {
  dtTileCacheAlloc alloc;
  PassThroughCompressor compressor;
  WalkFlags process;
};

void NavGeometry::AddBox(const float c[8][3], bool isFloor) {
  // Corner i has bit 0 = +x, bit 1 = +y, bit 2 = +z; faces wound so their
  // normals point outwards in Recast's (counter-clockwise from above) sense.
  static constexpr int kFaces[6][4] = {
      {2, 6, 7, 3},  // top
      {0, 1, 5, 4},  // bottom
      {0, 4, 6, 2},  // -x
      {1, 3, 7, 5},  // +x
      {0, 2, 3, 1},  // -z
      {4, 5, 7, 6},  // +z
  };
  // Indices count vertices, not floats: with one box already stored there are 24 floats, so the
  // next box starts at vertex 8 and its top face begins with triangle 10, 14, 15.
  const int base = static_cast<int>(vertices.size() / 3);
  for (int i = 0; i < 8; ++i) vertices.insert(vertices.end(), {c[i][0], c[i][1], c[i][2]});
  for (const auto& f : kFaces) {
    triangles.insert(triangles.end(), {base + f[0], base + f[1], base + f[2], base + f[0], base + f[2], base + f[3]});
    // One entry for each of the face's two triangles, to stay in step with `triangles`. A floor's
    // sides and bottom are flagged too; the slope test in BuildNavTiles is what rules them out.
    walkable.insert(walkable.end(), 2, isFloor ? 1 : 0);
  }
}

NavTiles::NavTiles() = default;

NavTiles::~NavTiles() {
  // The cache goes first, while `parts_` is still alive: members are destroyed only after this
  // body. Both calls accept null, which a build that stopped early relies on.
  dtFreeTileCache(cache_);
  dtFreeNavMesh(mesh_);
}

// Counts the slots in use; a free slot has no header. The mesh must exist, so this is for objects
// that BuildNavTiles has filled in.
int NavTiles::tileCount() const {
  int n = 0;
  const dtNavMesh* m = mesh_;
  for (int i = 0; i < m->getMaxTiles(); ++i)
    if (m->getTile(i)->header) ++n;
  return n;
}

unsigned int NavTiles::AddObstacle(const NavObstacleVolume& v) {
  // Kept outside the lambda because the request may be made twice, and the second try has to write
  // the same ref.
  dtObstacleRef ref = 0;
  auto add = [&] {
    if (v.cylinder) {
      // The cache wants the middle of the cylinder's foot and its full height, while the volume
      // gives its centre and half the height.
      const float base[3] = {v.center.x, v.center.y - v.halfExtents.y, v.center.z};
      return cache_->addObstacle(base, v.halfExtents.x + agentRadius_, v.halfExtents.y * 2, &ref);
    }
    // The floors were eroded by the agents' radius before any obstacle was known, so the obstacle
    // has to bring that margin itself: a half width of 0.4 with a radius of 0.5 blocks 0.9 to each
    // side. The height is left as it is.
    const float half[3] = {v.halfExtents.x + agentRadius_, v.halfExtents.y, v.halfExtents.z + agentRadius_};
    if (v.yaw == 0.0f) {
      const float lo[3] = {v.center.x - half[0], v.center.y - half[1], v.center.z - half[2]};
      const float hi[3] = {v.center.x + half[0], v.center.y + half[1], v.center.z + half[2]};
      return cache_->addBoxObstacle(lo, hi, &ref);
    }
    const float c[3] = {v.center.x, v.center.y, v.center.z};
    return cache_->addBoxObstacle(c, half, v.yaw, &ref);
  };
  dtStatus st = add();
  if (dtStatusDetail(st, DT_BUFFER_TOO_SMALL)) {
    // The cache takes a limited number of changes between updates.
    Update();
    st = add();
  }
  if (dtStatusFailed(st)) return 0;
  pending_ = true;
  return ref;
}

// A ref of 0 is what AddObstacle returns on failure, so callers may pass it back without checking.
void NavTiles::RemoveObstacle(unsigned int ref) {
  if (!ref) return;
  dtStatus st = cache_->removeObstacle(ref);
  if (dtStatusDetail(st, DT_BUFFER_TOO_SMALL)) {
    // The queue is full, which means `pending_` is set and Update really empties it before the
    // second try.
    Update();
    cache_->removeObstacle(ref);
  }
  pending_ = true;
}

// Polygons in rebuilt tiles get new references. Whoever holds old ones, such as the agents of a
// NavCrowd, must check them afterwards; NavCrowd::TilesRebuilt does that.
bool NavTiles::Update() {
  if (!pending_) return false;
  // One tile is rebuilt per call; the bound only guards against a cache that
  // never says it is done.
  for (int i = 0; i < 4096; ++i) {
    bool upToDate = false;
    if (dtStatusFailed(cache_->update(0, mesh_, &upToDate)) || upToDate) break;
  }
  pending_ = false;
  return true;
}

std::unique_ptr<NavTiles> BuildNavTiles(const NavGeometry& g, const NavBuildSettings& s) {
  if (g.empty()) return nullptr;
  const int nverts = static_cast<int>(g.vertices.size() / 3);
  const int ntris = static_cast<int>(g.triangles.size() / 3);

  rcConfig cfg{};
  cfg.cs = std::max(s.cellSize, 0.01f);
  cfg.ch = std::max(s.cellHeight, 0.01f);
  cfg.walkableSlopeAngle = s.maxSlope;
  // Sizes turn into whole cells on the cautious side: height and radius round up, climb rounds
  // down. With the default settings a height of 2.0 gives 10 cells of 0.2, a climb of 0.4 gives 2,
  // and a radius of 0.5 gives 2 cells of 0.3.
  cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(s.agentHeight / cfg.ch)));
  cfg.walkableClimb = std::max(0, static_cast<int>(std::floor(s.agentClimb / cfg.ch)));
  cfg.walkableRadius = std::max(0, static_cast<int>(std::ceil(s.agentRadius / cfg.cs)));
  cfg.maxSimplificationError = 1.3f;
  cfg.tileSize = kTileCells;
  // Each tile is voxelised with a margin, so that erosion and the filters see what lies beyond its
  // edge and neighbouring tiles agree there. A radius of 2 cells gives a border of 5 and a grid of
  // 32 + 10 = 42 cells.
  cfg.borderSize = cfg.walkableRadius + 3;
  if (cfg.tileSize + 2 * cfg.borderSize > 255) return nullptr;  // layers are at most 255 cells wide
  cfg.width = cfg.tileSize + cfg.borderSize * 2;
  cfg.height = cfg.tileSize + cfg.borderSize * 2;
  float bmin[3], bmax[3];
  rcCalcBounds(g.vertices.data(), nverts, bmin, bmax);
  // Room above the highest top for an agent to stand there.
  bmax[1] += s.agentHeight;
  int gw = 0, gh = 0;
  rcCalcGridSize(bmin, bmax, cfg.cs, &gw, &gh);
  // Rounded up, so that a partly covered tile counts: 70 cells need (70 + 31) / 32 = 3 tiles.
  const int tw = (gw + kTileCells - 1) / kTileCells, th = (gh + kTileCells - 1) / kTileCells;
  const int maxTiles = static_cast<int>(dtNextPow2(static_cast<unsigned>(tw * th * kMaxLayers)));
  const int tileBits = static_cast<int>(dtIlog2(static_cast<unsigned>(maxTiles)));
  // A polygon ref holds tile, polygon and a salt of at least 10 bits in 32.
  if (tileBits > 20) return nullptr;
  // Tile and polygon share the 22 bits the salt leaves. For 3 by 2 tiles with 4 layers, 24 rounds
  // up to 32, which is 5 bits, and polygons get the cap of 14. At the limit of 20 tile bits only 2
  // are left.
  const int polyBits = std::min(14, 22 - tileBits);

  // Only floors' upward faces are walkable; everything else is solid voxels.
  std::vector<unsigned char> areas(static_cast<size_t>(ntris), RC_NULL_AREA);
  rcContext ctx(false);
  // This only raises triangles flat enough to walk on; the loop after it takes back those that
  // don't belong to a floor, so a table top stays solid.
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, g.vertices.data(), nverts, g.triangles.data(), ntris,
                          areas.data());
  for (int i = 0; i < ntris; ++i)
    if (!g.walkable[static_cast<size_t>(i)]) areas[static_cast<size_t>(i)] = RC_NULL_AREA;

  auto tiles = std::unique_ptr<NavTiles>(new NavTiles);
  tiles->parts_ = std::make_unique<NavTiles::Parts>();
  tiles->agentRadius_ = s.agentRadius;
  tiles->mesh_ = dtAllocNavMesh();
  tiles->cache_ = dtAllocTileCache();
  if (!tiles->mesh_ || !tiles->cache_) return nullptr;

  dtTileCacheParams tcp{};
  rcVcopy(tcp.orig, bmin);
  tcp.cs = cfg.cs;
  tcp.ch = cfg.ch;
  tcp.width = kTileCells;
  tcp.height = kTileCells;
  // World units here, whereas the fields of the same names in `cfg` are counted in cells.
  tcp.walkableHeight = s.agentHeight;
  tcp.walkableRadius = s.agentRadius;
  tcp.walkableClimb = s.agentClimb;
  tcp.maxSimplificationError = cfg.maxSimplificationError;
  tcp.maxTiles = tw * th * kMaxLayers;
  tcp.maxObstacles = std::max(1, s.maxObstacles);
  NavTiles::Parts& parts = *tiles->parts_;
  if (dtStatusFailed(tiles->cache_->init(&tcp, &parts.alloc, &parts.compressor, &parts.process))) return nullptr;

  dtNavMeshParams mp{};
  rcVcopy(mp.orig, bmin);
  mp.tileWidth = static_cast<float>(kTileCells) * cfg.cs;
  mp.tileHeight = static_cast<float>(kTileCells) * cfg.cs;
  mp.maxTiles = maxTiles;
  mp.maxPolys = 1 << polyBits;
  if (dtStatusFailed(tiles->mesh_->init(&mp))) return nullptr;

  int layers = 0;
  for (int ty = 0; ty < th; ++ty)
    for (int tx = 0; tx < tw; ++tx) {
      rcConfig tcfg = cfg;
      // With a border of 5, tile 1 covers cells 27 to 69: its own 32 to 64 and the margin on both
      // sides. That is the same 42 cells as `cfg.width`.
      tcfg.bmin[0] = bmin[0] + static_cast<float>(tx * kTileCells - cfg.borderSize) * cfg.cs;
      tcfg.bmin[1] = bmin[1];
      tcfg.bmin[2] = bmin[2] + static_cast<float>(ty * kTileCells - cfg.borderSize) * cfg.cs;
      tcfg.bmax[0] = bmin[0] + static_cast<float>((tx + 1) * kTileCells + cfg.borderSize) * cfg.cs;
      tcfg.bmax[1] = bmax[1];
      tcfg.bmax[2] = bmin[2] + static_cast<float>((ty + 1) * kTileCells + cfg.borderSize) * cfg.cs;
      RecastParts r;
      r.solid = rcAllocHeightfield();
      if (!r.solid ||
          !rcCreateHeightfield(&ctx, *r.solid, tcfg.width, tcfg.height, tcfg.bmin, tcfg.bmax, tcfg.cs, tcfg.ch))
        return nullptr;
      if (!rcRasterizeTriangles(&ctx, g.vertices.data(), nverts, g.triangles.data(), areas.data(), ntris, *r.solid,
                                tcfg.walkableClimb))
        return nullptr;
      // The order matters: this filter makes low steps beside walkable ground walkable again, and
      // would undo the ledge filter's work if it ran after it.
      rcFilterLowHangingWalkableObstacles(&ctx, tcfg.walkableClimb, *r.solid);
      rcFilterLedgeSpans(&ctx, tcfg.walkableHeight, tcfg.walkableClimb, *r.solid);
      rcFilterWalkableLowHeightSpans(&ctx, tcfg.walkableHeight, *r.solid);
      r.compact = rcAllocCompactHeightfield();
      if (!r.compact ||
          !rcBuildCompactHeightfield(&ctx, tcfg.walkableHeight, tcfg.walkableClimb, *r.solid, *r.compact))
        return nullptr;
      // Pulls the walkable area back from walls and edges by the radius, so that an agent's centre
      // may go anywhere on the mesh.
      if (!rcErodeWalkableArea(&ctx, tcfg.walkableRadius, *r.compact)) return nullptr;
      r.layers = rcAllocHeightfieldLayerSet();
      if (!r.layers || !rcBuildHeightfieldLayers(&ctx, *r.compact, tcfg.borderSize, tcfg.walkableHeight, *r.layers))
        return nullptr;
      // Layers beyond the fourth are dropped, since `maxTiles` was sized for that many in each
      // column.
      for (int i = 0; i < std::min(r.layers->nlayers, kMaxLayers); ++i) {
        const rcHeightfieldLayer& layer = r.layers->layers[i];
        dtTileCacheLayerHeader header{};
        header.magic = DT_TILECACHE_MAGIC;
        header.version = DT_TILECACHE_VERSION;
        header.tx = tx;
        header.ty = ty;
        header.tlayer = i;
        rcVcopy(header.bmin, layer.bmin);
        rcVcopy(header.bmax, layer.bmax);
        // The narrowing loses nothing: the layers come without the border, so they are 32 cells
        // wide.
        header.width = static_cast<unsigned char>(layer.width);
        header.height = static_cast<unsigned char>(layer.height);
        header.minx = static_cast<unsigned char>(layer.minx);
        header.maxx = static_cast<unsigned char>(layer.maxx);
        header.miny = static_cast<unsigned char>(layer.miny);
        header.maxy = static_cast<unsigned char>(layer.maxy);
        header.hmin = static_cast<unsigned short>(layer.hmin);
        header.hmax = static_cast<unsigned short>(layer.hmax);
        unsigned char* data = nullptr;
        int size = 0;
        if (dtStatusFailed(
                dtBuildTileCacheLayer(&parts.compressor, &header, layer.heights, layer.areas, layer.cons, &data, &size)))
          return nullptr;
        if (dtStatusFailed(tiles->cache_->addTile(data, size, DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
          // The cache owns the data only once addTile has succeeded; until then it has to be freed
          // here.
          dtFree(data);
          return nullptr;
        }
        ++layers;
      }
    }
  if (layers == 0) return nullptr;
  for (int ty = 0; ty < th; ++ty)
    for (int tx = 0; tx < tw; ++tx)
      if (dtStatusFailed(tiles->cache_->buildNavMeshTilesAt(tx, ty, tiles->mesh_))) return nullptr;
  // Layers alone don't prove there is a mesh: a tile whose layers give no polygons builds
  // successfully and leaves its slot empty.
  if (tiles->tileCount() == 0) return nullptr;
  return tiles;
}

}  // namespace bistro
