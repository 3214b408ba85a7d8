#pragma once
// Stands in for the tutorial's unlocks until the game has a tutorial: a scene
// with no tutorial in it still opens what the tutorial would open along the
// way (the dinner zone, which hides itself before its step). One frame after
// the start it switches the listed objects on, unless a tutorial is there to
// do it at its own steps.
//
// A scene may also play as if the tutorial had been finished: with
// `stepWithoutTutorial` above 0 and no tutorial in the scene, a stored step
// below it is raised to it before anything else starts, so that what waits
// for a later step (the helpers' purchase zones) is there from the start.
#include <vector>

#include "frame/start_order.h"
#include "platform/core/scene.h"
#include "platform/time/routine.h"

namespace bistro {

class TutorialUnlockStandIn : public Component {
  BISTRO_COMPONENT(TutorialUnlockStandIn)

 public:
  std::vector<ObjRef> unlocks;
  int stepWithoutTutorial = 0;  // 0: the stored step is left alone

  void Describe(FieldVisitor& v) override;
  // Before the components that read the stored step at their first frame.
  int StartOrder() const override { return kStartLevelMap; }
  void Start() override;

 private:
  Routine UnlockAfterFirstFrame();
};

}  // namespace bistro
