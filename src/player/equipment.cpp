/*
 * Registers the equipment components and shows visitors the picker's activeOperator; the other two
 * have no fields.
 */
#include "player/equipment.h"

#include "platform/core/component_registry.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(PickerCharOperator);
BISTRO_REGISTER_COMPONENT(PlayerPicker);
BISTRO_REGISTER_COMPONENT(TrolleyParent);

void PlayerPicker::Describe(FieldVisitor& v) { Field(v, "activeOperator", activeOperator); }

}  // namespace bistro
