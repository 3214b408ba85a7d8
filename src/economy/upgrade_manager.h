#pragma once
// The eight permanent upgrades of the whole game, one entry per type at the
// position of the type's value. Their levels are stored per type; everything
// else (price, value) is worked out from the authored tables on every load,
// and all eight values are pushed to their targets at once.
#include <string>
#include <vector>

#include "economy/upgrade.h"
#include "frame/start_order.h"
#include "platform/core/scene.h"
#include "platform/core/world_instance.h"
#include "player/player_controller.h"
#include "shared/callback_list.h"

namespace bistro {

class UpgradeManager : public Component {
  BISTRO_COMPONENT(UpgradeManager)

 public:
  static inline WorldInstance<UpgradeManager> instance;  // the last one created

  Ref<PlayerController> player;
  std::vector<Upgrade> upgrades;
  CallbackList whenBuy;      // after every purchase
  CallbackList whenCantBuy;  // a purchase refused for want of money

  void Describe(FieldVisitor& v) override;
  void Awake() override;
  // Before the buttons' first frames, which show what it loaded.
  int StartOrder() const override { return kStartDefault - 1; }
  void Start() override;

  void GetCurrentUpgrades();
  void ChangeUpgradeValues();
  // Buys the next level of the entry at position `id`.
  void UpgradeItem(int id);
  void StageBasedUpgrading(int id);
  Upgrade* ReturnUpgr(Upgrade::upgradeTypes type);

  static std::string StoredKey(Upgrade::upgradeTypes type);

 private:
  // The current value of the entry at position `i`; none when there is no
  // such entry.
  const Upgrade* At(int i) const;
};

}  // namespace bistro
