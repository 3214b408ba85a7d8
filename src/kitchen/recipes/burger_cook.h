#pragma once
// The burger grill: the patty is grilled on the box, then the plate is
// assembled in front of the player: patty, cheese, tomato, top bun. The
// assembly finishes after the next item has started, and the player may take
// the plate while it runs.
#include "kitchen/recipes/grill_cook.h"

namespace bistro {

class BurgerCook : public GrillCook {
  BISTRO_COMPONENT(BurgerCook)

 public:
  static constexpr float kFirstHopHeight = 1.7f;
  static constexpr float kFirstHopPower = 2;
  static constexpr float kShrinkTime = 0.2f;
  static constexpr float kBeforeAssembly = 0.5f;
  static constexpr float kPartPower = 2;
  static constexpr float kPartTime = 0.2f;


 protected:
  Routine CookItem(CookWorker w, GameObject& box) override;

 private:
  // The assembly runs on its own once the next item may start; it holds the
  // box (which it gives back once the patty is down) and the plate, which it
  // leaves alone once it is no longer on this output.
  struct Assembly {
    Ref<BurgerCook> cook;
    ObjRef box;
    ObjRef plate;
  };
  static void PattyDown(Assembly a);
  static void CheeseDown(Assembly a);
  static void TomatoDown(Assembly a);
  static void BunDown(Assembly a);
};

}  // namespace bistro
