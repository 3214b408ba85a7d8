#pragma once
// The counters' one step of intake from the player: the topmost ready dish of
// an accepted kind leaves the player's front stack, and a fresh plate of the
// same dish jumps from where it was onto the counter.
#include <string>
#include <vector>

#include "shared/pool_types.h"
#include "stacks/stack_manager.h"

namespace bistro {

// Whether `kind`'s name is one of `types` (kind names, as authored).
bool AcceptsDish(const std::vector<std::string>& types, PoolTypes kind);

// The dish kind of a ready plate; None when it is not one.
PoolTypes DishKindOf(const GameObject& plate);

// The topmost object of `front` tagged "PlateReady" whose dish is accepted;
// none if there is none.
GameObject* FindAcceptedDish(const std::vector<ObjRef>& front, const std::vector<std::string>& types);

struct TakenDish {
  bool moved = false;
  PoolTypes kind = PoolTypes::None;
  Vec3 from{};
};

// One accepted dish from the player's front stack onto `counter`, with a light
// haptic pulse. Nothing moves when the player carries no accepted dish.
TakenDish TakeDishFromPlayer(StackManager& counter, const std::vector<std::string>& types);

// Stacks a fresh plate of `kind` on `counter`, coming from `from`.
void StackDish(StackManager& counter, PoolTypes kind, Vec3 from);

inline constexpr float kDishJumpPower = 1.5f;

}  // namespace bistro
