/*
 * Runs a fryer item: the box jumps into the oil, the basket moves to the worker's hand, and after
 * cutTime a plate is delivered from where the box is. One basket is moved between two parents,
 * with an authored local pose for each. CookItem leaves it in the hand; OnIdle and
 * OnExitAnimationAdjustments bring it back to rest.
 */
#include "kitchen/recipes/fryer_cook.h"

#include "platform/core/world.h"

namespace bistro {

void FryerCook::Describe(FieldVisitor& v) {
  Cook::Describe(v);
  Field(v, "fryer", fryer);
  Field(v, "fryerJumpPoint", fryerJumpPoint);
  Field(v, "fryerParent", fryerParent);
  Field(v, "playerHandTransform", playerHandTransform);
  Field(v, "helperHandTransform", helperHandTransform);
  Field(v, "fryerHandPos", fryerHandPos);
  Field(v, "fryerHandRot", fryerHandRot);
  Field(v, "fryerHandScale", fryerHandScale);
  Field(v, "fryerNormalPos", fryerNormalPos);
  Field(v, "fryerNormalRot", fryerNormalRot);
  Field(v, "fryerNormalScale", fryerNormalScale);
}

void FryerCook::SetFryer() {
  GameObject* basket = fryer.get();
  GameObject* rest = fryerParent.get();
  if (!basket || !rest) return;
  // The parent comes first because the pose below is local to it; set earlier, the values would
  // apply to the old parent.
  basket->SetParent(rest, true);
  basket->SetLocalPosition(fryerNormalPos);
  basket->SetLocalEulerAngles(fryerNormalRot);
  basket->SetLocalScale(fryerNormalScale);
}

void FryerCook::BasketInHand(GameObject& hand) {
  GameObject* basket = fryer.get();
  if (!basket) return;
  basket->SetParent(&hand, true);
  basket->SetLocalPosition(fryerHandPos);
  basket->SetLocalEulerAngles(fryerHandRot);
  basket->SetLocalScale(fryerHandScale);
}

void FryerCook::OnExitAnimationAdjustments() {
  // With a helper inside, the basket may be in the helper's hand, so the player's leaving must not
  // pull it away.
  if (!isHelperInside) SetFryer();
}

void FryerCook::OnIdle(const CookWorker& w) {
  if (!w.isOpponent()) SetFryer();
}

Routine FryerCook::CookItem(CookWorker w, GameObject& box) {
  // Aims one unit below the jump point, so the box ends under it.
  if (GameObject* oil = fryerJumpPoint.get())
    world().tweens.Jump(box, oil->position() - Vec3::Up(), kDropPower, 1, kDropTime);
  GameObject* hand = nullptr;
  if (w.isPlayer()) {
    // The player's hand is looked up again for each item, while a helper's comes from the field.
    // With no hand found the basket stays put and cooking goes on.
    playerHandTransform = PlayerHand(w);
    hand = playerHandTransform.get();
  } else {
    hand = helperHandTransform.get();
  }
  if (hand) BasketInHand(*hand);
  Working(w);
  ToolsCookAnimations();
  co_await Seconds(cutTime);
  canCut = true;
  // Read afresh after the wait, since the item may have been given back meanwhile; then no plate
  // is made.
  if (GameObject* b = currentObject.get()) Deliver(b->position());
  FinishItem();
}

}  // namespace bistro
