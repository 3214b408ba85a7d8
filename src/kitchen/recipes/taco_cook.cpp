/*
 * Grills the filling on the box, delivers an open taco and lets the box hop onto that plate.
 * CookItem ends its part once the hop has started; FillingIn then shows the mince, returns the box
 * and starts the fold. Because the next item may already be running, the Filling carries its own
 * refs to cook, box and plate, and these are checked again at each step.
 */
#include "kitchen/recipes/taco_cook.h"

#include "frame/pool.h"
#include "kitchen/cook_motion.h"
#include "kitchen/cook_station_drop_sm.h"
#include "kitchen/recipes/grill_steps.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(TacoCook);

namespace {

constexpr int kTaco = static_cast<int>(PoolTypes::Taco);

PlateElementStackManager* Parts(GameObject* plate) {
  return plate ? plate->GetComponent<PlateElementStackManager>() : nullptr;
}

}  // namespace

Routine TacoCook::CookItem(CookWorker w, GameObject& taken) {
  if (w.isOpponent()) {
    JumpLocal(world().tweens, taken, kOpponentFirstHop, kOpponentFirstHopPower, kBoxJumpTime, kStationHopEase);
  } else {
    JumpLocal(world().tweens, taken, kFirstHop, kFirstHopPower, kBoxJumpTime, kStationHopEase);
    world().tweens.LocalRotate(taken, Vec3{0, 90, 0}, kBoxJumpTime);
  }
  co_await Grill(w, PoolTypes::Taco, grill::kBunFlipHeight);

  GameObject* box = currentObject.get();
  GameObject* plate = box ? Deliver(box->position()) : nullptr;
  if (ParticleEffect* s = smoke.get()) s->Stop();
  NotWorking(w);
  PlateElementStackManager* parts = Parts(plate);
  GameObject* mince = parts ? parts->mince.get() : nullptr;
  if (box && mince) {
    // The plate starts open and empty: the mince stays hidden until the box lands on it 0.2 s
    // later.
    ShowSecondState(ChildAt(plate, kTaco), false);
    SetBlendShape(parts->lavashRenderer.get(), 0);
    SetShown(mince, false);
    Tweens& tw = world().tweens;
    // A tween left over from grilling would pull the box against the jump.
    tw.KillTweensOf(*box);
    Filling f{this, box, plate};
    tw.Jump(*box, mince->position(), kFillPower, 1, kFillTime).OnComplete([f] { FillingIn(f); });
    // From here the filling owns the box; the abandon step no longer sees it.
    LetGoOfCurrentObject();
  } else {
    FinishItem();  // no plate to fill
  }
  canCut = true;
  TutorialStep();
}

void TacoCook::FillingIn(Filling f) {
  TacoCook* cook = f.cook.get();
  // The plate may have left the output during the hop. Then filling and folding are skipped, but
  // the box is still returned, straight to the pool if the cook is gone.
  bool here = cook && cook->plateOnOutput(f.plate);
  PlateElementStackManager* parts = here ? Parts(f.plate.get()) : nullptr;
  if (parts) SetShown(parts->mince.get(), true);
  if (GameObject* box = f.box.get()) {
    grill::ShowCooked(box, PoolTypes::Taco, false);
    if (cook) cook->ReturnBox(*box);
    else if (Pool* pool = Pool::Instance()) pool->SendBack(box);
  }
  GameObject* lavash = parts ? parts->lavashRenderer.get() : nullptr;
  if (!lavash) return;
  // The plate is checked once more when the fold ends, 0.2 + 0.5 = 0.7 s after the hop began,
  // before its second state is shown.
  BlendShapeTo(*lavash, 100, kFoldTime, f.plate).OnComplete([f] {
    TacoCook* c = f.cook.get();
    if (!c || !c->plateOnOutput(f.plate)) return;
    PlateElementStackManager* p = Parts(f.plate.get());
    GameObject* l = p ? p->lavashRenderer.get() : nullptr;
    if (BlendShape(l) >= 100) SetBlendShape(l, 100);
    ShowSecondState(ChildAt(f.plate.get(), kTaco), true);
  });
}

}  // namespace bistro
