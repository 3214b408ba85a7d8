#pragma once
// The floating price over a money pile where a customer pays: it rises and
// goes back to its pool.
#include "platform/core/scene.h"
#include "platform/present/world_text.h"

namespace bistro {

class MoneyFeedback : public Component {
  BISTRO_COMPONENT(MoneyFeedback)

 public:
  static constexpr float kRise = 2.0f;          // units of local height
  static constexpr float kRiseSeconds = 0.5f;
  static constexpr float kLongestShowing = 3.0f;  // seconds, should the rise not end it

  Ref<WorldText> textMesh;

  void Describe(FieldVisitor& v) override;
  // Each showing rises from where its caller puts it this frame.
  void OnEnable() override;
  void OnDisable() override;

  // "$" and the price.
  void SetText(int price);
  void SendBackToPool();
  // Gives itself back if it is still shown.
  void CheckIfExists();

 private:
  Routine GiveBackLate();
};

}  // namespace bistro
