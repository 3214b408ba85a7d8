/*
 * Turns the time a player stands still in the zone into the start of a dinner. The stay callback
 * checks the player and the door controller's readiness, then adds frame time until the ring is
 * full, which launches the controller's sequence once; leaving the zone empties the ring.
 * Separately, the dinner manager's events drive the entrance door through the same controller.
 */
#include "dining/dinner/dinner_area.h"

#include <algorithm>
#include <cmath>

#include "dining/dinner/dinner_manager.h"
#include "dining/dinner/tray_area_ui.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"
#include "player/player_controller.h"
#include "shared/tags.h"
#include "shared/tutorial_steps.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(DinnerArea);

void DinnerArea::Describe(FieldVisitor& v) {
  Field(v, "DinnerButton", DinnerButton);
  Field(v, "doorAnim", doorAnim);
  Field(v, "filledImage", filledImage);
  Field(v, "customerController", customerController);
  Field(v, "imgValue", imgValue);
  Field(v, "trayAreaUI", trayAreaUI);
  Field(v, "popOut", popOut);
}

void DinnerArea::Start() {
  trayAreaUI = GetComponent<TrayAreaUI>();
  // Before its tutorial step the zone is not there; the tutorial's unlock
  // lists bring it back.
  if (TutorialSteps::StoredStep() < kDinnerTutorialStep) gameObject().SetActive(false);
  // The connections are kept in members because the callbacks capture this zone. Both kinds of
  // ending, normal and by city change, close the door.
  if (DinnerManager* dinner = DinnerManager::Instance()) {
    onStarted_ = dinner->OnDinnerStarted().Add([this] { OpenDoor(); });
    onEnded_ = dinner->OnDinnerEnded().Add([this] { CloseDoor(); });
    onMapChangeEnded_ = dinner->OnMapChangeDinnerEnded().Add([this] { CloseDoor(); });
  }
  imgValue = 0;
}

void DinnerArea::OnTriggerFrameStay(Collider& other) {
  GameObject& body = other.gameObject();
  if (!body.CompareTag(Tags::kPlayer)) return;
  DinnerDoor* door = controller();
  if (!door || !door->GetReadyForDinner()) return;
  PlayerController* player = body.GetComponentInParent<PlayerController>();
  if (!player) player = PlayerController::Instance();
  // Moving only pauses the count and does not reset it: 0.4 seconds standing, a few steps inside
  // the zone and 0.6 seconds more still fill the ring.
  if (player && player->is_moving) return;
  OpenDinnerArea();
}

void DinnerArea::OnTriggerExit(Collider& other) {
  if (!other.gameObject().CompareTag(Tags::kPlayer)) return;
  SetFill(0);
  imgValue = 0;
}

void DinnerArea::OpenDinnerArea() {
  // A full ring blocks further counting, so the sequence starts once per fill. It stays full until
  // the player leaves the zone, and only then can it fill again.
  if (fill() >= 1) return;
  imgValue += world().time.deltaTime;
  SetFill(imgValue);
  if (fill() < 1) return;
  // Started on this zone, so the sequence's life is tied to the zone and not to the controller
  // that supplies it.
  if (DinnerDoor* door = controller()) StartCoroutine(door->DinnerServeStartButtonEvent());
  TutorialSteps::EndIfStep(kDinnerTutorialStep, false);
}

void DinnerArea::PopOutDinnerButton() {
  // The flag keeps repeated calls from restarting the tween; HideDinnerButton clears it so that
  // the button can pop out again.
  if (popOut) return;
  popOut = true;
  if (GameObject* button = DinnerButton.get()) world().tweens.Scale(*button, 10.0f, 0.2f).SetEase(Ease::OutBack);
}

void DinnerArea::HideDinnerButton() {
  popOut = false;
  if (GameObject* button = DinnerButton.get()) button->SetLocalScale({0, 0, 0});
}

void DinnerArea::OpenDoor() {
  if (DinnerDoor* door = controller()) {
    door->KillDoorAnimSequences();
    door->OpenDoor();
  }
}

void DinnerArea::CloseDoor() {
  if (DinnerDoor* door = controller()) door->CloseDoor();
}

float DinnerArea::fill() const {
  if (Image* ring = filledImage.get()) return ring->fillAmount();
  return fill_;
}

void DinnerArea::SetFill(float amount) {
  // NaN would pass through the clamp unchanged, so it is stored as 0. The copy is kept even with a
  // ring, and fill() falls back to it when there is none.
  fill_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
  if (Image* ring = filledImage.get()) ring->SetFillAmount(amount);
}

}  // namespace bistro
