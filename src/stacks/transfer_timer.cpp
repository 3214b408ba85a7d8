/*
 * Matches a body to a station's rules by tag, the first match winning, and supplies the timer's
 * frame time.
 */
#include "stacks/transfer_timer.h"

#include "platform/core/world.h"

namespace bistro {

const TransferRule* TransferTimer::Recognise(std::span<const TransferRule> rules, const GameObject& body) {
  for (const TransferRule& r : rules)
    if (body.CompareTag(r.tag)) return &r;
  return nullptr;
}

float TransferTimer::StepTime() { return world().time.deltaTime; }

}  // namespace bistro
