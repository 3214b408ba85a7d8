#include "stacks/transfer_timer.h"

#include "platform/core/world.h"

namespace bistro {

const TransferRule* TransferTimer::Recognise(std::span<const TransferRule> rules, const GameObject& body) {
  for (const TransferRule& r : rules)
    if (body.CompareTag(r.tag)) return &r;
  return nullptr;
}

float TransferTimer::StepTime() {
  const GameTime& t = world().time;
  return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}

}  // namespace bistro
