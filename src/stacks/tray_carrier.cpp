/*
 * Finds the carrier by searching the body and its parents.
 */
#include "stacks/tray_carrier.h"

#include "stacks/scene_search.h"

namespace bistro {

TrayCarrier* TrayCarrier::On(const GameObject& body) { return FindInterfaceAbove<TrayCarrier>(body); }

}  // namespace bistro
