/*
 * Runs one pizza item as a timed routine with two chains of tween callbacks beside it. The first
 * takes the box through OutsideReached, Raised and Inside into the oven; the second goes from
 * DoorOpened to Served and brings the baked prop out. Both carry the same Chain by value and look
 * its refs up again at each step, since cook or box may be gone by then. The ticket in it tells
 * whether the item is still wanted, and Served ends it.
 */
#include "kitchen/recipes/pizza_cook.h"

#include "frame/pool.h"
#include "kitchen/cook_motion.h"
#include "kitchen/cook_station_drop_sm.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(PizzaCook);

namespace {
constexpr int kPizza = static_cast<int>(PoolTypes::Pizza);

Vec3 PositionOf(const ObjRef& marker, Vec3 otherwise) {
  GameObject* m = marker.get();
  return m ? m->position() : otherwise;
}
}  // namespace

void PizzaCook::Describe(FieldVisitor& v) {
  Cook::Describe(v);
  Field(v, "pizza", pizza);
  Field(v, "pizzaOvenDoor", pizzaOvenDoor);
  Field(v, "pizzaInsidePosition", pizzaInsidePosition);
  Field(v, "pizzaOutsidePosition", pizzaOutsidePosition);
}

void PizzaCook::StartHaptic() { world().haptics.Continuous(kHapticStrength, kHapticStrength, kHapticDuration); }

// The dough is found by its place in the hierarchy: child number kPizza of the box, then the first
// child twice. Rearranging the box's children breaks this lookup.
GameObject* PizzaCook::Dough(GameObject* box) { return ChildAt(ChildAt(ChildAt(box, kPizza), 0), 0); }

void PizzaCook::DoorTo(Vec3 euler, InplaceFunction<void()> done) {
  GameObject* door = pizzaOvenDoor.get();
  if (!door) {
    // With no door to wait for, the callback runs at once and the chain goes on; the pizza is then
    // served at 0.6 + 0.2 = 0.8 s.
    if (done) done();
    return;
  }
  Tween t = world().tweens.LocalRotate(*door, euler, kDoorTime);
  if (done) t.OnComplete(std::move(done));
}

Routine PizzaCook::CookItem(CookWorker w, GameObject& box) {
  Chain c{this, &box, tickets_.Issue(), w};
  currentTicket_ = c.ticket;
  DoorTo(kDoorOpen);
  Working(w);
  world().tweens.Jump(box, PositionOf(pizzaOutsidePosition, box.position()), kToOutsidePower, 1, kToOutsideTime)
      .OnComplete([c] { OutsideReached(c); });
  // The three moves of the box take 0.15 + 0.3 + 0.15 = 0.6 s, which is kLoading; change these
  // times together.
  co_await Seconds(kLoading);

  // The door opens again for the baked pizza, while the box bakes inside.
  DoorTo(kDoorOpen, [c] { DoorOpened(c); });
  co_await Seconds(cutTime);

  canCut = true;
  // Undoes the blend to 100 begun in OutsideReached, so that the box does not keep its baked
  // shape.
  SetBlendShape(Dough(currentObject.get()), 0);
  FinishItem();
}

void PizzaCook::OutsideReached(Chain c) {
  PizzaCook* cook = c.cook.get();
  GameObject* box = c.box.get();
  if (!cook || !box || !cook->tickets_.Live(c.ticket)) return;
  // The dough's tween goes with the box: giving the box back stops it.
  if (GameObject* dough = Dough(box)) BlendShapeTo(*dough, 100, kDoughTime, c.box);
  Vec3 above = PositionOf(cook->pizzaOutsidePosition, box->position()) + Vec3::Up();
  world().tweens.Jump(*box, above, kRaisePower, 1, kRaiseTime).OnComplete([c] { Raised(c); });
}

void PizzaCook::Raised(Chain c) {
  PizzaCook* cook = c.cook.get();
  GameObject* box = c.box.get();
  if (!cook || !box || !cook->tickets_.Live(c.ticket)) return;
  world().tweens.Move(*box, PositionOf(cook->pizzaInsidePosition, box->position()), kIntoOvenTime)
      .OnComplete([c] { Inside(c); });
}

void PizzaCook::Inside(Chain c) {
  PizzaCook* cook = c.cook.get();
  // The box is not checked here, since this step touches only the door, the prop and the worker.
  if (!cook || !cook->tickets_.Live(c.ticket)) return;
  cook->DoorTo(kDoorClosed);
  SetShown(cook->pizza.get(), true);
  // The worker rests while the oven bakes.
  cook->NotWorking(c.worker);
}

// The ticket is not checked here: Served must run for an abandoned item too, to put the prop back.
// Without a prop it is called directly, so the item is still served.
void PizzaCook::DoorOpened(Chain c) {
  PizzaCook* cook = c.cook.get();
  GameObject* baked = cook ? cook->pizza.get() : nullptr;
  if (!baked) {
    Served(c);
    return;
  }
  world().tweens.Move(*baked, PositionOf(cook->pizzaOutsidePosition, baked->position()), kServeTime)
      .OnComplete([c] { Served(c); });
}

void PizzaCook::Served(Chain c) {
  PizzaCook* cook = c.cook.get();
  if (!cook) return;
  // The prop goes back to rest even for an abandoned item; only a live one
  // is served.
  if (GameObject* baked = cook->pizza.get()) {
    baked->SetActive(false);
    baked->SetLocalPosition({0, 0, 0});
  }
  if (!cook->tickets_.Live(c.ticket)) return;
  // Ended before the hand-over, so the ticket is no longer live once the output takes the stack.
  cook->tickets_.End(c.ticket);
  if (CookStationDropSM* out = cook->cookStationDrop.get()) {
    GameObject* box = c.box.get();
    out->TakeStack(box ? box->GetComponent<FoodElementStackManager>() : nullptr,
                   PositionOf(cook->pizzaOutsidePosition, cook->gameObject().position()));
  }
}

}  // namespace bistro
