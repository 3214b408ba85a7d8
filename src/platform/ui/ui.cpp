/*
 * Registers the four overlay widgets, lists their fields for visitors and runs a button's press
 * over its subscriptions. Click walks listeners_ by index; while pressDepth_ is above zero,
 * additions collect in added_ and removals of listed entries only mark them, and Settle applies
 * both when the outermost press ends. ButtonConnection ties one listener's life to its owner.
 */
#include "platform/ui/ui.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/component_registry.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(RectTransform);
BISTRO_REGISTER_COMPONENT(Text);
BISTRO_REGISTER_COMPONENT(Image);
BISTRO_REGISTER_COMPONENT(Button);

namespace {

// std::clamp hands a NaN back unchanged, so it is caught first; 1.7 gives 1 and -0.2 gives 0.
float Clamp01(float x) { return std::isnan(x) ? 0.0f : std::clamp(x, 0.0f, 1.0f); }

}  // namespace

void RectTransform::Describe(FieldVisitor& v) {
  Field(v, "anchoredPosition", anchoredPosition);
  Field(v, "sizeDelta", sizeDelta);
  Field(v, "anchorMin", anchorMin);
  Field(v, "anchorMax", anchorMax);
  Field(v, "pivot", pivot);
}

void Text::Describe(FieldVisitor& v) {
  Field(v, "text", text);
  Field(v, "color", color);
}

void Image::SetFillAmount(float amount) { fillAmount_ = Clamp01(amount); }

void Image::Describe(FieldVisitor& v) {
  Field(v, "sprite", sprite);
  Field(v, "color", color);
  Field(v, "fillAmount", fillAmount_);
  // A scene file may author any number here.
  fillAmount_ = Clamp01(fillAmount_);
}

ButtonConnection::ButtonConnection(Button& button, uint32_t id) : button_(&button), id_(id) {}

// The source is left with id 0, so its destructor removes nothing.
ButtonConnection::ButtonConnection(ButtonConnection&& o) noexcept
    : button_(std::exchange(o.button_, nullptr)), id_(std::exchange(o.id_, 0)) {}

ButtonConnection& ButtonConnection::operator=(ButtonConnection&& o) noexcept {
  if (this != &o) {
    // Drops the listener held so far, which would otherwise stay subscribed with no owner.
    Disconnect();
    button_ = std::exchange(o.button_, nullptr);
    id_ = std::exchange(o.id_, 0);
  }
  return *this;
}

void ButtonConnection::Disconnect() {
  if (id_ != 0) {
    if (Button* b = button_.get()) b->RemoveListener(id_);
  }
  button_ = nullptr;
  id_ = 0;
}

Button::ListenerId Button::AddListener(Action action) {
  if (!action) return 0;
  ListenerId id = nextId_++;
  // While a press walks the list it must not move, so late subscribers wait
  // aside until the press is over.
  (pressDepth_ > 0 ? added_ : listeners_).push_back({id, std::move(action), false});
  return id;
}

bool Button::RemoveListener(ListenerId id) {
  if (id == 0) return false;
  // A pending listener is not being run, so it can be erased at once even during a press.
  auto pending = std::find_if(added_.begin(), added_.end(), [id](const Listener& l) { return l.id == id; });
  if (pending != added_.end()) {
    added_.erase(pending);
    return true;
  }
  auto it = std::find_if(listeners_.begin(), listeners_.end(),
                         [id](const Listener& l) { return l.id == id && !l.removed; });
  if (it == listeners_.end()) return false;
  if (pressDepth_ > 0) {
    // The listener may be the one running right now; it is destroyed once
    // the press is over.
    it->removed = true;
    anyRemoved_ = true;
  } else {
    listeners_.erase(it);
  }
  return true;
}

void Button::RemoveAllListeners() {
  added_.clear();
  if (pressDepth_ > 0) {
    for (Listener& l : listeners_) l.removed = true;
    anyRemoved_ = !listeners_.empty();
  } else {
    listeners_.clear();
  }
}

// Counts what the list will hold after Settle: with A and B subscribed, a press that removes B and
// adds C leaves 2.
std::size_t Button::listenerCount() const {
  std::size_t n = added_.size();
  for (const Listener& l : listeners_)
    if (!l.removed) ++n;
  return n;
}

bool Button::Click() {
  if (!interactable || !isActiveAndEnabled()) return false;
  ++clickCount_;
  ++pressDepth_;
  // A listener may press the same button again; pressDepth_ then reaches 2 and only the outer
  // press settles, so indexes stay valid here.
  const std::size_t n = listeners_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (!listeners_[i].removed) listeners_[i].action();
  }
  if (--pressDepth_ == 0) Settle();
  return true;
}

void Button::Settle() {
  if (anyRemoved_) {
    // Marked entries go first, then pending ones are appended, which keeps subscription order.
    std::erase_if(listeners_, [](const Listener& l) { return l.removed; });
    anyRemoved_ = false;
  }
  for (Listener& l : added_) listeners_.push_back(std::move(l));
  added_.clear();
}

void Button::Describe(FieldVisitor& v) {
  Field(v, "interactable", interactable);
  Field(v, "clickCount", clickCount_);
}

}  // namespace bistro
