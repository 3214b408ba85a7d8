#pragma once
// How the dining room finds the active level's own managers: its order
// manager and its tray label. The level map, which knows the active city,
// provides LevelDining (Seam<LevelDining>); until one is provided, the first
// active one in the scene serves, as a scene of one level has only one.
#include "shared/seam.h"

namespace bistro {

class ServiceManager;
class TrayTextManager;

class LevelDining {
 public:
  virtual ServiceManager* LevelServiceManager() = 0;
  virtual TrayTextManager* LevelTrayTextManager() = 0;

 protected:
  ~LevelDining() = default;
};

// The active level's order manager, or none.
ServiceManager* ActiveServiceManager();
// The active level's tray label, or none.
TrayTextManager* ActiveTrayTextManager();

}  // namespace bistro
