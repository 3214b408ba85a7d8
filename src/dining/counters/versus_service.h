#pragma once
// The versus match's side of a counter in the versus arena: where its dishes
// are counted and whose stack the opponent delivers from. The versus match
// provides it (Seam<VersusService>); without one a versus counter still takes
// the player's dishes but counts them nowhere, and the opponent brings none.
#include "platform/core/math.h"
#include "shared/pool_types.h"
#include "shared/seam.h"

namespace bistro {

class StackManager;

class VersusService {
 public:
  // A dish of `kind` the player delivered, from `from`: the versus order
  // manager counts one more of the kind, then its food (AddFood with 1).
  virtual void CountPlayerDish(PoolTypes kind, Vec3 from) = 0;
  // A dish of `kind` the opponent delivered to the counter serving
  // `counterType`: one more of the kind, then the opponent's food.
  virtual void CountOpponentDish(PoolTypes kind, PoolTypes counterType) = 0;
  // The opponent's front stack, or none.
  virtual StackManager* OpponentFrontStack() = 0;

 protected:
  ~VersusService() = default;
};

}  // namespace bistro
