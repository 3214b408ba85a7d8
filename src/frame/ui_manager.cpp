/*
 * Registers UIManager and describes its one field, the money counter's anchor.
 */
#include "frame/ui_manager.h"

#include "platform/core/component_registry.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(UIManager);

void UIManager::Describe(FieldVisitor& v) { Field(v, "MoneyHolder", MoneyHolder); }

}  // namespace bistro
