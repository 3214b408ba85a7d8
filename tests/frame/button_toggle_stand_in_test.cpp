/*
 * A press on the opener flips the active state of each object in its toggles list, so one button
 * can close a panel and open another thing at once. Build wires the list before Boot and runs a
 * frame, after which the tests press the button directly.
 */
#include "frame/button_toggle_stand_in.h"

#include <gtest/gtest.h>

#include "platform/core/world.h"

namespace bistro {
namespace {

struct ButtonToggleStandInTest : ::testing::Test {
  static constexpr float kDt = 1 / 60.0f;
  World w;
  GameObject* opener = nullptr;
  GameObject* panel = nullptr;
  GameObject* hint = nullptr;
  Button* button = nullptr;

  // An opener button switching a panel shown at start and a hint hidden at
  // start.
  void Build() {
    w.scene.BeginLoading();
    panel = w.scene.CreateObject("Panel");
    hint = w.scene.CreateObject("Hint");
    // The two objects start in opposite states, so setting both to one shared value would fail the
    // test.
    hint->SetActive(false);
    opener = w.scene.CreateObject("Opener");
    button = opener->AddComponent<Button>();
    opener->AddComponent<ButtonToggleStandIn>()->toggles = {panel, hint};
    w.Boot();
    w.Frame(kDt);
  }
};

TEST_F(ButtonToggleStandInTest, EachPressSwitchesEveryListedObjectTheOtherWay) {
  Build();
  ASSERT_TRUE(button->Click());
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(hint->activeSelf());
  ASSERT_TRUE(button->Click());
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_FALSE(hint->activeSelf());
}

TEST_F(ButtonToggleStandInTest, AListedObjectDestroyedMeanwhileIsPassedOver) {
  Build();
  w.scene.Destroy(hint);
  // The frame lets the destruction finish before the press, leaving a dead entry in the list ahead
  // of the Click.
  w.Frame(kDt);
  ASSERT_TRUE(button->Click());
  EXPECT_FALSE(panel->activeSelf());
}

}  // namespace
}  // namespace bistro
