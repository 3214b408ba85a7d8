#pragma once
// The soup stations: the base processing without the tutorial step, with
// the ladle prop turning once per item. Both work for the versus opponent.
#include "kitchen/cook.h"

namespace bistro {

class SoupShapeCook : public Cook {
 public:
  ObjRef soupShape;

  static constexpr float kTurnTime = 0.5f;

  void Describe(FieldVisitor& v) override;
  void ToolsCookAnimations() override;
  void OnExitAdjustments() override;
  Routine StartCuttingPvP() override { return OpponentFrame(); }

 protected:
  Routine CookItem(CookWorker w, GameObject& box) override { return BaseItem(w, box, false); }
};

}  // namespace bistro
