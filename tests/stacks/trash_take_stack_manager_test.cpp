/*
 * Carries loads into a trash station's zone and follows, in short steps of time, how they leave
 * the stacks. A player's back stack is emptied before the front plates, one object at a time, and
 * each thrown object flies to the station on its own before it returns to its pool. Trays on the
 * station's own stack go after a delay, and a thrown pot is destroyed instead of pooled.
 */
#include "stacks/trash_take_stack_manager.h"

#include <gtest/gtest.h>

#include <vector>

#include "stacks/tray_fixture.h"

namespace bistro {
namespace {

using testing::TrayFixture;

struct TrashTest : TrayFixture {
  TrashTakeStackManager* trash = nullptr;
  void SetUp() override {
    TrayFixture::SetUp();
    trash = Station<TrashTakeStackManager>("Trash", {0, 0, 0});
  }
};

TEST_F(TrashTest, BackStackEmptiesFirstThenThePlatesAndCarryingEndsWithTheLast) {
  PlayerStackManager* p = ThePlayer(3, 4);
  p->SetPoolType(PoolTypes::FoodBox);
  std::vector<ObjRef> back, front;
  for (int i = 0; i < 3; ++i) back.push_back(p->AddStack("FoodBox", {}, 1, false, false));
  for (int i = 0; i < 2; ++i) front.push_back(p->AddFrontStack("PlateReady", {}, false));
  Animator* anim = PlayerController::Instance()->PlayerAnimator();
  Run(0.1f);
  ASSERT_TRUE(anim->GetBool("is_carry"));
  Enter(*p, *trash);
  // Which stack shrinks, frame by frame: 'b'ack or 'f'ront.
  std::string order;
  // Both counts are kept from the frame before, so a drop names the stack that just lost an
  // object. A frame adds at most one letter per stack, so five letters for three boxes and two
  // plates also prove that no stack lost two at once.
  int b = p->count(), f = p->frontCount();
  for (int i = 0; i < 60; ++i) {
    w.Frame(kStep);
    if (p->count() < b) order += 'b';
    if (p->frontCount() < f) {
      order += 'f';
      EXPECT_EQ(anim->GetBool("is_carry"), p->hasFrontStack()) << "is_carry clears with the last plate";
    }
    b = p->count();
    f = p->frontCount();
  }
  EXPECT_EQ(order, "bbbff");
  EXPECT_FALSE(anim->GetBool("is_carry"));
  // Each thrown object jumps to the trash and goes back to the pool there.
  for (const ObjRef& o : back) {
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->IsChildOf(*pool->SubPool("FoodBox")));
  }
  for (const ObjRef& o : front) EXPECT_TRUE(o->IsChildOf(*pool->SubPool("PlateReady")));
}

TEST_F(TrashTest, ThrownObjectFliesFreeToTheTrashBeforeItGoesBack) {
  PlayerStackManager* p = ThePlayer(3);
  GameObject* tray = p->AddStack("Tray", {}, 1, false, false);
  Run(0.1f);
  p->gameObject().SetPosition({0.8f, 0, 0});  // in the zone, off the trash's centre
  w.Frame(kStep);
  w.Frame(kStep);
  ASSERT_EQ(p->count(), 0);
  EXPECT_EQ(tray->parent(), nullptr) << "detached, it keeps its place in the world";
  Run(0.25f);
  EXPECT_GT(tray->position().y, 0.5f) << "in the air";
  Run(0.3f);
  EXPECT_TRUE(tray->IsChildOf(*pool->SubPool("Tray")));
  // The station's own count stays 0, since a thrown object flies to it without joining its stack.
  EXPECT_EQ(trash->count(), 0);
}

TEST_F(TrashTest, OwnStackEmptiesFromTheFirstSecondAndAPotIsThrownAway) {
  for (int i = 0; i < 3; ++i) trash->AddStack("Tray", {}, 1, false, false);
  // Nothing leaves in the first 0.95 s, one tray is gone by 1.05 s, and the other two by 1.45 s.
  Run(0.95f);
  EXPECT_EQ(trash->count(), 3);
  Run(0.1f);
  EXPECT_EQ(trash->count(), 2);
  Run(0.4f);
  EXPECT_EQ(trash->count(), 0);

  GameObject* pot = Object("Pot", {3, 0, 0});
  // The raw pointer must not be used once the pot is destroyed; the ObjRef then tests false.
  ObjRef potRef = pot;
  trash->PotThrow(*pot);
  Run(0.26f);
  EXPECT_NEAR(pot->position().x, 0, 1e-3f);
  EXPECT_NEAR(pot->localScale().x, 0.2f, 1e-3f);
  Run(0.3f);
  EXPECT_FALSE(potRef) << "destroyed after half a second";
}

}  // namespace
}  // namespace bistro
