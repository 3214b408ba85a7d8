#pragma once
// The purchase zone of a helper: buying it (or finding it bought) brings the
// helper in. Until the tutorial has passed its staff step the zone itself
// stays out of sight, bought or not; the tutorial shows it when its time
// comes.
#include "economy/ownership.h"

namespace bistro {

class HelperOwnerShip : public Ownership {
  BISTRO_COMPONENT(HelperOwnerShip)

 public:
  ObjRef helperObj;

  // Helper zones stay hidden while the stored tutorial step is at most this.
  static constexpr int kLastTutorialStepWithoutStaff = 8;

  void Describe(FieldVisitor& v) override;
  void OnSetOpen() override;
  void OnCheckOpen(bool opened) override;

 private:
  void Hire(bool atPurchase);
  void HideDuringTutorial();
};

}  // namespace bistro
