#pragma once
// The floating money texts, made once at the start and handed out first in,
// first out.
#include <vector>

#include "frame/money_feedback.h"
#include "platform/core/scene.h"
#include "platform/core/world_instance.h"

namespace bistro {

class MoneyFeedbackPool : public Component {
  BISTRO_COMPONENT(MoneyFeedbackPool)

 public:
  // Enough that, each back within seconds, they never run out in play.
  static constexpr int kCopies = 1000;

  // The first one created; a later one destroys its own object.
  static inline WorldInstance<MoneyFeedbackPool> Instance;

  Ref<MoneyFeedback> feedbackTemplate;
  std::vector<Ref<MoneyFeedback>> moneyFeedbacks;  // idle ones; the first goes out next

  void Describe(FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

  // Shown, for the caller to fill in and place; none (with a log line) when
  // every copy is out.
  MoneyFeedback* GetMoneyFeedback();
  void SendBackToPool(MoneyFeedback& money);
};

}  // namespace bistro
