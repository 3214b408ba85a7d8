#pragma once
// What a food crate asks of whoever takes its boxes: the stack the boxes go
// onto, whether it is after this crate's food, and word of a box taken. The
// player, a food helper (its neededFoods) and the versus opponent (the food
// of its current line) answer.
#include "shared/pool_types.h"
#include "shared/seam.h"

namespace bistro {

class GameObject;
class TypedStack;

class CrateVisitor {
 public:
  virtual TypedStack* CrateStack() = 0;
  virtual bool WantsFood(PoolTypes food) const = 0;
  // A box of `food` has gone onto CrateStack() through the pool.
  virtual void TookFood(PoolTypes food) { (void)food; }

  // The visitor on the body or on one of its parents; none if there is none.
  static CrateVisitor* On(GameObject& body);
  // The player, provided by the player (Seam<CrateVisitor>): a body tagged
  // "Player" is served from it, wherever that body is.
  static CrateVisitor* Player() { return Seam<CrateVisitor>::Find(); }

 protected:
  ~CrateVisitor() = default;
};

}  // namespace bistro
