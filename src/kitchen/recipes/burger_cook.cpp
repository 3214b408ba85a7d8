#include "kitchen/recipes/burger_cook.h"

#include "frame/pool.h"
#include "kitchen/cook_motion.h"
#include "kitchen/cook_station_drop_sm.h"
#include "kitchen/recipes/grill_steps.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(BurgerCook);

namespace {

constexpr int kBurger = static_cast<int>(PoolTypes::Hamburger);

// On a plate, the burger visual holds one child with the open (0) and the
// finished (1) burger.
GameObject* BurgerStates(GameObject* plate) { return ChildAt(ChildAt(plate, kBurger), 0); }

PlateElementStackManager* Parts(GameObject* plate) {
  return plate ? plate->GetComponent<PlateElementStackManager>() : nullptr;
}

// Shows `part` and hops it onto `point` (both on the plate).
Tween PartOnto(GameObject* part, GameObject* point) {
  if (!part || !point) return {};
  SetShown(part, true);
  return JumpLocal(world().tweens, *part, point->localPosition(), BurgerCook::kPartPower, BurgerCook::kPartTime,
                   kStationHopEase);
}

}  // namespace

Routine BurgerCook::CookItem(CookWorker w, GameObject& taken) {
  JumpLocal(world().tweens, taken, {0, kFirstHopHeight, 0}, kFirstHopPower, kBoxJumpTime, kStationHopEase);
  co_await Grill(w, PoolTypes::Hamburger, grill::kBunFlipHeight);

  GameObject* box = currentObject.get();
  GameObject* plate = box ? Deliver(box->position()) : nullptr;
  if (ParticleEffect* s = smoke.get()) s->Stop();
  NotWorking(w);
  PlateElementStackManager* parts = Parts(plate);
  GameObject* pattyPoint = parts ? parts->pattyPoint.get() : nullptr;
  if (!box || !pattyPoint || !pattyPoint->parent()) {
    // No plate to assemble on: the item ends here.
    FinishItem();
    co_return;
  }
  ShowSecondState(BurgerStates(plate), false);
  SetShown(parts->tomato.get(), false);
  SetShown(parts->cheese.get(), false);
  SetShown(parts->topBread.get(), false);
  SetShown(parts->patty.get(), false);
  Tweens& tw = world().tweens;
  tw.KillTweensOf(*box);  // a flip still in the air would fly off in the plate's space
  box->SetParent(pattyPoint->parent(), true);
  tw.Scale(*box, pattyPoint->localScale(), kShrinkTime);
  Assembly a{this, box, plate};
  co_await Seconds(kBeforeAssembly);

  box = a.box.get();
  if (!box) co_return;
  if (!plateOnOutput(a.plate)) {
    // Taken already: the player holds a finished burger of its own, and the
    // box must not ride along inside the plate back to the pool.
    FinishItem();
    co_return;
  }
  PlateElementStackManager* nowParts = Parts(a.plate.get());
  GameObject* point = nowParts ? nowParts->pattyPoint.get() : nullptr;
  Vec3 to = point ? point->localPosition() : box->localPosition();
  JumpLocal(world().tweens, *box, to, kPartPower, kPartTime, kStationHopEase).OnComplete([a] { PattyDown(a); });
  // From here the assembly owns the box; the abandon step no longer sees it.
  LetGoOfCurrentObject();
  canCut = true;
}

void BurgerCook::PattyDown(Assembly a) {
  BurgerCook* cook = a.cook.get();
  GameObject* box = a.box.get();
  if (cook && cook->plateOnOutput(a.plate)) {
    PlateElementStackManager* parts = Parts(a.plate.get());
    SetShown(parts->pattyPoint.get(), true);
    PartOnto(parts->cheese.get(), parts->cheesePoint.get()).OnComplete([a] { CheeseDown(a); });
  }
  if (box) {
    grill::ShowCooked(box, PoolTypes::Hamburger, false);
    if (cook) cook->ReturnBox(*box);
    else if (Pool* pool = Pool::Instance()) pool->SendBack(box);
  }
}

void BurgerCook::CheeseDown(Assembly a) {
  BurgerCook* cook = a.cook.get();
  if (!cook || !cook->plateOnOutput(a.plate)) return;
  PlateElementStackManager* parts = Parts(a.plate.get());
  PartOnto(parts->tomato.get(), parts->tomatoPoint.get()).OnComplete([a] { TomatoDown(a); });
}

void BurgerCook::TomatoDown(Assembly a) {
  BurgerCook* cook = a.cook.get();
  if (!cook || !cook->plateOnOutput(a.plate)) return;
  PlateElementStackManager* parts = Parts(a.plate.get());
  PartOnto(parts->topBread.get(), parts->topBreadPoint.get()).OnComplete([a] { BunDown(a); });
}

void BurgerCook::BunDown(Assembly a) {
  BurgerCook* cook = a.cook.get();
  if (!cook || !cook->plateOnOutput(a.plate)) return;
  ShowSecondState(BurgerStates(a.plate.get()), true);
}

}  // namespace bistro
