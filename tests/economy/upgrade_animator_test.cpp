/*
 * Follows one purchase from the button press to the return of the upgrade panel. The press puts
 * the panel away, a copy of the hidden label rises over each active anchor, and once the labels
 * are gone the panel comes back. Time moves only through Run, so the checks depend on the running
 * total of the waits.
 */
#include "economy/upgrade_animator.h"

#include <gtest/gtest.h>

#include "economy/upgrade_fixture.h"
#include "economy/upgrade_panel.h"
#include "platform/present/world_text.h"

namespace bistro::economy_testing {
namespace {

using UpgradeAnimatorTest = UpgradeFixture;
using T = Upgrade::upgradeTypes;

// Counts direct children only. The hidden template is also named "Label" but hangs under no
// anchor, so it is never counted.
int Labels(GameObject* anchor) {
  int n = 0;
  for (GameObject* c : anchor->children())
    if (c->name() == "Label") ++n;
  return n;
}

TEST_F(UpgradeAnimatorTest, APurchaseRaisesALabelOverEachActiveAnchorWhileThePanelIsAway) {
  Panel tray;
  UpgradeAnimator* anim = nullptr;
  UpgradePanel* panel = nullptr;
  GameObject *hired = nullptr, *notHired = nullptr;
  BuildUpgrades(1000, [&] {
    GameObject* panelObject = w().scene.CreateObject("Panel");
    panel = panelObject->AddComponent<UpgradePanel>();
    panel->panelIndex = 1;
    tray = ButtonFor(T::PLAYERTRAY);
    tray.button->gameObject().SetParent(panelObject);
    anim = tray.button->gameObject().AddComponent<UpgradeAnimator>();
    GameObject* label = w().scene.CreateObject("Label");
    w().scene.CreateObject("Text", label)->AddComponent<WorldText>();
    label->SetActive(false);
    anim->animElement = label;
    anim->upgradeName = "+1 tray";
    anim->animPosOffset = {0, 3, 0};
    anim->animMoveOffset = {0, 1, 0};
    hired = w().scene.CreateObject("Waiter");
    hired->SetPosition({4, 0, 0});
    notHired = w().scene.CreateObject("Cook");
    notHired->SetActive(false);
    // The inactive anchor sits between two active ones, so dropping it must not make the walk skip
    // the waiter behind it.
    anim->animPosRefs = {player, notHired, hired};
  });
  EXPECT_EQ(anim->upgradePanel.get(), panel) << "found among its parents";
  ASSERT_TRUE(tray.press->Click());
  EXPECT_EQ(TrayCapacity(), 5);
  Run(0.12f);
  EXPECT_FALSE(panel->gameObject().activeSelf());
  EXPECT_EQ(panel->panelCached, 1);
  ASSERT_EQ(anim->animPosRefs.size(), 2u) << "the inactive anchor is dropped for good";
  ASSERT_EQ(Labels(player), 1);
  ASSERT_EQ(Labels(hired), 1);
  GameObject* overWaiter = hired->Find("Label");
  EXPECT_EQ(overWaiter->GetComponentInChildren<WorldText>()->text, "+1 tray");
  EXPECT_NEAR(overWaiter->position().x, 4.0f, 1e-4f);
  // The waiter stands at (4, 0, 0) and the offset adds 3 in height, so the label begins at (4, 3,
  // 0). The move offset of 1 later takes it to 4.
  EXPECT_NEAR(overWaiter->position().y, 3.0f, 1e-4f);
  Run(0.8f + 0.65f);
  EXPECT_NEAR(overWaiter->position().y, 4.0f, 1e-3f) << "risen by the move offset";
  Run(0.9f + 1.1f);
  EXPECT_EQ(Labels(hired), 0);
  EXPECT_TRUE(panel->gameObject().activeSelf());
  // The cached index outlives the panel's return for a moment, and is back at -1 after this extra
  // wait.
  Run(0.15f);
  EXPECT_EQ(panel->panelCached, -1);
}

}  // namespace
}  // namespace bistro::economy_testing
