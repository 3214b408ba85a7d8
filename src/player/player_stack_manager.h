#pragma once
// The player's carrying: a back stack (trays or food boxes, in the base's
// `stacks`) and a front stack of plates held in front. Its collect period sets
// the pace of every hand-over to the player; one "food" capacity governs both
// food boxes on the back and dishes in front.
#include <string_view>
#include <vector>

#include "stacks/player_carry.h"
#include "stacks/typed_stack.h"

namespace bistro {

class PlayerStackManager : public TypedStack, public PlayerCarry {
  BISTRO_COMPONENT(PlayerStackManager)

 public:
  // collectedType is kept when the back stack empties.
  int frontStackCapacity = 0;
  PoolTypes frontCollectedType = PoolTypes::None;
  ObjRef maxObject;
  ObjRef frontMaxObject;
  Vec3 maxObjectOffset{};
  Vec3 frontMaxObjectOffset{};
  std::vector<ObjRef> frontStacks;  // bottom first
  ObjRef frontStackTransform;

  static constexpr float kMaxMarkerDelay = 0.3f;

  void Describe(FieldVisitor& v) override;

  bool hasFrontCapacity() const { return frontCount() < frontStackCapacity; }
  bool hasFrontStack() const override { return !frontStacks.empty(); }
  int frontCount() const { return static_cast<int>(frontStacks.size()); }
  GameObject* frontTop() const { return frontStacks.empty() ? nullptr : frontStacks.back().get(); }

  void SetPoolCapacity() override;
  void UpgradeCapacity(int trayValue, int foodValue) override;

  GameObject* AddStack(std::string_view stackName, Vec3 sourcePos, float jumpPower, bool hasAnimation,
                       bool isDirtyTray) override;
  GameObject* AddFrontStack(std::string_view stackName, Vec3 sourcePos, bool hasAnimation);
  void GiveNewFrontTypeToReadyFood(PoolTypes type, int meat, bool isFront);
  GameObject* RemoveStack() override;
  GameObject* RemoveFrontStack() override;
  GameObject* FindLastRemoveStack(GameObject* match) override;
  GameObject* FindLastFrontRemoveStack(GameObject* match);
  void ReorderStacks();
  void ReorderFrontStacks();

  TypedStack& BackStack() override { return *this; }
  void SetCarrying(bool carrying) override { SetCarry(carrying); }

  void ActivateMaxObject(bool activate);
  void ActivateFrontMaxObject(bool activate);
  void ActivateMaxObjectDelayed() { ActivateMaxObject(true); }
  void ActivateFrontMaxObjectDelayed() { ActivateFrontMaxObject(true); }

 private:
  Routine FilledVariantAtEndOfFrame(ObjRef plate);
  void SetCarry(bool carrying);
  GameObject* FrontParent();
};

}  // namespace bistro
