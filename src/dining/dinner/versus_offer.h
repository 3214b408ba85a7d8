#pragma once
// The versus offer as the dinner sees it: taken down when a dinner starts,
// and put up at its end when the offer came while the dinner ran. The versus
// match provides it (Seam<VersusOffer>); without one there is no offer.
#include "shared/seam.h"

namespace bistro {

class VersusOffer {
 public:
  virtual void EnableCanvasReady() = 0;
  virtual void DisableCanvasReady() = 0;
  // The offer was asked for while it could not be shown.
  virtual bool pvpButtonRequest() const = 0;

 protected:
  ~VersusOffer() = default;
};

}  // namespace bistro
