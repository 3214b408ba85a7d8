#pragma once
// On the player: touching a money pile's collect zone sends every banknote of
// the pile flying into the player at once, each credited to the wallet as it
// arrives, 0.7 s later. The component sits on the player's collect volume,
// a trigger of the player's body.
#include <vector>

#include "platform/physics/collider.h"
#include "platform/tween/tweens.h"
#include "stacks/money_stack_manager.h"

namespace bistro {

class MoneyCollector : public Component {
  BISTRO_COMPONENT(MoneyCollector)

 public:
  Ref<Collider> moneyCollectCollider;
  Ref<MoneyStackManager> moneyStackManager;  // the pile collected last
  ObjRef moneyPanel;                          // the money counter on screen

  // A flight: to a point in the volume, then up into the player.
  static constexpr float kToVolumeSeconds = 0.4f;
  static constexpr float kTurnSeconds = 0.7f;
  static constexpr float kRiseDelay = 0.5f;
  static constexpr float kRiseSeconds = 0.2f;
  static constexpr Vec3 kRiseTo{0, 2, 0};
  static constexpr float kPanelPunch = 0.2f;
  static constexpr float kPanelPunchSeconds = 0.25f;

  // Tutorial steps the pickup drives.
  static constexpr int kFirstPickupStep = 9;
  static constexpr int kUpgradeStep = 10;
  static constexpr int kVersusHandOffStep = 13;

  void Describe(FieldVisitor& v) override;
  void OnTriggerEnter(Collider& other) override;

  void GetMoney(std::vector<ObjRef>& notes);
  void MoneyAction(GameObject& note);
  void LocalMoneyAction(GameObject& note);
  // A point in the collect volume, in the collector's space.
  Vec3 GetRandomPoint();

 private:
  // Steps 1 to 4 of every flight; `arrived` runs when the note is in.
  void Fly(GameObject& note, InplaceFunction<void()> arrived);
  void Arrived(ObjRef note);
  void ThiefNoteArrived(ObjRef note);
  void PunchPanel();
  std::vector<ObjRef> flying_;  // the notes of the pile being collected
  // None without an upgrade manager holding a second upgrade with a price.
  static const int* UpgradeTutorialPrice();
};

}  // namespace bistro
