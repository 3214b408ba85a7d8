/*
 * Presses a box under the lid while the routine only times the item. The chain Landed, LidDown,
 * LidUp hands over the plate and returns the box, so neither depends on the cook time. Landed and
 * LidUp stop when the ticket is no longer live.
 */
#include "kitchen/recipes/quesedilla_cook.h"

#include "frame/pool.h"
#include "kitchen/cook_station_drop_sm.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(QuesedillaCook);

void QuesedillaCook::Describe(FieldVisitor& v) {
  Cook::Describe(v);
  Field(v, "cookerLid", cookerLid);
}

Routine QuesedillaCook::CookItem(CookWorker w, GameObject& box) {
  Press p{this, &box, tickets_.Issue()};
  currentTicket_ = p.ticket;
  world().tweens.Jump(box, gameObject().position() + kHopAbove, kHopPower, 1, kHopTime)
      .OnComplete([p] { Landed(p); });
  Working(w);
  ToolsCookAnimations();
  co_await Seconds(cutTime);
  // The press may still hold the box; it gives it back itself.
  if (currentObject == p.box) LetGoOfCurrentObject();
  canCut = true;
}

void QuesedillaCook::Landed(Press p) {
  QuesedillaCook* cook = p.cook.get();
  if (!cook || !cook->tickets_.Live(p.ticket)) return;
  GameObject* lid = cook->cookerLid.get();
  if (!lid) {
    // Without a lid both turns are skipped, and the plate goes out right after the hop, at 0.15 s.
    LidUp(p);
    return;
  }
  world().tweens.LocalRotate(*lid, kLidDown, kLidTime).OnComplete([p] { LidDown(p); });
}

void QuesedillaCook::LidDown(Press p) {
  // The lid goes up again even for an abandoned item, back to rest.
  QuesedillaCook* cook = p.cook.get();
  GameObject* lid = cook ? cook->cookerLid.get() : nullptr;
  if (!lid) {
    LidUp(p);
    return;
  }
  world().tweens.LocalRotate(*lid, kLidUp, kLidTime).OnComplete([p] { LidUp(p); });
}

void QuesedillaCook::LidUp(Press p) {
  QuesedillaCook* cook = p.cook.get();
  if (!cook || !cook->tickets_.Live(p.ticket)) return;
  cook->tickets_.End(p.ticket);
  GameObject* box = p.box.get();
  if (!box) return;
  if (CookStationDropSM* out = cook->cookStationDrop.get())
    out->TakeStack(box->GetComponent<FoodElementStackManager>(), box->position());
  // Comes after TakeStack, which works on the box's own stack manager, and happens even with no
  // output.
  cook->ReturnBox(*box);
}

}  // namespace bistro
