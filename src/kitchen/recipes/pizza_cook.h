#pragma once
// The pizza oven. The dough goes in through the door, the oven bakes while
// the worker rests, and its own baked pizza comes out onto the output 0.95 s
// after the item started, whatever the cook time; the item itself ends at
// 0.6 s plus the cook time.
#include "kitchen/cook.h"

namespace bistro {

class PizzaCook : public Cook {
  BISTRO_COMPONENT(PizzaCook)

 public:
  ObjRef pizza;  // the oven's own baked-pizza prop
  ObjRef pizzaOvenDoor;
  ObjRef pizzaInsidePosition;
  ObjRef pizzaOutsidePosition;

  static constexpr float kDoorTime = 0.15f;
  static constexpr Vec3 kDoorOpen{0, 180, 0};
  static constexpr Vec3 kDoorClosed{0, 0, 0};
  static constexpr float kToOutsidePower = 1.5f;
  static constexpr float kToOutsideTime = 0.15f;
  static constexpr float kRaiseTime = 0.3f;
  static constexpr float kRaisePower = 2;
  static constexpr float kDoughTime = 0.2f;
  static constexpr float kIntoOvenTime = 0.15f;
  static constexpr float kLoading = 0.6f;  // the box is in, the baking starts
  static constexpr float kServeTime = 0.2f;
  static constexpr float kHapticStrength = 0.2f;
  static constexpr float kHapticDuration = 0.75f;

  void Describe(FieldVisitor& v) override;
  Routine StartCuttingPvP() override { return OpponentFrame(); }

 protected:
  FrameRules Rules() const override {
    return {.popsFullSign = true, .popsFullSignForOpponent = true, .opponentWaitsForFire = true};
  }
  Routine CookItem(CookWorker w, GameObject& box) override;
  void StartHaptic() override;

 private:
  // The door and prop chain of one item; it may run past the item itself.
  struct Chain {
    Ref<PizzaCook> cook;
    ObjRef box;
    ItemTickets::Ticket ticket = 0;
    CookWorker worker;
  };
  static GameObject* Dough(GameObject* box);
  static void OutsideReached(Chain c);
  static void Raised(Chain c);
  static void Inside(Chain c);
  static void DoorOpened(Chain c);
  static void Served(Chain c);
  void DoorTo(Vec3 euler, InplaceFunction<void()> done = {});
};

}  // namespace bistro
