#pragma once
// The taco grill: the filling is grilled on the box, then hops into the open
// taco on the plate, which folds while the next item starts. It works for
// the versus opponent too, with a plainer first hop.
#include "kitchen/recipes/grill_cook.h"

namespace bistro {

class TacoCook : public GrillCook {
  BISTRO_COMPONENT(TacoCook)

 public:
  static constexpr Vec3 kFirstHop{-0.27f, 1.6f, 0};
  static constexpr float kFirstHopPower = 2;
  static constexpr Vec3 kOpponentFirstHop{0, 1, 0};
  static constexpr float kOpponentFirstHopPower = 1.7f;
  static constexpr float kFillPower = 2;
  static constexpr float kFillTime = 0.2f;
  static constexpr float kFoldTime = 0.5f;

  // The opponent's sequence repeats like the other stations' (the opponent's
  // lines never bring it here, so this only matters to authored scenes).
  Routine StartCuttingPvP() override { return OpponentFrame(); }

 protected:
  FrameRules Rules() const override {
    return {.popsFullSign = true, .popsFullSignForOpponent = false, .opponentWaitsForFire = true};
  }
  Routine CookItem(CookWorker w, GameObject& box) override;

 private:
  struct Filling {
    Ref<TacoCook> cook;
    ObjRef box;
    ObjRef plate;
  };
  static void FillingIn(Filling f);
};

}  // namespace bistro
