/*
 * Floats a price text upward and then hands its object back to the pool. Activation drives it:
 * OnEnable starts the rise, whose completion returns the object, and a coroutine that returns it
 * later if it is still active. The pool deactivates what it gets back, which ends in OnDisable.
 */
#include "frame/money_feedback.h"

#include <charconv>

#include "frame/money_feedback_pool.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(MoneyFeedback);

void MoneyFeedback::Describe(FieldVisitor& v) { Field(v, "textMesh", textMesh); }

void MoneyFeedback::OnEnable() {
  gameObject().scene().world().tweens.LocalMove(gameObject(), {0, kRise, 0}, kRiseSeconds)
      .SetRelative()
      .OnComplete([this] { SendBackToPool(); });
  StartCoroutine(GiveBackLate());
}

// A feedback put away early takes its rise with it, so the rise cannot hand
// it back a second time.
void MoneyFeedback::OnDisable() { gameObject().scene().world().tweens.KillTweensOf(gameObject()); }

Routine MoneyFeedback::GiveBackLate() {
  co_await Seconds(kLongestShowing);
  CheckIfExists();
}

void MoneyFeedback::SetText(int price) {
  WorldText* label = textMesh.get();
  if (!label) return;
  // Sixteen characters hold the longest int, "-2147483648" with 11, so ec needs no check.
  char digits[16];
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, price);
  label->text.assign("$");
  label->text.append(digits, end);
}

void MoneyFeedback::SendBackToPool() {
  if (MoneyFeedbackPool* pool = MoneyFeedbackPool::Instance.get()) {
    pool->SendBackToPool(*this);
  } else {
    // With no pool left to take it, hiding the object still ends the showing.
    gameObject().SetActive(false);
  }
}

void MoneyFeedback::CheckIfExists() {
  if (gameObject().activeSelf()) SendBackToPool();
}

}  // namespace bistro
