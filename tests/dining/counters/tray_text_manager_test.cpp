/*
 * Checks that the tray label switches between its warning and its count as the station's tray
 * stack fills and empties. The fixture wires the label to a real, empty stack and plays one frame,
 * so the label has already looked once when the test begins.
 */
#include "dining/counters/tray_text_manager.h"

#include <gtest/gtest.h>

#include "dining/dining_fixture.h"

namespace bistro {
namespace {

using dining_testing::DiningFixture;
using kitchen_testing::Shown;

struct TrayLabelTest : DiningFixture {
  TrayTextManager* label = nullptr;
  TrayTakeStackManager* trays = nullptr;
  void SetUp() override {
    DiningFixture::SetUp();
    GameObject* station = Object("TrayStation");
    trays = station->AddComponent<TrayTakeStackManager>();
    GameObject* o = Object("TrayLabel");
    label = o->AddComponent<TrayTextManager>();
    label->parent = Object("Warning", {}, o);
    label->trayCountObject = Object("Count", {}, o);
    label->text = label->parent->AddComponent<Text>();
    label->trayText = label->trayCountObject->AddComponent<Text>();
    label->trayStack = trays;
    w.Frame(kFrame);
  }
};

TEST_F(TrayLabelTest, TheLabelWarnsOfAnEmptyStationAndShowsTheCountOtherwise) {
  struct Case {
    int trays;
    bool warning;
  };
  EXPECT_TRUE(Shown(label->parent.get())) << "its first frame already looked";
  EXPECT_EQ(label->text->text, "NO TRAY");
  // The stack grows to 1 and 3, then drains to 0, so the warning is seen to go away and to come
  // back.
  for (Case c : {Case{1, false}, Case{3, false}, Case{0, true}}) {
    while (trays->count() < c.trays) trays->AddStack("PlateReady", {}, 1.5f, false, false);
    while (trays->count() > c.trays) pool->SendBack(trays->RemoveStack());
    // Cleared so that "NO TRAY" can only come from this ChangeText, and so that a stocked station
    // is seen to leave the text alone.
    label->text->text = "";
    label->ChangeText();
    EXPECT_EQ(Shown(label->parent.get()), c.warning) << c.trays;
    EXPECT_EQ(Shown(label->trayCountObject.get()), !c.warning) << c.trays;
    EXPECT_EQ(label->text->text, c.warning ? "NO TRAY" : "") << c.trays;
  }
  // The stack is empty by now, so the number shown is the argument and not the stack's own count.
  label->SetTrayCount(12);
  EXPECT_EQ(label->trayText->text, "12");
  EXPECT_EQ(TrayCountLabel::Find(), label) << "the tray stacks find it";
}

}  // namespace
}  // namespace bistro
