#pragma once
// The dinner's world: the dinner manager, a stand-in for the level's
// customer controller (its wave, its dinner sequence and its doors), a
// stand-in tutorial, and the player's body on the tray stations' world.
#include <string>
#include <vector>

#include "dining/dinner/dinner_door.h"
#include "dining/dinner/dinner_manager.h"
#include "shared/stored_keys.h"
#include "shared/tutorial_steps.h"
#include "stacks/tray_fixture.h"

namespace bistro::dinner_testing {

class FakeController : public Component, public DinnerDoor {
  BISTRO_COMPONENT(FakeController)

 public:
  bool readyToDinner = false;
  int dinnerSequences = 0;
  std::string doors;  // the door calls, in order

  bool GetReadyForDinner() const override { return readyToDinner; }
  Routine DinnerServeStartButtonEvent() override {
    if (!readyToDinner) co_return;
    readyToDinner = false;
    ++dinnerSequences;
    if (DinnerManager* dinner = DinnerManager::Instance()) dinner->StartDinner();
  }
  void DoorAnim() override { doors += "rattle "; }
  void KillDoorAnimSequences() override { doors += "still "; }
  void OpenDoor() override { doors += "open "; }
  void CloseDoor() override { doors += "close "; }
};

class FakeTutorial : public Component, public TutorialSteps {
  BISTRO_COMPONENT(FakeTutorial)

 public:
  std::vector<std::string> calls;
  void EndTutorial(bool startNext) override { calls.push_back(startNext ? "end next" : "end"); }
  void StartTutorial(int id, bool save) override {
    calls.push_back("start " + std::to_string(id) + (save ? " saved" : ""));
  }
};

struct DinnerFixture : testing::TrayFixture {
  DinnerManager* dinner = nullptr;
  FakeController* controller = nullptr;
  FakeTutorial* tutorial = nullptr;

  void SetUp() override {
    TrayFixture::SetUp();
    dinner = Object("Dinner")->AddComponent<DinnerManager>();
    controller = Object("Controller")->AddComponent<FakeController>();
    tutorial = Object("Tutorial")->AddComponent<FakeTutorial>();
  }

  void Step(int step) { w.store->SetInt(StoredKeys::kCurrentTutorial, step); }
};

}  // namespace bistro::dinner_testing
