#pragma once
// The versus arena's side of a customer: its food count and its two paths.
// The versus customers provide it (Seam<VersusCostumers>); without one a
// customer of the arena has nowhere to go and stays where it is.
#include "shared/seam.h"

namespace bistro {

class SplinePath;

class VersusCostumers {
 public:
  // A dish is left for one more arena customer.
  virtual bool HasFood() = 0;
  virtual void ConsumeFood() = 0;
  virtual SplinePath* VersusFirstPath() = 0;
  virtual SplinePath* VersusTrayBackPath() = 0;

 protected:
  ~VersusCostumers() = default;
};

}  // namespace bistro
