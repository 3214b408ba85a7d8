#include "versus/pvp_manager.h"

#include "platform/core/component_registry.h"
#include "platform/core/world.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(PvPManager);

void PvPManager::Describe(FieldVisitor& v) {
  Field(v, "pvpActive", pvpActive);
  Field(v, "_cachedPlayerPos", _cachedPlayerPos);
}

Vec3 PvPManager::cachedPlayerPos() {
  if (Dot(_cachedPlayerPos, _cachedPlayerPos) < 1e-10f) {
    SettingsStore& s = *world().store;
    _cachedPlayerPos = {s.GetFloat("cachedX", 0), s.GetFloat("cachedY", 0), s.GetFloat("cachedZ", 0)};
  }
  return _cachedPlayerPos;
}

void PvPManager::SetCachedPlayerPos(Vec3 p) {
  _cachedPlayerPos = p;
  SettingsStore& s = *world().store;
  s.SetFloat("cachedX", p.x);
  s.SetFloat("cachedY", p.y);
  s.SetFloat("cachedZ", p.z);
}

}  // namespace bistro
