#pragma once
// A purchase zone: a floor marker with the item's name, the price still to
// pay and a fill ring. While the player stands in it, the wallet drains into
// it in small payments, one per physics step; once the price is paid the item
// pops in, the player is put beside it, the objects that follow it are
// switched on and off, and the subclass switches on the item's behaviour.
// What was paid and whether it was bought are stored per zone name and level,
// so two zones of one name and level share them.
#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/present/world_text.h"
#include "platform/ui/ui.h"

namespace bistro {

class Ownership : public Component {
  BISTRO_COMPONENT(Ownership)

 public:
  std::string OwnershipEventName;
  bool isOpenDefault = false;
  ObjRef root;    // the bought item, hidden until bought
  ObjRef uiRoot;  // the floor marker, hidden once bought
  int openAmount = 0;
  int takenAmount = 0;
  std::string objectName;
  Ref<WorldText> openingAmountTxt;
  Ref<WorldText> nameText;
  Ref<Image> filledIMG;
  std::vector<ObjRef> afterUnlocks;
  std::vector<ObjRef> afterLocks;
  Ref<BoxCollider> boxCol;  // blocks the way until bought
  ObjRef afterUnlockPoint;
  Vec3 dustScale{1, 1, 1};
  ObjRef dustPoint;
  int currentLevel = 0;
  float payTimer = 0;

  // The player stands this long before the first payment.
  static constexpr float kPayDelay = 0.55f;
  // A price is paid in this many payments (at least 1 each).
  static constexpr int kPaymentsPerPrice = 30;
  static constexpr float kPopInSeconds = 0.3f;

  void Describe(FieldVisitor& v) override;
  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  // One payment from the wallet.
  virtual void OpenEquipment();
  // Shows the stored state: the item when bought, then OnCheckOpen.
  virtual void CheckOpen();
  // At the moment of purchase: the item's behaviour starts.
  virtual void OnSetOpen() {}
  // At every start, with the stored state.
  virtual void OnCheckOpen(bool) {}

  void Unlock();
  void Locks();
  int GetOpen() const;
  // 1 also logs the purchase and switches the item on.
  void SetOpen(int open);
  int GetTakenMoney() const;
  void SetTakenMoney(int money);

  bool opened() const { return GetOpen() == 1; }

 protected:
  template <class T>
  static void Enable(const Ref<T>& component) {
    if (T* c = component.get()) c->SetEnabled(true);
  }

 private:
  void Open();
  void ShowProgress();
  // The stored keys, made once: payments come every physics step.
  const std::string& MoneyKey() const;
  const std::string& OpenKey() const;

  mutable std::string moneyKey_;
  mutable std::string openKey_;
  bool paidSinceEntry_ = false;
};

}  // namespace bistro
