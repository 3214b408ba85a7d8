/*
 * Null in gives null out, so callers can pass an unset reference directly.
 */
#include "dining/dinner/dinner_door.h"

#include "stacks/scene_search.h"

namespace bistro {

DinnerDoor* DinnerDoor::On(const GameObject* obj) { return obj ? FindInterfaceAbove<DinnerDoor>(*obj) : nullptr; }

}  // namespace bistro
