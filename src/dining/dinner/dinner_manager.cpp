/*
 * Holds the running flag and announces its changes. Each transition sets the state first, then
 * calls the subscribers, then deals with the versus offer, so a subscriber that asks OnDinner()
 * already gets the new answer.
 */
#include "dining/dinner/dinner_manager.h"

#include "dining/dinner/versus_offer.h"
#include "dining/tables/table_manager.h"
#include "platform/core/component_registry.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(DinnerManager);

namespace {
// The seam is given a function, not a pointer, so the instance is looked up when asked for and not
// at static initialisation.
const Seam<DinnerEvents>::Provide kTheDinner{[]() -> DinnerEvents* { return DinnerManager::Instance(); }};
}  // namespace

void DinnerManager::Describe(FieldVisitor& v) {
  Field(v, "startDinnerButton", startDinnerButton);
  Field(v, "OnDinner", onDinner_);
}

void DinnerManager::StartDinner() {
  onDinner_ = true;
  if (Button* button = startDinnerButton.get()) button->interactable = false;
  onDinnerStarted_.Invoke();
  if (VersusOffer* offer = Seam<VersusOffer>::Find()) offer->DisableCanvasReady();
}

void DinnerManager::EndDinner() {
  CloseTheDinner();
  onDinnerEnded_.Invoke();
  if (VersusOffer* offer = Seam<VersusOffer>::Find(); offer && offer->pvpButtonRequest()) offer->EnableCanvasReady();
}

void DinnerManager::EndMapChangeDinner() {
  CloseTheDinner();
  onMapChangeDinnerEnded_.Invoke();
  if (VersusOffer* offer = Seam<VersusOffer>::Find(); offer && offer->pvpButtonRequest()) offer->EnableCanvasReady();
}

void DinnerManager::CloseTheDinner() {
  onDinner_ = false;
  // Seat counting starts again from the first table for the next dinner.
  if (TableManager* tables = ActiveTableManager()) tables->tableIndex = 0;
}

}  // namespace bistro
