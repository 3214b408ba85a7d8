#pragma once
// Screen overlay widgets. A frontend lays them out and draws them; the game
// writes their state and tests read it. Drawing order among siblings is the
// object's sibling index.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/inplace_function.h"
#include "platform/core/scene.h"

namespace bistro {

class RectTransform : public Component {
  BISTRO_COMPONENT(RectTransform)

 public:
  Vec2 anchoredPosition{};
  Vec2 sizeDelta{100, 100};
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};

  void Describe(FieldVisitor& v) override;
};

class Text : public Component {
  BISTRO_COMPONENT(Text)

 public:
  std::string text;
  Color color{};

  void Describe(FieldVisitor& v) override;
};

// Shown while the component is enabled.
class Image : public Component {
  BISTRO_COMPONENT(Image)

 public:
  std::string sprite;
  Color color{};

  float fillAmount() const { return fillAmount_; }
  // Clamped to [0, 1]; a NaN reads as empty.
  void SetFillAmount(float amount);

  void Describe(FieldVisitor& v) override;

 private:
  float fillAmount_ = 1;
};

class Button;

// Removes its listener when it goes away. Holds the button by handle, so a
// button destroyed first is simply gone.
class [[nodiscard]] ButtonConnection {
 public:
  ButtonConnection() = default;
  ButtonConnection(Button& button, uint32_t id);
  ButtonConnection(ButtonConnection&& o) noexcept;
  ButtonConnection& operator=(ButtonConnection&& o) noexcept;
  ButtonConnection(const ButtonConnection&) = delete;
  ButtonConnection& operator=(const ButtonConnection&) = delete;
  ~ButtonConnection() { Disconnect(); }

  void Disconnect();
  bool connected() const { return id_ != 0; }

 private:
  Ref<Button> button_;
  uint32_t id_ = 0;
};

class Button : public Component {
  BISTRO_COMPONENT(Button)

 public:
  using ListenerId = uint32_t;  // 0 is none
  using Action = InplaceFunction<void()>;

  bool interactable = true;

  ListenerId AddListener(Action action);
  // False when the id is not (or no longer) subscribed.
  bool RemoveListener(ListenerId id);
  void RemoveAllListeners();
  ButtonConnection Connect(Action action) { return ButtonConnection(*this, AddListener(std::move(action))); }
  std::size_t listenerCount() const;

  // A press: runs the listeners in subscription order, only while the button
  // is interactable and its object active. Listeners added during a press
  // first run on the next one; listeners removed during a press do not run
  // if they have not yet. Returns whether the press happened.
  bool Click();
  int clickCount() const { return clickCount_; }

  void Describe(FieldVisitor& v) override;

 private:
  struct Listener {
    ListenerId id = 0;
    Action action;
    bool removed = false;
  };
  void Settle();

  std::vector<Listener> listeners_;
  std::vector<Listener> added_;  // subscribed during a press
  ListenerId nextId_ = 1;
  int pressDepth_ = 0;
  bool anyRemoved_ = false;
  int clickCount_ = 0;
};

}  // namespace bistro
