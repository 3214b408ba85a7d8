#pragma once
// The quesadilla press: the box hops in, the lid comes down and up again, and
// the plate is on the output 0.45 s after the start; the item itself lasts
// the cook time, so with a short cook time the next item starts first.
#include "kitchen/cook.h"

namespace bistro {

class QuesedillaCook : public Cook {
  BISTRO_COMPONENT(QuesedillaCook)

 public:
  ObjRef cookerLid;

  static constexpr Vec3 kHopAbove{0, 1.6f, 0};
  static constexpr float kHopPower = 3;
  static constexpr float kHopTime = 0.15f;
  static constexpr float kLidTime = 0.15f;
  static constexpr Vec3 kLidDown{0, 0, 0};
  static constexpr Vec3 kLidUp{0, 0, -90};

  void Describe(FieldVisitor& v) override;
  Routine StartCuttingPvP() override { return OpponentFrame(); }

 protected:
  FrameRules Rules() const override {
    return {.popsFullSign = true, .popsFullSignForOpponent = true, .opponentWaitsForFire = true};
  }
  Routine CookItem(CookWorker w, GameObject& box) override;

 private:
  struct Press {
    Ref<QuesedillaCook> cook;
    ObjRef box;
    ItemTickets::Ticket ticket = 0;
  };
  static void Landed(Press p);
  static void LidDown(Press p);
  static void LidUp(Press p);
};

}  // namespace bistro
