/*
 * Finds tray looks, either from an object upwards or across a whole scene.
 */
#include "stacks/tray_looks.h"

#include "stacks/scene_search.h"

namespace bistro {

TrayLooks* TrayLooks::Above(const GameObject& obj) { return FindInterfaceAbove<TrayLooks>(obj); }

TrayLooks* TrayLooks::First(const Scene& scene) { return FindInterface<TrayLooks>(scene); }

}  // namespace bistro
