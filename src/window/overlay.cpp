/*
 * Paints the game's flat layer with Dear ImGui: the canvases, the labels over points in the world,
 * the joystick and the pause panel. DrawCanvases walks the overlay roots, and DrawObject lays each
 * object out inside its parent, paints it, handles its button and goes on to its children.
 * PointerOverUi answers from the flags the latest DrawCanvases left behind. The drawing methods
 * have to run inside an ImGui frame. Canvas units have y up and pixels have y down, so positions
 * are flipped on the way.
 */
#include "window/overlay.h"

#include <imgui.h>

#include <algorithm>
#include <cstdio>

#include "platform/core/world.h"
#include "platform/ui/ui.h"
#include "window/follow_camera.h"

namespace bistro {

namespace {

// How far off the screen a label's anchor may be and some of it still show.
constexpr float kLabelMargin = 80;

ImU32 ToImGui(Color c, float alpha = 1) {
  // Adding 0.5 before the cut to int rounds to the nearest: 0.5 becomes 128 and 1 stays 255.
  auto byte = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
  return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a * alpha));
}

// Text with a dark rim, readable on any floor.
void OutlinedText(ImDrawList* d, float size, ImVec2 centre, ImU32 color, std::string_view text) {
  ImFont* font = ImGui::GetFont();
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  // The huge width limit and a wrap width of 0 keep the text from being cut or wrapped. Passing
  // both ends means the view need not be null-terminated.
  ImVec2 extent = font->CalcTextSizeA(size, 1e9f, 0, begin, end);
  ImVec2 at{centre.x - extent.x * 0.5f, centre.y - extent.y * 0.5f};
  const ImU32 rim = IM_COL32(20, 20, 20, 200);
  // Four copies shifted by a pixel make the rim; the text itself has to come last to lie on top.
  for (ImVec2 o : {ImVec2{-1, 0}, ImVec2{1, 0}, ImVec2{0, -1}, ImVec2{0, 1}})
    d->AddText(font, size, ImVec2{at.x + o.x, at.y + o.y}, rim, begin, end);
  d->AddText(font, size, at, color, begin, end);
}

}  // namespace

// The anchors pick a span of the parent, sizeDelta is added to its length, and the pivot is the
// point that stays put. In a parent 100 wide, anchors 0 and 1, pivot 0.5 and sizeDelta -20 give 10
// to 90. With both anchors at 0.5 the span is 0, and sizeDelta 40 is the whole width: 30 to 70.
CanvasRect LayoutRect(const CanvasRect& p, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition,
                      Vec2 sizeDelta) {
  float w = p.x1 - p.x0, h = p.y1 - p.y0;
  float ax0 = p.x0 + w * anchorMin.x, ax1 = p.x0 + w * anchorMax.x;
  float ay0 = p.y0 + h * anchorMin.y, ay1 = p.y0 + h * anchorMax.y;
  float sx = ax1 - ax0 + sizeDelta.x, sy = ay1 - ay0 + sizeDelta.y;
  float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x;
  float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y;
  return {px - sx * pivot.x, py - sy * pivot.y, px + sx * (1 - pivot.x), py + sy * (1 - pivot.y)};
}

void Overlay::DrawCanvases(World& world, float width, float height) {
  pressed_ = 0;
  buttonId_ = 0;
  overButton_ = false;
  // Pixels per canvas unit. The canvas is always kCanvasReferenceHeight units tall, and its width
  // follows the window's shape.
  float scale = height / kCanvasReferenceHeight;
  CanvasRect screen{0, 0, width / scale, height / scale};
  // One see-through window over the whole screen holds the canvases'
  // buttons; outside them a press belongs to the joystick.
  ImGui::SetNextWindowPos(ImVec2{0, 0});
  ImGui::SetNextWindowSize(ImVec2{width, height});
  ImGui::Begin("##canvas", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoSavedSettings |
                   ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoFocusOnAppearing |
                   ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoMove);
  // A root is not painted itself: its active children are laid out against the whole screen.
  for (GameObject* root : world.scene.roots()) {
    if (!root->activeInHierarchy() || !IsOverlayRoot(*root)) continue;
    for (GameObject* child : root->children())
      if (child->activeSelf()) DrawObject(*child, screen, scale, height);
  }
  // Asks about the current window, so it has to come before End.
  canvasHovered_ = ImGui::IsWindowHovered();
  ImGui::End();
}

bool Overlay::PointerOverUi() const {
  // Hovering the canvas itself is hovering the game, unless over a button.
  if (!ImGui::GetIO().WantCaptureMouse) return false;
  // Over another ImGui window canvasHovered_ is false, and the pointer counts as on the UI.
  return !canvasHovered_ || overButton_;
}

void Overlay::DrawObject(GameObject& o, const CanvasRect& parent, float scale, float height) {
  // An object without a RectTransform passes its parent's rectangle on to its children.
  CanvasRect r = parent;
  if (auto* t = o.GetComponent<RectTransform>())
    r = LayoutRect(parent, t->anchorMin, t->anchorMax, t->pivot, t->anchoredPosition, t->sizeDelta);
  ImDrawList* d = ImGui::GetForegroundDrawList();
  // `a` is the top left corner in pixels and `b` the bottom right, so the canvas's upper edge y1
  // goes into a.y.
  ImVec2 a{r.x0 * scale, height - r.y1 * scale}, b{r.x1 * scale, height - r.y0 * scale};
  if (auto* image = o.GetComponent<Image>(); image && image->enabled()) {
    float fill = image->fillAmount();
    // The fill grows from the left edge: 0.25 of an image 200 pixels wide paints the first 50.
    ImVec2 filled{a.x + (b.x - a.x) * fill, b.y};
    // No sprites: a plain white image is a panel's backdrop, dark so that
    // the game's white texts read on it; money icons are green.
    Color c = image->color;
    const std::string& sprite = image->sprite;
    if (sprite.find("money") != std::string::npos || sprite.find("Money") != std::string::npos ||
        sprite.find("coin") != std::string::npos)
      c = {0.3f, 0.75f, 0.3f, c.a};
    else if (c.r > 0.95f && c.g > 0.95f && c.b > 0.95f)
      c = {0.12f, 0.13f, 0.18f, c.a};
    d->AddRectFilled(a, filled, ToImGui(c, 0.8f), 6 * scale);
  }
  // ImGui does not accept an invisible button of zero size, hence the check on the corners.
  if (auto* button = o.GetComponent<Button>(); button && button->enabled() && b.x > a.x && b.y > a.y) {
    ImGui::SetCursorScreenPos(a);
    // The buttons share one label, so the running number is what tells them apart. ImGui follows a
    // press from frame to frame by this id, which depends on the order of the walk.
    ImGui::PushID(++buttonId_);
    // InvisibleButton stands first so that it is submitted even when the button is not
    // interactable, which keeps the hover test below valid. pressed_ counts only the clicks for
    // which Click returned true.
    if (ImGui::InvisibleButton("##button", ImVec2{b.x - a.x, b.y - a.y}) && button->interactable && button->Click())
      ++pressed_;
    // Only the canvas's own buttons keep a press from the joystick; ImGui's
    // "any item hovered" also counts items that are not buttons of the game.
    bool hovered = ImGui::IsItemHovered();
    overButton_ = overButton_ || hovered;
    ImGui::PopID();
    d->AddRect(a, b, hovered ? IM_COL32(255, 255, 255, 230) : IM_COL32(255, 255, 255, 120), 6 * scale, 0, 2);
  }
  if (auto* text = o.GetComponent<Text>(); text && text->enabled() && !text->text.empty()) {
    // In pixels: a rectangle 50 high gives 27.5, and very low or tall ones stop at 14 and 40.
    float size = std::clamp((b.y - a.y) * 0.55f, 14.0f, 40.0f);
    OutlinedText(d, size, ImVec2{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f}, ToImGui(text->color), text->text);
  }
  // Children come after their parent and so paint over it; an inactive child takes its whole
  // subtree with it.
  for (GameObject* child : o.children())
    if (child->activeSelf()) DrawObject(*child, r, scale, height);
}

void Overlay::DrawLabels(const std::vector<WorldLabel>& labels, const gfx::Mat4& viewProjection, float width,
                         float height) {
  // The background list lies behind every ImGui window, while the canvases use the foreground one,
  // so labels never cover them.
  ImDrawList* d = ImGui::GetBackgroundDrawList();
  for (const WorldLabel& l : labels) {
    Vec2 at;
    if (!FollowCamera::Project(viewProjection, l.at, width, height, at)) continue;
    // Off the screen a label's glyphs would still be laid out and sent.
    if (at.x < -kLabelMargin || at.x > width + kLabelMargin || at.y < -kLabelMargin || at.y > height + kLabelMargin)
      continue;
    // Small labels sit 8 pixels lower and use a fixed light grey instead of their own colour.
    if (l.small)
      OutlinedText(d, 13, ImVec2{at.x, at.y + 8}, IM_COL32(235, 235, 235, 220), l.text);
    else
      OutlinedText(d, 20, ImVec2{at.x, at.y}, ToImGui(l.color), l.text);
  }
}

void Overlay::DrawJoystick(const StickDrag& drag, Vec2 input, float rangePixels) {
  if (!drag.active) return;
  ImDrawList* d = ImGui::GetForegroundDrawList();
  ImVec2 c{drag.start.x, drag.start.y};
  d->AddCircleFilled(c, rangePixels, IM_COL32(0, 0, 0, 60), 40);
  d->AddCircle(c, rangePixels, IM_COL32(255, 255, 255, 160), 40, 3);
  // Input has y up and the screen has y down, hence the minus: input (0, 1) with a range of 100
  // puts the knob 100 pixels above the start.
  d->AddCircleFilled(ImVec2{c.x + input.x * rangePixels, c.y - input.y * rangePixels}, rangePixels * 0.4f,
                     IM_COL32(255, 255, 255, 190), 32);
}

void Overlay::DrawPaused(bool& resume, float width, float height) {
  // The pivot of 0.5 centres the panel whatever size it gives itself.
  ImGui::SetNextWindowPos(ImVec2{width * 0.5f, height * 0.5f}, ImGuiCond_Always, ImVec2{0.5f, 0.5f});
  ImGui::Begin("Paused", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove |
                   ImGuiWindowFlags_NoSavedSettings);
  ImGui::TextUnformatted("Paused");
  ImGui::TextUnformatted("Escape or the button to play on");
  // Only ever set to true here, so the caller has to clear it.
  if (ImGui::Button("Play on", ImVec2{200, 0})) resume = true;
  ImGui::End();
}

}  // namespace bistro
