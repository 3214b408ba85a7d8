/*
 * Exercises a food crate that fills itself with boxes and hands them to whoever stands in its
 * trigger zone. The tests put the player, a helper or an opponent at the origin, step the world
 * and count boxes on both sides. Visitors share one crate timer, which advances on each body's
 * stay and is compared with the receiver's collect period, so results are given in stays and not
 * just in seconds. Let the crate fill before a body enters, since leaving can start another
 * production run.
 */
#include "stacks/food_stack_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "shared/stored_keys.h"
#include "shared/tutorial_steps.h"
#include "stacks/helper_stack.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "stacks/stack_fixture.h"

namespace bistro {
namespace {

using testing::At;
using testing::StackFixture;

// Stands in for a food helper or the versus opponent.
class TestVisitor : public Component, public CrateVisitor {
  BISTRO_COMPONENT(TestVisitor)
 public:
  Ref<HelperStack> stack;
  PoolTypes wanted = PoolTypes::None;
  HelperStack* CrateStack() override { return stack.get(); }
  // Wants a single food, so a test turns the visitor away by naming another one.
  bool WantsFood(PoolTypes food) const override { return food == wanted; }
};

// Stands in for the tutorial: records the steps it is asked to end.
class CrateTutorial : public Component, public TutorialSteps {
  BISTRO_COMPONENT(CrateTutorial)
 public:
  std::vector<bool> ended;  // startNext of each EndTutorial
  void EndTutorial(bool startNext) override { ended.push_back(startNext); }
  void StartTutorial(int, bool) override {}
};

// Far outside the 2-unit zone, so bodies begin, and wait, without touching it.
constexpr Vec3 kAway{50, 0, 0};

struct CrateTest : StackFixture {
  FoodStackManager* Crate(int maximumFood, float producePeriod, PoolTypes food = PoolTypes::Meat) {
    GameObject* o = Object("Crate");
    auto* zone = o->AddComponent<BoxCollider>();
    zone->isTrigger = true;
    zone->size = {2, 2, 2};
    // Handed over disabled and not enabled again by this fixture; the crate gets hold of it
    // through col.
    zone->SetEnabled(false);
    auto* crate = o->AddComponent<FoodStackManager>();
    crate->type = food;
    crate->maximumFood = maximumFood;
    crate->producePeriod = producePeriod;
    crate->col = zone;
    crate->baseCount = 1;
    crate->baseDivider = 1;
    return crate;
  }

  // A body the zones notice: its own collider under a rigid body.
  void MakeBody(GameObject& o) {
    // The tests place the body with SetPosition, so it is kinematic and not driven by forces.
    o.AddComponent<Rigidbody>()->isKinematic = true;
    o.AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
  }

  PlayerStackManager* ThePlayer(int foodCapacity) {
    PlayerStackManager* p = Player(kAway);
    MakeBody(p->gameObject());
    p->PoolBasedSpaces.Set(PoolTypes::FoodBox, {0, 0.3f, 0});
    p->PoolBasedCapacities.Set(PoolTypes::FoodBox, foodCapacity);
    p->SetPoolType(PoolTypes::FoodBox);
    // Five physics steps of 0.02 s pass this period and four do not, hence the spacing of five in
    // the tests.
    p->playerStackCollectPeriod = 0.09f;
    return p;
  }

  // Makes two objects: a body with the tag, the collider and the TestVisitor, and a separate one
  // for the stack. The body is named after its tag, which is how EnterBody and LeaveBody find it
  // again.
  HelperStack* Visitor(const char* tag, PoolTypes wanted, int capacity) {
    GameObject* body = Object(tag, kAway);
    body->SetTag(tag);
    MakeBody(*body);
    auto* stack = Object("Stack")->AddComponent<HelperStack>();
    stack->playerStackCollectPeriod = 0.09f;
    // Both kinds need a capacity: a helper's boxes are held as FoodBox, while the opponent's count
    // under the food itself, here meat.
    for (PoolTypes k : {PoolTypes::FoodBox, PoolTypes::Meat}) {
      stack->PoolBasedSpaces.Set(k, {0, 0.3f, 0});
      stack->PoolBasedCapacities.Set(k, capacity);
    }
    stack->SetPoolType(PoolTypes::FoodBox);
    auto* v = body->AddComponent<TestVisitor>();
    v->stack = stack;
    v->wanted = wanted;
    return stack;
  }

  // Moves the stack's own object, which suits the player, whose stack and collider share one
  // object. Visitors need EnterBody.
  static void Enter(StackManager& s) { s.gameObject().SetPosition({}); }
  static void Leave(StackManager& s) { s.gameObject().SetPosition(kAway); }
  static void EnterBody(HelperStack& s, const char* tag) { Find(s, tag)->SetPosition({}); }
  static void LeaveBody(HelperStack& s, const char* tag) { Find(s, tag)->SetPosition(kAway); }
  static GameObject* Find(HelperStack& s, const char* tag) { return s.gameObject().scene().FindByPath(tag); }
};

TEST_F(CrateTest, FullRefillLeavesOneMoreThanTheMaximum) {
  FoodStackManager* crate = Crate(10, 1.0f);
  // The first box does not wait a whole period, so the ones at about 0 to 9 s make the 10 counted
  // here and the one at about 10 s is the last.
  Run(9.9f);
  EXPECT_EQ(crate->count(), 10);
  Run(1.1f);
  EXPECT_EQ(crate->count(), 11) << "11 boxes after 11 production periods";
  Run(5);
  EXPECT_EQ(crate->count(), 11);
  GameObject* box = crate->top();
  EXPECT_EQ(box->GetComponent<FoodElementStackManager>()->foodType, PoolTypes::Meat);
  // Child 1 of the box is the meat model; the tomato test looks for child 2.
  EXPECT_TRUE(Shown(At(box, {1})));
}

TEST_F(CrateTest, EachLeaveStartsAnotherRunAndRunsOverlap) {
  FoodStackManager* crate = Crate(5, 1.0f);
  PlayerStackManager* p = ThePlayer(0);  // no room: only visits
  Run(2.5f);
  ASSERT_EQ(crate->count(), 3);
  Enter(*p);
  Run(0.1f);
  Leave(*p);  // second run: 5 - 3 + 1 boxes, next to the first run's last 3
  Run(10);
  // 3 on the crate, 3 still due from the first run and 3 from the second make 9. A run fixes its
  // number when it starts, so overlapping runs can pass the maximum of 5.
  EXPECT_EQ(crate->count(), 9);
}

TEST_F(CrateTest, CrateAtItsMaximumDoesNotProduce) {
  FoodStackManager* crate = Crate(3, 0.02f);
  PlayerStackManager* p = ThePlayer(1);
  Run(0.2f);
  ASSERT_EQ(crate->count(), 4);
  Enter(*p);
  Run(0.1f);
  Leave(*p);
  ASSERT_EQ(p->count(), 1);
  Run(1);
  // The player's box brings the crate from 4 down to 3, which equals its maximum, so leaving
  // starts no new run. One box fewer would have.
  EXPECT_EQ(crate->count(), 3);
}

TEST_F(CrateTest, PlayerTakesOneBoxPerPeriodUntilFull) {
  FoodStackManager* crate = Crate(10, 0.02f, PoolTypes::Tomato);
  PlayerStackManager* p = ThePlayer(4);
  Run(0.3f);
  ASSERT_EQ(crate->count(), 11);
  Enter(*p);
  Run(2 * kStep);  // enters, then stays
  EXPECT_EQ(p->count(), 1) << "the first visitor is served at once";
  Run(0.2f);
  EXPECT_EQ(p->count(), 3);  // steps 6 and 11
  Run(0.4f);
  EXPECT_EQ(p->count(), 4);
  EXPECT_EQ(crate->count(), 7) << "a full player stops the hand-over";
  // One light pulse for each box taken, and none for the visits when the player was already full.
  EXPECT_EQ(w.haptics.Count(HapticPulse::Light), 4u);
  EXPECT_EQ(PlayerController::Instance()->type, PoolTypes::Tomato);
  GameObject* box = p->top();
  EXPECT_EQ(box->GetComponent<FoodElementStackManager>()->foodType, PoolTypes::Tomato);
  EXPECT_TRUE(Shown(At(box, {2})));
  EXPECT_EQ(p->collectedType, PoolTypes::FoodBox);
}

TEST_F(CrateTest, FullPlayerKeepsResettingTheTimerAndWaitsAPeriodForRoom) {
  FoodStackManager* crate = Crate(10, 0.02f);
  PlayerStackManager* p = ThePlayer(1);
  Run(0.3f);
  Enter(*p);
  Run(2 * kStep);
  ASSERT_EQ(p->count(), 1);
  // Without a reset the timer would climb past the period within these 25 steps, since nothing can
  // be handed over.
  for (int i = 0; i < 25; ++i) {
    w.Frame(kStep);
    EXPECT_LE(crate->timer.timeSinceLastStack, p->playerStackCollectPeriod) << "reset each period, step " << i;
  }
  EXPECT_EQ(p->count(), 1);
  EXPECT_EQ(crate->count(), 10);
  // Room comes right after a reset: the next box waits for the next period.
  for (int i = 0; i < 10 && crate->timer.timeSinceLastStack > 0; ++i) w.Frame(kStep);
  // Lines the test up with a reset, so that the number of steps to the next box is exact.
  ASSERT_FLOAT_EQ(crate->timer.timeSinceLastStack, 0);
  pool->SendBack(p->RemoveStack());
  int served = 0;
  for (int step = 1; step <= 10 && !served; ++step) {
    w.Frame(kStep);
    if (p->count() == 1) served = step;
  }
  // Counting from zero, the timer first exceeds 0.09 s on the fifth step.
  EXPECT_EQ(served, 5);
}

TEST_F(CrateTest, TakingABoxEndsTheCrateTutorialStepOnly) {
  auto* tutorial = Object("Tutorial")->AddComponent<CrateTutorial>();
  FoodStackManager* crate = Crate(5, 0.02f);
  PlayerStackManager* p = ThePlayer(3);
  Run(0.2f);
  w.store->SetInt(StoredKeys::kCurrentTutorial, 2);
  Enter(*p);
  Run(2 * kStep);
  ASSERT_EQ(p->count(), 1);
  EXPECT_TRUE(tutorial->ended.empty());
  w.store->SetInt(StoredKeys::kCurrentTutorial, 3);
  // Five steps are one collect period, so just one more box changes hands under this tutorial
  // step.
  Run(5 * kStep);
  ASSERT_EQ(p->count(), 2);
  EXPECT_EQ(tutorial->ended, std::vector<bool>{true}) << "the crate step ends and the next one starts";
  w.store->SetInt(StoredKeys::kCurrentTutorial, 4);
  Run(5 * kStep);
  ASSERT_EQ(p->count(), 3);
  EXPECT_EQ(tutorial->ended.size(), 1u);
  (void)crate;
}

// The player's and a helper's boxes take one way through the pool; what only
// the player's box does stays the player's.
TEST_F(CrateTest, AHelpersBoxEndsNoTutorialStepAndLeavesThePlayersFood) {
  auto* tutorial = Object("Tutorial")->AddComponent<CrateTutorial>();
  FoodStackManager* crate = Crate(5, 0.02f);
  // The player stays away from the crate but has to exist, because its controller is read below.
  ThePlayer(3);
  HelperStack* h = Visitor("FoodHelper", PoolTypes::Meat, 3);
  Run(0.2f);
  w.store->SetInt(StoredKeys::kCurrentTutorial, 3);
  EnterBody(*h, "FoodHelper");
  // Eight steps cover the stays on which the first and the second box are due, the 1st and the
  // 6th, but not the third on the 11th.
  Run(8 * kStep);
  ASSERT_EQ(h->count(), 2);
  EXPECT_TRUE(tutorial->ended.empty());
  EXPECT_EQ(PlayerController::Instance()->type, PoolTypes::None);
  EXPECT_EQ(w.haptics.Count(HapticPulse::Light), 0u);
  (void)crate;
}

TEST_F(CrateTest, PlayerAndNeedingHelperShareTheTimerAndThePile) {
  FoodStackManager* crate = Crate(30, 0.02f);
  PlayerStackManager* p = ThePlayer(20);
  HelperStack* h = Visitor("FoodHelper", PoolTypes::Meat, 20);
  Run(0.7f);
  ASSERT_EQ(crate->count(), 31);
  Enter(*p);
  EnterBody(*h, "FoodHelper");
  Run(1.0f);
  // Two stays per step: one box every five stays instead of every five steps.
  EXPECT_EQ(p->count() + h->count(), 20);
  // Boxes fall on stays 1, 6, 11 and so on up to 96. The step of five is odd, so successive boxes
  // go to alternate bodies, 10 each.
  EXPECT_EQ(p->count(), 10);
  EXPECT_EQ(crate->count(), 11);
  EXPECT_EQ(h->top()->GetComponent<FoodElementStackManager>()->foodType, PoolTypes::Meat);
  EXPECT_EQ(w.haptics.Count(HapticPulse::Light), 10u) << "helpers get no haptic";
}

TEST_F(CrateTest, HelperNotAfterTheFoodGetsNothingButRunsTheTimer) {
  FoodStackManager* crate = Crate(10, 0.02f);
  PlayerStackManager* p = ThePlayer(4);
  HelperStack* h = Visitor("FoodHelper", PoolTypes::Tomato, 5);
  Run(0.3f);
  Enter(*p);
  Run(2 * kStep);
  Leave(*p);
  // Plays one frame with the player outside before the helper comes in.
  w.Frame(kStep);
  ASSERT_EQ(p->count(), 1);
  EnterBody(*h, "FoodHelper");
  // The unserved helper's stays carry the timer past the period and leave it there, which is why
  // the returning player need not wait.
  Run(0.2f);
  LeaveBody(*h, "FoodHelper");
  EXPECT_EQ(h->count(), 0);
  Enter(*p);
  Run(2 * kStep);
  EXPECT_EQ(p->count(), 2) << "served on its first step back";
  (void)crate;
}

TEST_F(CrateTest, OpponentTakesTheVeryBoxTypedByItsFood) {
  FoodStackManager* crate = Crate(3, 0.02f);
  HelperStack* o = Visitor("PvPPlayer", PoolTypes::Meat, 2);
  Run(0.2f);
  // Kept to compare identity later: the opponent must receive this same object, while player and
  // helper boxes go through the pool.
  GameObject* top = crate->top();
  EnterBody(*o, "PvPPlayer");
  Run(2 * kStep);
  ASSERT_EQ(o->count(), 1);
  EXPECT_EQ(o->top(), top) << "moved, not replaced through the pool";
  EXPECT_EQ(o->collectedType, PoolTypes::Meat);
  Run(1);
  EXPECT_EQ(o->count(), 2) << "up to its capacity for meat";
  // The crate filled to 4, one over its maximum, and gave 2 away.
  EXPECT_EQ(crate->count(), 2);
}

TEST_F(CrateTest, OpponentAfterAnotherFoodGetsNothing) {
  FoodStackManager* crate = Crate(3, 0.02f);
  HelperStack* o = Visitor("PvPPlayer", PoolTypes::Pizza, 2);
  Run(0.2f);
  EnterBody(*o, "PvPPlayer");
  Run(1);
  EXPECT_EQ(o->count(), 0);
  // Still the full 4 after a second, though the opponent stood in the zone throughout.
  EXPECT_EQ(crate->count(), 4);
}

TEST_F(CrateTest, HelperTakesBoxesUpToItsCapacityOnly) {
  FoodStackManager* crate = Crate(10, 0.02f);
  HelperStack* h = Visitor("FoodHelper", PoolTypes::Meat, 2);
  Run(0.3f);
  ASSERT_EQ(crate->count(), 11);
  EnterBody(*h, "FoodHelper");
  Run(2);
  EXPECT_EQ(h->count(), 2);
  EXPECT_EQ(crate->count(), 9) << "the rest stays on the crate";
}

// The fresh box starts where the crate's box stood, not where the old one
// went (the pool, far below).
TEST_F(CrateTest, ABoxTakenJumpsFromTheCrate) {
  FoodStackManager* crate = Crate(10, 0.02f);
  PlayerStackManager* p = ThePlayer(4);
  HelperStack* h = Visitor("FoodHelper", PoolTypes::Meat, 4);
  Run(0.3f);
  struct Case {
    const char* who;
    StackManager* receiver;
    // The two receivers enter differently: the player by its own object, the helper by its
    // separate body.
    std::function<void()> enter, leave;
  } cases[] = {
      {"player", p, [&] { Enter(*p); }, [&] { Leave(*p); }},
      {"helper", h, [&] { EnterBody(*h, "FoodHelper"); }, [&] { LeaveBody(*h, "FoodHelper"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.who);
    ASSERT_GT(crate->count(), 1);
    // Read before anyone enters, because after the hand-over the top of the crate is another box.
    Vec3 from = crate->top()->position();
    c.enter();
    // Stops on the frame of the hand-over. Playing on would let the jump carry the box away from
    // the crate and hide where it started.
    for (int i = 0; i < 10 && c.receiver->count() == 0; ++i) w.Frame(frame);
    ASSERT_EQ(c.receiver->count(), 1);
    // One frame of the 0.25 s jump has played.
    EXPECT_LT(Distance(c.receiver->top()->position(), from), 1.0f);
    c.leave();
    // Longer than the 0.25 s jump, so the box has landed in the receiver's first slot. The body
    // has left by then, so no second box follows.
    Run(0.3f);
    EXPECT_TRUE(Near(c.receiver->top()->localPosition(), c.receiver->SlotPosition(0)));
  }
}

// The crate's timer runs by the frame time, once per frame and body, however
// the frames fall against the physics step (0.02 s): a period of 0.31 s is 19
// frames at 1/60. At 1/64 a period of exactly 6 frames is served on the 7th:
// the timer has to exceed the period, reaching it is not enough.
struct PaceCase {
  float frame;
  float period;
  // The smallest number of frames whose sum exceeds the period. At 1/30, 9 frames give 0.30 s and
  // 10 give 0.333 s, so 10; at 1/120, 37 give 0.308 s and 38 give 0.317 s, so 38.
  int framesPerBox;
};

struct CratePace : CrateTest, ::testing::WithParamInterface<PaceCase> {
  void SetUp() override {
    // Set before the base set-up, so that frames played there already have the tested length.
    frame = GetParam().frame;
    CrateTest::SetUp();
  }
  // Plays until the body is in the zone as of the last physics step; its
  // stays begin with the next frame.
  void IntoZone(GameObject& body, FoodStackManager& crate) {
    body.SetPosition({});
    const Collider& mine = *body.GetComponent<BoxCollider>();
    for (int i = 0; i < 10 && !w.physics.IsTouching(mine, *crate.col); ++i) w.Frame(frame);
    // In a helper, ASSERT leaves only the helper; the calling test goes on and fails in its own
    // checks.
    ASSERT_TRUE(w.physics.IsTouching(mine, *crate.col));
  }
};

TEST_P(CratePace, PlayerIsServedOnItsFirstStayThenOncePerPeriodOfFrames) {
  const int k = GetParam().framesPerBox;
  FoodStackManager* crate = Crate(10, 0.02f);
  PlayerStackManager* p = ThePlayer(4);
  p->playerStackCollectPeriod = GetParam().period;
  // Even at one box a frame this is long enough: 0.4 s at 1/30 is 12 frames for 11 boxes.
  Run(0.4f);
  ASSERT_EQ(crate->count(), 11);
  IntoZone(p->gameObject(), *crate);
  std::vector<int> served;
  // Ends at the fourth box, due on frame 1 + 3k, or gives up after 5k frames so that a crate that
  // stops serving cannot hang the test.
  for (int f = 1; served.size() < 4 && f <= 5 * k; ++f) {
    w.Frame(frame);
    if (p->count() > static_cast<int>(served.size())) served.push_back(f);
  }
  EXPECT_EQ(served, (std::vector<int>{1, 1 + k, 1 + 2 * k, 1 + 3 * k}));
}

TEST_P(CratePace, TwoBodiesAdvanceTheTimerTwicePerFrame) {
  const int k = GetParam().framesPerBox;
  FoodStackManager* crate = Crate(30, 0.02f);
  PlayerStackManager* p = ThePlayer(20);
  HelperStack* h = Visitor("FoodHelper", PoolTypes::Meat, 20);
  // Both receivers get the same period, so it does not matter whose stay finds the timer due.
  p->playerStackCollectPeriod = GetParam().period;
  h->playerStackCollectPeriod = GetParam().period;
  Run(1.5f);
  ASSERT_EQ(crate->count(), 31);
  // The helper is placed first and the wait is on the player, so both are in the zone when the
  // counted frames begin.
  EnterBody(*h, "FoodHelper");
  IntoZone(p->gameObject(), *crate);
  // 3k frames are 6k stays: the first serves at once, then one box every k.
  for (int f = 0; f < 3 * k; ++f) w.Frame(frame);
  // Boxes fall on stays 1, 1 + k and so on up to 1 + 5k, which is six within 6k stays.
  EXPECT_EQ(p->count() + h->count(), 6);
  EXPECT_EQ(crate->count(), 25);
}

// Names each case by its rounded frame rate, such as Fps60. Rounding gives a whole number, as a
// test name may not contain a decimal point, and the four rates differ, so the names stay unique.
INSTANTIATE_TEST_SUITE_P(FrameTimes, CratePace,
                         ::testing::Values(PaceCase{1.0f / 30, 0.31f, 10}, PaceCase{1.0f / 60, 0.31f, 19},
                                           PaceCase{1.0f / 120, 0.31f, 38}, PaceCase{1.0f / 64, 6.0f / 64, 7}),
                         [](const auto& c) { return "Fps" + std::to_string(std::lround(1 / c.param.frame)); });

}  // namespace
}  // namespace bistro
