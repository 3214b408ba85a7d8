/*
 * Makes the newest canvas reachable through the shared instance and loads its money label
 * reference.
 */
#include "frame/canvas_manager.h"

#include "platform/core/component_registry.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(CanvasManager);

void CanvasManager::Describe(FieldVisitor& v) { Field(v, "moneyCount", moneyCount); }

void CanvasManager::Awake() { instance = this; }

}  // namespace bistro
