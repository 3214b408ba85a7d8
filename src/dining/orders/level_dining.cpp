/*
 * Asks the provided LevelDining first and takes its answer as final, even a null one; the scene
 * search runs only when no provider exists, so callers must handle null.
 */
#include "dining/orders/level_dining.h"

#include "dining/counters/tray_text_manager.h"
#include "dining/orders/service_manager.h"
#include "platform/core/world.h"

namespace bistro {

ServiceManager* ActiveServiceManager() {
  if (LevelDining* level = Seam<LevelDining>::Find()) return level->LevelServiceManager();
  return world().scene.FindObjectOfType<ServiceManager>();
}

TrayTextManager* ActiveTrayTextManager() {
  if (LevelDining* level = Seam<LevelDining>::Find()) return level->LevelTrayTextManager();
  return world().scene.FindObjectOfType<TrayTextManager>();
}

}  // namespace bistro
