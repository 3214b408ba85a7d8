#pragma once
// The versus match. What exists so far: whether a match runs, and where the
// player stood before the last one began.
#include "frame/singleton.h"
#include "shared/versus_match.h"

namespace bistro {

class PvPManager : public SceneDependentSingleton<PvPManager>, public VersusMatch {
  BISTRO_COMPONENT(PvPManager)

 public:
  bool pvpActive = false;

  void Describe(FieldVisitor& v) override;

  // Remembered position; loaded from the store while it reads as zero.
  Vec3 cachedPlayerPos();
  void SetCachedPlayerPos(Vec3 p);

  bool MatchRunning() const override { return pvpActive; }
  Vec3 PlayerPosBeforeMatch() override { return cachedPlayerPos(); }

 private:
  Vec3 _cachedPlayerPos{};
};

}  // namespace bistro
