#pragma once
// The level's customer controller as the dinner zone and the dining-room wall
// need it: whether a wave waits outside, the sequence that starts the dinner,
// and the entrance door. The controller implements it on its component; the
// zone and the wall are authored with the controller's object and find it
// there (DinnerDoor::On). Without one the zone never starts a dinner and the
// doors stay as they are.
#include "platform/core/scene.h"
#include "platform/time/routine.h"

namespace bistro {

class DinnerDoor {
 public:
  // `readyToDinner`: a wave is waiting and the dinner can be started.
  virtual bool GetReadyForDinner() const = 0;
  // Starts the dinner and releases the wave. It runs as the dinner zone's
  // sequence, so it stops with the zone, not with the controller: after each
  // wait it must find the controller again (through a Ref) before using it.
  virtual Routine DinnerServeStartButtonEvent() = 0;
  // The rattle of the door while a large wave waits, until killed.
  virtual void DoorAnim() = 0;
  virtual void KillDoorAnimSequences() = 0;
  virtual void OpenDoor() = 0;
  virtual void CloseDoor() = 0;

  // The one on `obj` or its parents; none if there is none.
  static DinnerDoor* On(const GameObject* obj);

 protected:
  ~DinnerDoor() = default;
};

}  // namespace bistro
