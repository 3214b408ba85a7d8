/*
 * Adds the payment text's anchor to the fields of an ordinary stack; stacking and removal are
 * inherited.
 */
#include "stacks/money_stack_manager.h"

#include "platform/core/component_registry.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(MoneyStackManager);

void MoneyStackManager::Describe(FieldVisitor& v) {
  StackManager::Describe(v);
  Field(v, "moneyFeedbackPoint", moneyFeedbackPoint);
}

}  // namespace bistro
