#pragma once
// The F1 panel: where frame time goes, what was drawn, and switches for the
// walkable surface and the paths.
#include <cstddef>

#include "window/frame_stats.h"
#include "window/scene_painter.h"

namespace bistro {

struct DebugCounts {
  std::size_t shapes = 0, lines = 0, labels = 0, objects = 0;
  std::size_t culled = 0;  // shapes left out as out of sight
  long long clampedFrames = 0;
  bool paused = false;
};

void DrawDebugPanel(const FrameStats& stats, const DebugCounts& counts, PaintOptions& options);

}  // namespace bistro
