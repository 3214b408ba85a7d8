/*
 * Draws the debug window from figures handed in and changes nothing but the paint options. It must
 * run between ImGui's NewFrame and Render.
 */
#include "window/debug_panel.h"

#include <imgui.h>

namespace bistro {

void DrawDebugPanel(const FrameStats& stats, const DebugCounts& counts, PaintOptions& options) {
  // Applies only on first use, so the window stays where the user drags it; NoSavedSettings keeps
  // that place out of ImGui's settings file.
  ImGui::SetNextWindowPos(ImVec2{10, 10}, ImGuiCond_FirstUseEver);
  ImGui::Begin("Debug (F1)", nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings);
  FrameSplit r = stats.Recent();
  double total = r.Whole();
  // Times come in seconds: a total of 0.02 reads as 20.00 ms and 50/s. A total of zero shows a
  // rate of 0 instead of dividing by it.
  ImGui::Text("frame %.2f ms (%.0f/s), worst %.2f ms", total * 1e3, total > 0 ? 1 / total : 0.0,
              stats.RecentWorstFrame() * 1e3);
  ImGui::Text("logic      %.3f ms", r.logic * 1e3);
  ImGui::Text("physics    %.3f ms", r.physics * 1e3);
  ImGui::Text("navigation %.3f ms", r.navigation * 1e3);
  ImGui::Text("drawing    %.3f ms", r.drawing * 1e3);
  ImGui::Text("presenting %.3f ms", r.presenting * 1e3);
  ImGui::Separator();
  ImGui::Text("objects %zu, shapes %zu (%zu out of sight), lines %zu, labels %zu", counts.objects, counts.shapes,
              counts.culled, counts.lines, counts.labels);
  ImGui::Text("heap allocations last frame: %zu", stats.lastAllocations());
  ImGui::Text("frames clamped: %lld%s", counts.clampedFrames, counts.paused ? "  (paused)" : "");
  ImGui::Separator();
  ImGui::Checkbox("walkable surface", &options.walkable);
  ImGui::Checkbox("paths", &options.paths);
  ImGui::Checkbox("station names", &options.names);
  // ImGui needs End after every Begin, even when the window is collapsed.
  ImGui::End();
}

}  // namespace bistro
