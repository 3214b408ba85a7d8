#pragma once
// The versus match as the rest of the game sees it: whether a match runs, and
// where the player stood when the last one began. The versus match provides
// it (Seam<VersusMatch>); a scene without one has no match.
#include "platform/core/math.h"
#include "shared/seam.h"

namespace bistro {

class VersusMatch {
 public:
  virtual bool MatchRunning() const = 0;
  virtual Vec3 PlayerPosBeforeMatch() = 0;

 protected:
  ~VersusMatch() = default;
};

}  // namespace bistro
