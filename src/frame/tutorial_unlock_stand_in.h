#pragma once
// Stands in for the tutorial's unlocks until the game has a tutorial: a scene
// with no tutorial in it still opens what the tutorial would open along the
// way (the dinner zone, which hides itself before its step). One frame after
// the start it switches the listed objects on, unless a tutorial is there to
// do it at its own steps.
#include <vector>

#include "platform/core/scene.h"
#include "platform/time/routine.h"

namespace bistro {

class TutorialUnlockStandIn : public Component {
  BISTRO_COMPONENT(TutorialUnlockStandIn)

 public:
  std::vector<ObjRef> unlocks;

  void Describe(FieldVisitor& v) override;
  void Start() override;

 private:
  Routine UnlockAfterFirstFrame();
};

}  // namespace bistro
