/*
 * Keeps a queue of hidden price texts made up front, so that showing one needs no new object.
 * Start fills the queue with copies of the template, GetMoneyFeedback takes from the front and
 * activates, and SendBackToPool deactivates and adds at the back.
 */
#include "frame/money_feedback_pool.h"

#include "platform/core/component_registry.h"
#include "platform/core/world.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(MoneyFeedbackPool);

void MoneyFeedbackPool::Describe(FieldVisitor& v) { Field(v, "feedbackTemplate", feedbackTemplate); }

void MoneyFeedbackPool::Awake() {
  MoneyFeedbackPool* registered = Instance.In(gameObject().scene());
  if (!registered) {
    Instance = this;
  } else if (registered != this) {
    gameObject().scene().Destroy(&gameObject());
  }
}

void MoneyFeedbackPool::Start() {
  MoneyFeedback* original = feedbackTemplate.get();
  if (!original) {
    World& w = gameObject().scene().world();
    w.log.Error("MoneyFeedbackPool: " + gameObject().Path() + " has no feedbackTemplate to copy");
    return;
  }
  // One allocation up front, instead of repeated regrowth while the copies are added.
  moneyFeedbacks.reserve(moneyFeedbacks.size() + kCopies);
  for (int i = 0; i < kCopies; ++i) {
    GameObject* copy = gameObject().scene().Instantiate(original->gameObject(), &gameObject(), false);
    copy->SetActive(false);
    moneyFeedbacks.emplace_back(copy->GetComponent<MoneyFeedback>());
  }
}

MoneyFeedback* MoneyFeedbackPool::GetMoneyFeedback() {
  while (!moneyFeedbacks.empty()) {
    MoneyFeedback* next = moneyFeedbacks.front().get();
    moneyFeedbacks.erase(moneyFeedbacks.begin());
    if (!next) continue;  // destroyed while idle
    // Activation runs the feedback's OnEnable, so its rise is already set up when the caller
    // receives it.
    next->gameObject().SetActive(true);
    return next;
  }
  gameObject().scene().world().log.Error("MoneyFeedbackPool: every money feedback is out");
  return nullptr;
}

// Expects a feedback that is out: one returned twice would stand in the queue twice and could go
// to two callers.
void MoneyFeedbackPool::SendBackToPool(MoneyFeedback& money) {
  money.gameObject().SetActive(false);
  moneyFeedbacks.emplace_back(&money);
}

}  // namespace bistro
