#pragma once
// The trolley a pot helper pushes: a few slots, each holding one finished
// pot, shown while it does. The pot loads it and the pot counter unloads it,
// last pot first.
#include <vector>

#include "dining/counters/pot_trolley.h"
#include "platform/core/scene.h"

namespace bistro {

class Helper;

class TrolleyHelper : public Component, public PotTrolley {
  BISTRO_COMPONENT(TrolleyHelper)

 public:
  static constexpr float kJumpHeight = 1.5f;
  static constexpr float kJumpTime = 0.25f;

  Ref<Helper> helper;
  int capacity = 1;
  std::vector<ObjRef> trolleyRenderers;  // slot k shows while it holds a pot
  std::vector<ObjRef> addedPots;         // in the order added
  Vec3 localPotPos{};

  void Describe(FieldVisitor& v) override;

  bool hasPot() const override { return !addedPots.empty(); }
  bool hasRoom() const override { return static_cast<int>(addedPots.size()) < capacity; }
  void AddPot(GameObject& pot) override;
  GameObject* RemovePot() override;
  void UpgradeCapacity(int value) { capacity = value; }

 private:
  GameObject* Slot(std::size_t k) const;
};

}  // namespace bistro
