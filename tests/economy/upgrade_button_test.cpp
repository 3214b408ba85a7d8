/*
 * An upgrade button shows the level, price and name of its own upgrade type and allows a press
 * only while the upgrade can be bought. A press goes to the UpgradeManager, and a purchase
 * refreshes the other buttons too, since the balance they depend on has changed. The manager
 * checks the money again for itself, so a button that is out of date cannot overspend. A helper
 * upgrade also hides its details until a helper is active.
 */
#include "economy/upgrade_button.h"

#include <gtest/gtest.h>

#include "economy/helper_ui_black_out.h"
#include "economy/upgrade_fixture.h"

namespace bistro::economy_testing {
namespace {

using UpgradeButtonTest = UpgradeFixture;
using T = Upgrade::upgradeTypes;

TEST_F(UpgradeButtonTest, ShowsLevelPriceAndNameAndIsPressableWhileAffordable) {
  Panel tray, food;
  // With 60, both the tray at 40 and the food at 50 can be afforded. Buying the tray leaves 20,
  // which is below the next tray price of 80 and the food price of 50, so one press must turn both
  // buttons off.
  BuildUpgrades(60, [&] {
    tray = ButtonFor(T::PLAYERTRAY);
    food = ButtonFor(T::PLAYERFOOD);
  });
  EXPECT_EQ(tray.info->text, "Lvl. 1");
  EXPECT_EQ(tray.price->text, "40");
  EXPECT_EQ(tray.name->text, "Tray capacity");
  EXPECT_TRUE(tray.press->interactable);
  EXPECT_FALSE(tray.blackOut->activeSelf());
  EXPECT_TRUE(food.press->interactable);

  // A press buys the button's own type; every button refreshes after it.
  ASSERT_TRUE(tray.press->Click());
  EXPECT_EQ(TrayCapacity(), 5);
  EXPECT_EQ(tray.info->text, "Lvl. 2");
  EXPECT_EQ(tray.price->text, "80");
  EXPECT_FALSE(tray.press->interactable);
  EXPECT_TRUE(tray.blackOut->activeSelf());
  EXPECT_FALSE(food.press->interactable) << "20 left for a price of 50";
}

TEST_F(UpgradeButtonTest, TheLastLevelReadsMaxAndCannotBePressed) {
  // Stored levels count from 0, so 2 is the last of the tray's three levels and gives a capacity
  // of 7.
  w().store->SetInt("UpgradePLAYERTRAY", 2);
  Panel tray;
  // Far more money than any price, so the button can only be held back by the level.
  BuildUpgrades(100000, [&] { tray = ButtonFor(T::PLAYERTRAY); });
  EXPECT_EQ(tray.info->text, "MAX");
  EXPECT_EQ(tray.price->text, "MAX");
  EXPECT_FALSE(tray.money->activeSelf());
  EXPECT_TRUE(tray.blackOut->activeSelf());
  EXPECT_FALSE(tray.press->interactable);
  EXPECT_EQ(TrayCapacity(), 7);
}

TEST_F(UpgradeButtonTest, TheTutorialsTrayStepHoldsOnlyTheTrayButton) {
  // The tray costs 40 and the player has 1000, so it is the tutorial step that holds the button.
  // The food button staying pressable shows that the hold is not general.
  w().store->SetInt("CurrentTutorial*", 10);
  Panel tray, food;
  BuildUpgrades(1000, [&] {
    tray = ButtonFor(T::PLAYERTRAY);
    food = ButtonFor(T::PLAYERFOOD);
  });
  EXPECT_FALSE(tray.press->interactable);
  EXPECT_TRUE(tray.blackOut->activeSelf());
  EXPECT_TRUE(food.press->interactable);
}

TEST_F(UpgradeButtonTest, MoneySpentSinceTheLastRefreshMakesAPressRefused) {
  Panel food;
  BuildUpgrades(60, [&] { food = ButtonFor(T::PLAYERFOOD); });
  int refused = 0;
  CallbackConnection onRefuse = manager->whenCantBuy.Add([&] { ++refused; });
  // The button was last refreshed with 60 in hand and stays pressable after this. The press is
  // therefore accepted by the button and refused by the manager, as 30 does not cover 50.
  MoneyManager::Decrement(30, true);
  ASSERT_TRUE(food.press->Click());
  EXPECT_EQ(refused, 1);
  EXPECT_EQ(StoredInt("UpgradePLAYERFOOD", 0), 0);
  // Only the 30 taken above is gone; the refused press costs nothing.
  EXPECT_EQ(MoneyManager::money(), 30);
}

TEST_F(UpgradeButtonTest, AHelperUpgradeIsASilhouetteUntilAHelperIsHired) {
  Panel dish;
  HelperUIBlackOut* silhouette = nullptr;
  GameObject *helper = nullptr, *buy = nullptr;
  Text* line = nullptr;
  Image* sprite = nullptr;
  BuildUpgrades(1000, [&] {
    dish = ButtonFor(T::HELPERDISH);
    GameObject* o = &dish.button->gameObject();
    o->SetActive(false);  // the panel is closed
    helper = w().scene.CreateObject("Waiter");
    helper->SetActive(false);
    buy = w().scene.CreateObject("Buy", o);
    line = w().scene.CreateObject("Locked", o)->AddComponent<Text>();
    sprite = w().scene.CreateObject("Picture", o)->AddComponent<Image>();
    silhouette = o->AddComponent<HelperUIBlackOut>();
    silhouette->upgradeSprite = sprite;
    silhouette->infoText = dish.info;
    silhouette->nameText = dish.name;
    silhouette->blackOutTxt = line;
    silhouette->purchaseButton = buy;
    silhouette->infoTxt = "Hire a waiter first";
    silhouette->helpers = {helper};
    // The object stays inactive until its references are filled in, so the silhouette first
    // becomes active with its helper list and texts complete.
    o->SetActive(true);
  });
  EXPECT_EQ(dish.name->text, "???");
  EXPECT_EQ(dish.info->text, "???");
  EXPECT_EQ(sprite->color.r, 0.0f);
  // Black but fully opaque: the picture is still drawn, as a silhouette.
  EXPECT_EQ(sprite->color.a, 1.0f);
  EXPECT_FALSE(buy->activeSelf());
  EXPECT_TRUE(line->gameObject().activeSelf());
  EXPECT_EQ(line->text, "Hire a waiter first");

  // Hired; the next time the panel shows the button it is the upgrade again.
  helper->SetActive(true);
  // Hiring alone does not bring the upgrade's details back here; switching the button off and on
  // stands for closing and reopening the panel.
  dish.button->gameObject().SetActive(false);
  dish.button->gameObject().SetActive(true);
  EXPECT_EQ(dish.name->text, "HELPERDISH");
  EXPECT_EQ(dish.info->text, "Lvl. 1");
  EXPECT_EQ(dish.name->color.r, 1.0f);
  EXPECT_TRUE(buy->activeSelf());
  EXPECT_FALSE(line->gameObject().activeSelf());
}

}  // namespace
}  // namespace bistro::economy_testing
