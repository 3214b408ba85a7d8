#pragma once
// What the money pickup reaches outside the economy.
//
// ThiefBanknote: a banknote the escaped thief dropped on the floor. The
// thief's floor money implements it on its component; the collector finds it
// on whatever it touches.
//
// VersusBackButton (Seam<VersusBackButton>, provided by the versus match): the
// button back from the versus scene, shown when the pickup ends the tutorial's
// hand-over to the versus mode. Without it there is no button to show.
#include "platform/core/scene.h"
#include "shared/seam.h"

namespace bistro {

class ThiefBanknote {
 public:
  // What every thief banknote credits (ThiefMoney.moneyValue).
  virtual int moneyValue() const = 0;
  // One banknote fewer lies on the floor; returns how many lay there before
  // (ThiefMoney.moneyOnPlane).
  virtual int TakeOneFromPlane() = 0;

  // The one on `obj`; none if there is none.
  static ThiefBanknote* On(const GameObject& obj);

 protected:
  ~ThiefBanknote() = default;
};

class VersusBackButton {
 public:
  virtual void ShowBackToNormalSceneButton() = 0;

 protected:
  ~VersusBackButton() = default;
};

}  // namespace bistro
