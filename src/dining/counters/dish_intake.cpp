/*
 * Moves a dish from player to counter by swapping objects: the carried plate goes back to the pool
 * and a new one is stacked on the counter, starting from the old one's position. The counters call
 * TakeDishFromPlayer once per step of their loops and stop when it reports nothing moved.
 */
#include "dining/counters/dish_intake.h"

#include "frame/pool.h"
#include "platform/core/world.h"
#include "player/player_controller.h"
#include "player/player_stack_manager.h"
#include "shared/tags.h"

namespace bistro {

bool AcceptsDish(const std::vector<std::string>& types, PoolTypes kind) {
  std::string_view name = PoolTypeName(kind);
  for (const std::string& t : types)
    if (t == name) return true;
  return false;
}

PoolTypes DishKindOf(const GameObject& plate) {
  auto* dish = plate.GetComponent<PlateElementStackManager>();
  return dish ? dish->plateType : PoolTypes::None;
}

GameObject* FindAcceptedDish(const std::vector<ObjRef>& front, const std::vector<std::string>& types) {
  // The back of the list is the top of the stack: with A, B, C carried and only A and B accepted,
  // B is returned.
  for (auto it = front.rbegin(); it != front.rend(); ++it) {
    GameObject* o = it->get();
    if (o && o->CompareTag(Tags::kPlateReady) && AcceptsDish(types, DishKindOf(*o))) return o;
  }
  return nullptr;
}

void StackDish(StackManager& counter, PoolTypes kind, Vec3 from) {
  if (counter.AddStack(PoolTypeName(PoolTypes::PlateReady), from, kDishJumpPower, true, false))
    counter.GiveNewTypeToReadyFood(kind, 0, false);
}

TakenDish TakeDishFromPlayer(StackManager& counter, const std::vector<std::string>& types) {
  PlayerController* pc = PlayerController::Instance();
  PlayerStackManager* carry = pc ? pc->stackManager.get() : nullptr;
  Pool* pool = Pool::Instance();
  // Checked before the stack is touched, so no dish leaves the player without a pool to receive
  // it.
  if (!carry || !pool) return {};
  GameObject* dish = carry->FindLastFrontRemoveStack(FindAcceptedDish(carry->frontStacks, types));
  if (!dish) return {};
  world().haptics.Pulse(HapticPulse::Light);
  // Kind and position are read before SendBack, after which the plate belongs to the pool.
  TakenDish taken{true, DishKindOf(*dish), dish->position()};
  pool->SendBack(dish);
  StackDish(counter, taken.kind, taken.from);
  return taken;
}

}  // namespace bistro
