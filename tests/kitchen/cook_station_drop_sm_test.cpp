#include "kitchen/cook_station_drop_sm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "kitchen_fixture.h"

namespace bistro {
namespace {

using kitchen_testing::At;
using kitchen_testing::FakeOpponent;
using kitchen_testing::KitchenFixture;
using kitchen_testing::Shown;
using kitchen_testing::Station;

struct DropTest : KitchenFixture {
  Station s;
  void SetUp() override {
    KitchenFixture::SetUp();
    MakePlayer(3);
    s = MakeStation<BroccoliCook>("Grill", {}, 1.0f, PoolTypes::Taco, PoolTypes::Taco);
  }
  void Plates(int n) {
    for (int i = 0; i < n; ++i) s.out->TakeStack(nullptr, s.out->gameObject().position());
  }
  static PoolTypes Dish(GameObject* plate) { return plate->GetComponent<PlateElementStackManager>()->plateType; }
};

TEST_F(DropTest, PlayerCollectsOnePlatePerPeriodUntilItsFrontIsFull) {
  Plates(5);
  EXPECT_EQ(s.outputLabel->text, "5/8");
  StandInOutput(player->gameObject(), s);
  Run(carry->playerStackCollectPeriod - 0.01f);
  EXPECT_EQ(carry->frontCount(), 0) << "the output's timer starts at 0: the first plate waits a period";
  Run(0.05f);
  EXPECT_EQ(carry->frontCount(), 1);
  EXPECT_EQ(carry->frontCollectedType, PoolTypes::FoodBox);
  GameObject* plate = carry->frontTop();
  EXPECT_EQ(Dish(plate), PoolTypes::Taco);
  EXPECT_TRUE(Shown(plate->child(6)));
  EXPECT_TRUE(playerAnim->GetBool("is_carry"));
  EXPECT_EQ(s.outputLabel->text, "4/8");
  Run(0.5f);
  EXPECT_EQ(carry->frontCount(), 3);
  EXPECT_EQ(s.out->count(), 2) << "a full front stack stops the hand-over";
  EXPECT_EQ(w.haptics.Count(HapticPulse::Light), 3u);
  EXPECT_TRUE(Shown(At(carry->frontTop(), {6, 1}))) << "handed over filled";
}

TEST_F(DropTest, CollectingEndsTheDishStepAndStartsTheNext) {
  struct Case {
    int vipCalls;
    const char* next;
  } cases[] = {{0, "Start(7,true)"}, {1, "Start(14,true)"}, {2, "Start(7,true)"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vipCalls);
    w.store->SetInt("vipCallCount", c.vipCalls);
    auto* tutorial = Tutorial(CookStationDropSM::kCollectTutorialStep);
    Plates(1);
    // The station's timer runs on from the last visit, so a returning player
    // may wait up to a whole period for the plate.
    StandInOutput(player->gameObject(), s);
    Run(carry->playerStackCollectPeriod + 0.05f);
    Leave(player->gameObject());
    Run(0.05f);
    ASSERT_EQ(carry->frontCount(), 1);
    EXPECT_EQ(tutorial->calls, (std::vector<std::string>{"End(false)", c.next}));
    w.scene.Destroy(&tutorial->gameObject());
    w.Frame(kFrame);  // gone before the next case's tutorial is asked
    carry->SendBackAllObjects();
    while (GameObject* p = carry->RemoveFrontStack()) pool->SendBack(p);
  }
}

TEST_F(DropTest, OpponentCollectsOnlyItsLineOnItsWayToTheOutput) {
  FakeOpponent* o = nullptr;
  struct Case {
    PoolTypes line;
    bool toOutput;
    int collected;
  } cases[] = {{PoolTypes::Taco, true, 2}, {PoolTypes::Meat, true, 0}, {PoolTypes::Taco, false, 0}};
  for (const Case& c : cases) {
    o = Opponent(c.line, 2);
    o->toOutput = c.toOutput;
    Plates(3);
    StandInOutput(o->gameObject(), s);
    Run(1);
    EXPECT_EQ(o->front->count(), c.collected);
    if (c.collected > 0) {
      EXPECT_EQ(Dish(o->front->top()), PoolTypes::Taco);
      EXPECT_EQ(o->front->collectedType, PoolTypes::FoodBox);
      EXPECT_TRUE(o->anim->GetBool("is_carry"));
    }
    Leave(o->gameObject());
    w.scene.Destroy(&o->gameObject());
    Run(0.05f);
    s.out->SendBackAllObjects();
    s.out->CheckText();
  }
  EXPECT_EQ(w.haptics.Count(HapticPulse::Light), 0u) << "the opponent gets no haptics";
}

TEST_F(DropTest, OpponentWaitingAtAnEmptyOutputGetsTheNextPlateAtOnce) {
  FakeOpponent* o = Opponent(PoolTypes::Taco, 3);
  o->toOutput = true;
  StandInOutput(o->gameObject(), s);
  Run(1);
  ASSERT_EQ(o->front->count(), 0);
  Plates(1);
  w.Frame(kFrame);
  w.Frame(kFrame);
  EXPECT_EQ(o->front->count(), 1) << "its timer only starts again when a plate moved";
}

TEST_F(DropTest, ThePlayersTimerStartsAgainEveryPeriodEvenWithoutRoom) {
  // A full front: the periods go by; once there is room the player waits a
  // whole period.
  Plates(5);
  for (int i = 0; i < 3; ++i) {
    carry->AddFrontStack("PlateReady", {}, false);
    carry->GiveNewFrontTypeToReadyFood(PoolTypes::Meat, 0, false);
  }
  StandInOutput(player->gameObject(), s);
  Run(0.3f);
  EXPECT_EQ(s.out->count(), 5);
  pool->SendBack(carry->RemoveFrontStack());
  int frames = 0;
  while (s.out->count() == 5 && frames < 64) {
    w.Frame(kFrame);
    ++frames;
  }
  EXPECT_EQ(s.out->count(), 4);
  EXPECT_LE(static_cast<float>(frames) * kFrame, carry->playerStackCollectPeriod + 0.04f);
}

TEST_F(DropTest, PlatesAreRefusedOnlyBeyondCapacityAndTheSignPops) {
  s.out->_maxCapacities = {2};
  s.out->UpgradeStackCountStart();
  Plates(2);
  EXPECT_EQ(s.outputLabel->text, "2/2");
  EXPECT_TRUE(Shown(s.outputSign));
  Plates(1);
  EXPECT_EQ(s.out->count(), 3) << "a plate still in the air lands on a full output";
  EXPECT_FALSE(Shown(s.outputSign)) << "shown only at exactly the capacity";
  EXPECT_EQ(s.out->TakeStack(nullptr, {}), nullptr);
  EXPECT_EQ(s.out->count(), 3);

  // The largest scale seen frame by frame over `seconds`.
  auto peak = [&](float seconds) {
    float most = 0;
    for (long i = 0; i < std::lround(seconds / kFrame); ++i) {
      w.Frame(kFrame);
      most = std::max(most, s.outputSign->localScale().x);
    }
    return most;
  };
  s.out->MaxVisualPop();
  // 0.2 s is not a whole number of frames: the peak frame is a little off it.
  EXPECT_NEAR(peak(0.25f), 1.3f, 0.01f);
  s.out->MaxVisualPop();  // a second pop starts over from where the sign is
  EXPECT_NEAR(peak(0.45f), 1.3f, 0.01f);
  EXPECT_TRUE(Near(s.outputSign->localScale(), Vec3::One()));
}

// The output's timer runs by the frame time and starts at 0, so the first
// plate too waits a whole period of frames after the player steps in. At 1/64
// a period of exactly 6 frames is served on the 7th: exceeding the period
// counts, reaching it does not.
struct DropPaceCase {
  float frame;
  float period;
  int framesPerPlate;
};

struct DropPace : KitchenFixture, ::testing::WithParamInterface<DropPaceCase> {
  void SetUp() override {
    frame = GetParam().frame;
    KitchenFixture::SetUp();
  }
};

TEST_P(DropPace, FirstPlateWaitsAPeriodThenOnePerPeriodOfFrames) {
  const int k = GetParam().framesPerPlate;
  MakePlayer(5);
  carry->playerStackCollectPeriod = GetParam().period;
  Station s = MakeStation<BroccoliCook>("Grill", {}, 1.0f, PoolTypes::Taco, PoolTypes::Taco);
  for (int i = 0; i < 5; ++i) s.out->TakeStack(nullptr, s.out->gameObject().position());
  Run(0.5f);
  // Its stays begin with the frame after the physics step that sees it in.
  StandInOutput(player->gameObject(), s);
  const Collider& body = *player->gameObject().GetComponent<BoxCollider>();
  for (int i = 0; i < 10 && !w.physics.IsTouching(body, *s.out->col); ++i) w.Frame(frame);
  ASSERT_TRUE(w.physics.IsTouching(body, *s.out->col));
  std::vector<int> served;
  for (int f = 1; served.size() < 3 && f <= 4 * k; ++f) {
    w.Frame(frame);
    if (carry->frontCount() > static_cast<int>(served.size())) served.push_back(f);
  }
  EXPECT_EQ(served, (std::vector<int>{k, 2 * k, 3 * k}));
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, DropPace,
                         ::testing::Values(DropPaceCase{1.0f / 30, 0.31f, 10}, DropPaceCase{1.0f / 60, 0.31f, 19},
                                           DropPaceCase{1.0f / 120, 0.31f, 38},
                                           DropPaceCase{1.0f / 64, 6.0f / 64, 7}),
                         [](const auto& c) { return "Fps" + std::to_string(std::lround(1 / c.param.frame)); });

}  // namespace
}  // namespace bistro
