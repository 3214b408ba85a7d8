#pragma once
// The walkable surface as built, polygon by polygon, for pictures of it (the
// run's picture, the window's debug view), so that nothing above the
// navigation has to walk Detour's tiles itself.
#include <recastnavigation/DetourNavMesh.h>

#include <array>
#include <span>

#include "platform/core/math.h"
#include "platform/nav/navigation.h"

namespace bistro {

// Calls `visit` with each walkable polygon's corners in order; nothing while
// there is no surface. The corners are only valid during the call.
template <class Visit>
void ForEachWalkablePolygon(const Navigation& nav, Visit&& visit) {
  const dtNavMesh* mesh = nav.mesh();
  if (!mesh) return;
  std::array<Vec3, DT_VERTS_PER_POLYGON> corners;
  for (int t = 0; t < mesh->getMaxTiles(); ++t) {
    const dtMeshTile* tile = mesh->getTile(t);
    if (!tile || !tile->header) continue;
    for (int p = 0; p < tile->header->polyCount; ++p) {
      const dtPoly& poly = tile->polys[p];
      if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
      for (int j = 0; j < poly.vertCount; ++j) {
        const float* v = &tile->verts[poly.verts[j] * 3];
        corners[static_cast<std::size_t>(j)] = {v[0], v[1], v[2]};
      }
      visit(std::span<const Vec3>(corners.data(), poly.vertCount));
    }
  }
}

}  // namespace bistro
