#pragma once
// The floor zone where the player starts a dinner: standing still in it for
// one second in all, while a wave waits outside, fills its ring and starts
// the controller's dinner sequence. It also opens the entrance door when a
// dinner starts and closes it when one ends.
#include "dining/dinner/dinner_door.h"
#include "platform/present/animator.h"
#include "platform/ui/ui.h"
#include "shared/callback_list.h"

namespace bistro {

class TrayAreaUI;

class DinnerArea : public Component {
  BISTRO_COMPONENT(DinnerArea)

 public:
  ObjRef DinnerButton;
  Ref<Animator> doorAnim;
  Ref<Image> filledImage;
  ObjRef customerController;  // the object holding the level's controller
  float imgValue = 0;
  Ref<TrayAreaUI> trayAreaUI;
  bool popOut = false;

  // The tutorial's step that introduces the zone, and the last one before it.
  static constexpr int kDinnerTutorialStep = 8;

  void Describe(FieldVisitor& v) override;
  void Start() override;
  void OnTriggerFrameStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  void OpenDinnerArea();
  void PopOutDinnerButton();
  void HideDinnerButton();
  void OpenDoor();
  void CloseDoor();

  // The ring's fill, 0 to 1; kept here too when no ring is authored.
  float fill() const;

 private:
  void SetFill(float amount);
  DinnerDoor* controller() const { return DinnerDoor::On(customerController.get()); }

  float fill_ = 0;
  CallbackConnection onStarted_, onEnded_, onMapChangeEnded_;
};

}  // namespace bistro
