#pragma once
// The fryers (chips and nachos): the box drops into the oil while the fry
// basket goes into the worker's hand; the basket goes back to rest whenever
// the worker waits for a box or for room, and when the player walks off.
#include "kitchen/cook.h"

namespace bistro {

class FryerCook : public Cook {
 public:
  ObjRef fryer;  // the fry basket
  ObjRef fryerJumpPoint;
  ObjRef fryerParent;  // where the basket rests
  ObjRef playerHandTransform;
  ObjRef helperHandTransform;
  Vec3 fryerHandPos{};
  Vec3 fryerHandRot{};  // degrees
  Vec3 fryerHandScale{1, 1, 1};
  Vec3 fryerNormalPos{};
  Vec3 fryerNormalRot{};
  Vec3 fryerNormalScale{1, 1, 1};

  static constexpr float kDropPower = 3;
  static constexpr float kDropTime = 0.25f;

  void Describe(FieldVisitor& v) override;
  void OnExitAnimationAdjustments() override;
  Routine StartCuttingPvP() override { return OpponentFrame(); }

  // The basket back under its resting parent.
  void SetFryer();

 protected:
  Routine CookItem(CookWorker w, GameObject& box) override;
  void OnIdle(const CookWorker& w) override;

 private:
  void BasketInHand(GameObject& hand);
};

}  // namespace bistro
