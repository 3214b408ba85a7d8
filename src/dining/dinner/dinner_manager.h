#pragma once
// Whether a dinner is running, and the three moments the rest of the game
// hears about: a dinner started, a dinner ended, and a dinner cut short by
// leaving the city. Subscribers keep the connection Add gives them.
//
//   onEnded_ = DinnerManager::Instance()->OnDinnerEnded().Add([this] { SpawnCostumers(); });
#include "dining/orders/dinner_events.h"
#include "frame/singleton.h"
#include "platform/ui/ui.h"
#include "shared/callback_list.h"

namespace bistro {

class DinnerManager : public SceneDependentSingleton<DinnerManager>, public DinnerEvents {
  BISTRO_COMPONENT(DinnerManager)

 public:
  Ref<Button> startDinnerButton;

  void Describe(FieldVisitor& v) override;

  CallbackList& OnDinnerStarted() override { return onDinnerStarted_; }
  CallbackList& OnDinnerEnded() { return onDinnerEnded_; }
  CallbackList& OnMapChangeDinnerEnded() { return onMapChangeDinnerEnded_; }

  bool OnDinner() const { return onDinner_; }

  void StartDinner();
  void EndDinner();
  // Ends the dinner because the player leaves the city.
  void EndMapChangeDinner();

 private:
  void CloseTheDinner();

  CallbackList onDinnerStarted_;
  CallbackList onDinnerEnded_;
  CallbackList onMapChangeDinnerEnded_;
  bool onDinner_ = false;
};

}  // namespace bistro
