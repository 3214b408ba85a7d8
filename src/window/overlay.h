#pragma once
// The screen overlay through Dear ImGui: the game's canvases (the money
// label, the event log, panels) laid out from their rect transforms, their
// buttons clickable; world labels facing the camera; the joystick under the
// player's drag. Call between ImGui::NewFrame and ImGui::Render.
#include <vector>

#include "platform/core/math.h"
#include "window/gfx/mat4.h"
#include "window/scene_painter.h"
#include "window/stick_input.h"

namespace bistro {

class World;
class GameObject;
class Joystick;

// Canvases are authored for a phone held upright; the window shows them
// scaled so that this height fills its own.
inline constexpr float kCanvasReferenceHeight = 1920;

struct CanvasRect {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // canvas units, y up
};

// A rect transform's rect inside its parent's, as a canvas lays it out:
// anchors in the parent, the pivot at the anchored position, the size delta
// added to the anchors' span.
CanvasRect LayoutRect(const CanvasRect& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition,
                      Vec2 sizeDelta);

class Overlay {
 public:
  // Draws every overlay root of the scene; clicks on buttons press them.
  void DrawCanvases(World& world, float width, float height);
  void DrawLabels(const std::vector<WorldLabel>& labels, const gfx::Mat4& viewProjection, float width, float height);
  // The joystick's ring where the drag began and its knob where the joystick is.
  void DrawJoystick(const StickDrag& drag, Vec2 input, float rangePixels);
  void DrawPaused(bool& resume, float width, float height);

  int buttonsPressed() const { return pressed_; }
  // Whether a press now would land on a button or a window rather than the
  // game (as of the last drawn frame).
  bool PointerOverUi() const;

 private:
  void DrawObject(GameObject& o, const CanvasRect& parent, float scale, float height);
  int pressed_ = 0;
  bool overButton_ = false;
  bool canvasHovered_ = false;
  int buttonId_ = 0;
};

}  // namespace bistro
