#pragma once
// How the dining room finds the active level's table manager. The level map,
// which knows the active city, provides LevelTables (Seam<LevelTables>); until
// one is provided, the first active table manager in the scene serves.
#include "shared/seam.h"

namespace bistro {

class TableManager;

class LevelTables {
 public:
  virtual TableManager* LevelTableManager() = 0;

 protected:
  ~LevelTables() = default;
};

// The active level's table manager, or none.
TableManager* ActiveTableManager();

}  // namespace bistro
