#pragma once

namespace bistro {

// First-frame steps that others depend on run first: the player registers,
// then the level map places it; everything else reads the level after that.
enum StartOrder : int {
  kStartPlayer = -20,
  kStartLevelMap = -10,
  kStartDefault = 0,
};

}  // namespace bistro
