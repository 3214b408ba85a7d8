/*
 * Runs a simple counter's intake as a coroutine that the player's entry starts and that takes one
 * dish per takePeriod. It ends when the counter is full, when no accepted dish is carried, or when
 * the exit trigger has raised isStop, the flag the two sides share.
 */
#include "dining/counters/dish_counter.h"

#include "dining/counters/dish_intake.h"
#include "dining/counters/tray_text_manager.h"
#include "dining/orders/level_dining.h"
#include "dining/orders/service_manager.h"
#include "shared/tags.h"

namespace bistro {

void DishCounter::Describe(FieldVisitor& v) {
  StackManager::Describe(v);
  Field(v, "maxCapacity", maxCapacity);
  Field(v, "types", types);
  Field(v, "lastType", lastType);
  Field(v, "price", price);
  Field(v, "isStop", isStop);
  Field(v, "timeSinceLastStack", timeSinceLastStack);
  Field(v, "takePeriod", takePeriod);
}

void DishCounter::OnDisable() { StopAllCoroutines(); }

void DishCounter::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag(Tags::kPlayer)) return;
  isStop = false;
  StartCoroutine(TakeFromPlayer());
}

void DishCounter::OnTriggerExit(Collider& other) {
  // Only raises the flag: the loop reads it after its current wait, at most about takePeriod
  // later.
  if (other.gameObject().CompareTag(Tags::kPlayer)) isStop = true;
}

Routine DishCounter::TakeFromPlayer() {
  while (count() < maxCapacity && !isStop) {
    TakenDish taken = TakeDishFromPlayer(*this, types);
    // Running out of dishes ends the loop rather than polling, so the player must enter again to
    // deliver more.
    if (!taken.moved) co_return;
    lastType = taken.kind;
    if (ServiceManager* orders = ActiveServiceManager()) orders->AddFood(1);
    if (TrayTextManager* label = ActiveTrayTextManager()) label->ChangeText();
    AfterDish();
    HideInputVisual();
    co_await Seconds(takePeriod);
  }
}

}  // namespace bistro
