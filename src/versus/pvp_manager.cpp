/*
 * Keeps the player's position from before a match both in memory and in the settings store, and
 * offers it with the match flag through the VersusMatch seam.
 */
#include "versus/pvp_manager.h"

#include "platform/core/component_registry.h"
#include "platform/core/world.h"
#include "shared/stored_keys.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(PvPManager);

namespace {
const Seam<VersusMatch>::Provide kTheMatch{[]() -> VersusMatch* { return PvPManager::Instance(); }};
}  // namespace

void PvPManager::Describe(FieldVisitor& v) {
  Field(v, "pvpActive", pvpActive);
  Field(v, "_cachedPlayerPos", _cachedPlayerPos);
}

Vec3 PvPManager::cachedPlayerPos() {
  // A squared length below 1e-10, a distance of about 0.00001, counts as not loaded. A position
  // stored at the origin is therefore read again on each call, with the same result.
  if (Dot(_cachedPlayerPos, _cachedPlayerPos) < 1e-10f) {
    SettingsStore& s = *world().store;
    _cachedPlayerPos = {s.GetFloat(StoredKeys::kCachedX, 0), s.GetFloat(StoredKeys::kCachedY, 0),
                        s.GetFloat(StoredKeys::kCachedZ, 0)};
  }
  return _cachedPlayerPos;
}

void PvPManager::SetCachedPlayerPos(Vec3 p) {
  _cachedPlayerPos = p;
  SettingsStore& s = *world().store;
  s.SetFloat(StoredKeys::kCachedX, p.x);
  s.SetFloat(StoredKeys::kCachedY, p.y);
  s.SetFloat(StoredKeys::kCachedZ, p.z);
}

}  // namespace bistro
