#pragma once
// A money pile: customers leave their banknotes on it and the player's money
// pickup collects them all at once.
#include <vector>

#include "stacks/stack_manager.h"

namespace bistro {

class MoneyStackManager : public StackManager {
  BISTRO_COMPONENT(MoneyStackManager)

 public:
  ObjRef moneyFeedbackPoint;  // where the floating payment text shows

  void Describe(FieldVisitor& v) override;

  std::vector<ObjRef>& GetStack() { return stacks; }
};

}  // namespace bistro
