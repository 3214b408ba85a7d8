#pragma once
// What the two simple dish counters share: the player's intake loop, with
// every dish counted as food of the active level and the tray label
// refreshed. Customers do not take from them.
#include <string>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/time/routine.h"
#include "stacks/stack_manager.h"

namespace bistro {

class DishCounter : public StackManager {
 public:
  int maxCapacity = 0;
  std::vector<std::string> types;
  PoolTypes lastType = PoolTypes::None;
  int price = 0;
  bool isStop = false;
  float timeSinceLastStack = 0;  // kept, never read
  float takePeriod = 0.2f;

  void Describe(FieldVisitor& v) override;
  void OnDisable() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 protected:
  // After a dish was counted: what this counter does beyond the counting.
  virtual void AfterDish() {}

 private:
  Routine TakeFromPlayer();
};

}  // namespace bistro
