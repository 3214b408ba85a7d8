/*
 * Tells the world's Navigation which surface to build; enabling only marks it dirty, and the build
 * waits until the surface is first needed.
 */
#include "platform/nav/nav_surface.h"

#include "platform/core/component_registry.h"
#include "platform/core/world.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(NavSurface);
BISTRO_REGISTER_COMPONENT(NavWalkable);

void NavSurface::Describe(FieldVisitor& v) {
  Field(v, "agentRadius", agentRadius);
  Field(v, "agentHeight", agentHeight);
  Field(v, "agentClimb", agentClimb);
  Field(v, "maxSlope", maxSlope);
  Field(v, "cellSize", cellSize);
  Field(v, "cellHeight", cellHeight);
  Field(v, "maxAgents", maxAgents);
  Field(v, "maxObstacles", maxObstacles);
}

void NavSurface::OnEnable() { gameObject().scene().world().navigation.SetSurface(*this); }
// Drops the built mesh, but only if this is still the current surface; one set later is left
// alone.
void NavSurface::OnDisable() { gameObject().scene().world().navigation.ForgetSurface(*this); }
void NavSurface::OnDestroy() { gameObject().scene().world().navigation.ForgetSurface(*this); }

bool NavSurface::Rebuild() {
  Navigation& nav = gameObject().scene().world().navigation;
  // Build works on the current surface, so this one is made current first.
  nav.SetSurface(*this);
  return nav.Build();
}

void NavSurface::RequestRebuild() { gameObject().scene().world().navigation.SetSurface(*this); }

}  // namespace bistro
