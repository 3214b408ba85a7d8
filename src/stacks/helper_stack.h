#pragma once
// The carry stack of a staff member and of the versus opponent. It forgets
// the kind it carries when it empties.
#include "stacks/typed_stack.h"

namespace bistro {

class Animator;

class HelperStack : public TypedStack {
  BISTRO_COMPONENT(HelperStack)

 public:
  void Describe(FieldVisitor& v) override;

  // Always animated, never a dirty tray.
  GameObject* AddStack(std::string_view stackName, Vec3 sourcePos, float jumpPower, bool hasAnimation,
                       bool isDirtyTray) override;
  GameObject* RemoveStack() override;
  GameObject* FindLastRemoveStack(GameObject* match) override;

  // The versus opponent's front stack: slots from the origin, no OnStackAdded,
  // and the opponent carries from the first plate on.
  GameObject* AddFrontStackPvP(std::string_view stackName, Vec3 sourcePos, bool hasAnimation);
  void GiveNewFrontTypeToReadyFoodPvP(PoolTypes type, int meat, bool isFront);

  // Whose "is_carry" AddFrontStackPvP raises: the animator on the stack's
  // object or above it. The versus opponent points this at its own animator.
  Ref<Animator> carrierAnimator;
};

}  // namespace bistro
