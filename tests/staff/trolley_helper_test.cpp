/*
 * Checks how a trolley takes and gives up pots, and how its pusher's collect and drop states
 * respond to a loaded trolley. Every test starts with a helper at the origin pushing a trolley of
 * capacity two with two inactive slots. Two tests call AddPot and RemovePot directly; the last
 * also lets the helper walk between a pot and a counter. Pots leave in the reverse of the order
 * they came, and the pusher's backward pose lasts from the first pot on until the last is off.
 */
#include "staff/trolley_helper.h"

#include <gtest/gtest.h>

#include "staff/staff_fixture.h"

namespace bistro::testing {
namespace {

struct TrolleyHelperTest : StaffFixture {
  Helper* pusher = nullptr;
  TrolleyHelper* trolley = nullptr;

  void SetUp() override {
    StaffFixture::SetUp();
    pusher = MakeHelper("PotHelper", {0, 0, 0});
    pusher->potHelper = true;
    GameObject* t = w.scene.CreateObject("Trolley", &pusher->gameObject());
    t->SetLocalPosition({0, 0, 1});
    trolley = t->AddComponent<TrolleyHelper>();
    trolley->helper = pusher;
    trolley->capacity = 2;
    trolley->localPotPos = {0, 0.3f, 0};
    for (int k = 0; k < 2; ++k) {
      GameObject* slot = w.scene.CreateObject("Slot" + std::to_string(k), t);
      slot->SetLocalPosition({0, 0, 0.5f * static_cast<float>(k)});
      slot->SetActive(false);
      trolley->trolleyRenderers.emplace_back(slot);
    }
    pusher->trolleyHelper = trolley;
    // Activated last, so that the helper starts with its trolley, capacity and slots already in
    // place.
    pusher->gameObject().SetActive(true);
  }
  GameObject* Slot(int k) { return trolley->trolleyRenderers[static_cast<std::size_t>(k)].get(); }
};

TEST_F(TrolleyHelperTest, PotsFillSlotsInOrderAndComeOffLastFirst) {
  GameObject* a = Object("PotA", {3, 0, 3});
  GameObject* b = Object("PotB", {-3, 0, 3});
  // The cast picks the PotTrolley base, so both sides compare as the same pointer type.
  ASSERT_EQ(PotTrolleyPusher::On(pusher->gameObject())->PushedTrolley(), static_cast<PotTrolley*>(trolley));
  EXPECT_FALSE(trolley->hasPot());
  trolley->AddPot(*a);
  EXPECT_TRUE(pusher->isBackward);
  EXPECT_TRUE(pusher->helperAnimator->GetBool("is_Trolley"));
  EXPECT_FLOAT_EQ(pusher->helperAnimator->GetLayerWeight(1), 1.0f);
  // It is the model child that turns by 180 degrees; the body, which carries the agent and the
  // trolley, is not what is measured.
  EXPECT_NEAR(pusher->helperAnimator->gameObject().localEulerAngles().y, 180.0f, 0.01f);
  trolley->AddPot(*b);
  EXPECT_FALSE(trolley->hasRoom());  // the pot does not add a third
  EXPECT_EQ(a->parent(), Slot(0));
  EXPECT_EQ(b->parent(), Slot(1));
  EXPECT_TRUE(Slot(0)->activeSelf());
  EXPECT_TRUE(Slot(1)->activeSelf());
  // The parent changes within AddPot, but the pot's place in its slot is checked only after 0.3 s
  // of frames.
  Run(0.3f);
  EXPECT_NEAR(a->localPosition().y, 0.3f, 1e-3f);
  EXPECT_NEAR(b->localPosition().z, 0.0f, 1e-3f);

  EXPECT_EQ(trolley->RemovePot(), b);
  EXPECT_FALSE(Slot(1)->activeSelf());
  // One pot is still aboard, so the pose must hold until the next removal empties the trolley.
  EXPECT_TRUE(pusher->isBackward);
  EXPECT_EQ(trolley->RemovePot(), a);
  EXPECT_FALSE(Slot(0)->activeSelf());
  EXPECT_FALSE(pusher->isBackward);
  EXPECT_FALSE(pusher->helperAnimator->GetBool("is_Trolley"));
  EXPECT_FLOAT_EQ(pusher->helperAnimator->GetLayerWeight(1), 0.0f);
  EXPECT_NEAR(pusher->helperAnimator->gameObject().localEulerAngles().y, 0.0f, 0.01f);
  EXPECT_EQ(trolley->RemovePot(), nullptr);  // nothing left: nothing taken, nothing read past
}

TEST_F(TrolleyHelperTest, UpgradedPastItsSlotsAPotRidesOnTheTrolleyItself) {
  // Capacity now exceeds the slot list: the third pot has index 2 while the slots end at 1. It
  // must be carried and logged without reading past the list.
  trolley->UpgradeCapacity(3);
  GameObject* pots[3] = {Object("P0"), Object("P1"), Object("P2")};
  for (GameObject* p : pots) {
    ASSERT_TRUE(trolley->hasRoom());
    trolley->AddPot(*p);
  }
  EXPECT_EQ(pots[2]->parent(), &trolley->gameObject());
  EXPECT_TRUE(w.log.Contains("Trolley: no slot 2 for a pot"));
  EXPECT_EQ(trolley->RemovePot(), pots[2]);
  EXPECT_TRUE(Slot(1)->activeSelf());  // the third came off the trolley, not a slot
  EXPECT_EQ(trolley->RemovePot(), pots[1]);
  EXPECT_FALSE(Slot(1)->activeSelf());
}

TEST_F(TrolleyHelperTest, PotHelperWithAPotOnItsTrolleyLeavesThePotForTheDrop) {
  TestPot* pot = Pot("Pot", {-6, 0, 6});
  pusher->dropPos = Object("Counter", {6, 0, 6});
  pot->ready = true;
  pusher->StartWorking();
  pusher->StartGoToCollect();
  // The pot's point is at (-6, 0, 7.5), about 9.6 away, which takes some 2.4 s at speed 4. The
  // later leg to the counter is about 12.1, or 3 s, so 6 s leaves a margin for both.
  Run(6);
  ASSERT_TRUE(pusher->is_Collect);
  ASSERT_TRUE(pusher->progressing);  // arrived, and waits for the pot
  trolley->AddPot(*Object("FullPot"));
  // A single frame must be enough for the waiting helper to see the loaded trolley and switch to
  // dropping.
  w.Frame(frame);
  EXPECT_FALSE(pusher->is_Collect);
  EXPECT_TRUE(pusher->is_Drop);
  Run(6);
  // At the drop point it turns to collecting at once, and stays there while a
  // pot is on its trolley: the counter takes them off in its zone.
  EXPECT_FALSE(pusher->is_Drop);
  EXPECT_TRUE(pusher->is_Collect);
  EXPECT_EQ(pusher->collectPos.get(), nullptr);
  // The next 3 s must leave the helper within 0.3 of here, which shows that it waits instead of
  // walking back to the ready pot.
  Vec3 at = pusher->gameObject().position();
  Run(3);
  EXPECT_LT(Flat(pusher->gameObject().position(), at), 0.3f);
  trolley->RemovePot();
  // With the trolley empty, the helper may take up to 2.1 s to choose the pot's point again.
  Run(2.1f);
  EXPECT_EQ(pusher->collectPos.get(), pot->point.get());
}

}  // namespace
}  // namespace bistro::testing
