#include "frame/tutorial_unlock_stand_in.h"

#include <gtest/gtest.h>

#include "economy/helper_ownership.h"
#include "platform/core/world.h"
#include "shared/tutorial_steps.h"

namespace bistro {
namespace {

// Its presence as a TutorialSteps component is what counts; the empty methods keep it from
// touching the stored step itself.
struct StandInTutorial : Component, TutorialSteps {
  BISTRO_COMPONENT(StandInTutorial)
 public:
  void EndTutorial(bool) override {}
  void StartTutorial(int, bool) override {}
};

struct TutorialUnlockStandInTest : ::testing::Test {
  static constexpr float kDt = 1 / 60.0f;
  World w;
  GameObject* unlocked = nullptr;
  GameObject* helperZone = nullptr;

  // The stand-in listing one object to switch on, and a helper's purchase
  // zone, which hides itself at its first frame before the staff's step.
  void Build(int stepWithoutTutorial, bool withTutorial) {
    w.scene.BeginLoading();
    helperZone = w.scene.CreateObject("WaiterZone");
    helperZone->AddComponent<HelperOwnerShip>()->openAmount = 100;
    unlocked = w.scene.CreateObject("DinnerZone");
    unlocked->SetActive(false);
    auto* standIn = w.scene.CreateObject("TutorialUnlocks")->AddComponent<TutorialUnlockStandIn>();
    standIn->unlocks = {unlocked};
    standIn->stepWithoutTutorial = stepWithoutTutorial;
    if (withTutorial) w.scene.CreateObject("Tutorial")->AddComponent<StandInTutorial>();
    w.Boot();
    w.Frame(kDt);
    w.Frame(kDt);
  }
};

struct Case {
  const char* what;
  int stored;  // -1: nothing stored
  int stepWithoutTutorial;
  bool withTutorial;
  int storedAfter;  // -1: still nothing stored
  bool helperZoneShown, unlockedShown;
};

// The step ends as the larger of the two: 5 against 100 gives 100, while 120 stays 120. A step of
// 0 raises nothing but still unlocks, so the fourth row shows the object while the helper zone
// stays hidden.
const Case kCases[] = {
    {"a fresh save plays as after the tutorial", -1, 100, false, 100, true, true},
    {"a step stored below it is raised", 5, 100, false, 100, true, true},
    {"a later step stored is kept", 120, 100, false, 120, true, true},
    {"without a step to raise to, the stored step is left alone", -1, 0, false, -1, false, true},
    {"a tutorial in the scene keeps its own steps and unlocks", -1, 100, true, -1, false, false},
};

struct TutorialUnlockStandInCase : TutorialUnlockStandInTest, ::testing::WithParamInterface<Case> {};

TEST_P(TutorialUnlockStandInCase, RaisesTheStoredStepOnlyWithoutATutorial) {
  const Case& c = GetParam();
  SCOPED_TRACE(c.what);
  // Must come before Build, whose first frames read the step. A -1 is not written, so the key is
  // really absent.
  if (c.stored >= 0) w.store->SetInt("CurrentTutorial*", c.stored);
  Build(c.stepWithoutTutorial, c.withTutorial);
  EXPECT_EQ(w.store->GetInt("CurrentTutorial*", -1), c.storedAfter);
  EXPECT_EQ(helperZone->activeSelf(), c.helperZoneShown) << "the helper zone reads the step at its first frame";
  EXPECT_EQ(unlocked->activeSelf(), c.unlockedShown);
}

INSTANTIATE_TEST_SUITE_P(Steps, TutorialUnlockStandInCase, ::testing::ValuesIn(kCases));

}  // namespace
}  // namespace bistro
