/*
 * Follows a cook station through its loop: a worker in the zone starts an item, a box leaves the
 * input, is worked for the cut time, and a plate lands on the output. The worker is either the
 * player, who must stand still and may walk off at any moment, or a helper, who keeps the station.
 * Between items canCut is true and currentObject is empty; abandoning an item must restore both
 * and give the box back to the pool once. Placing, hops and cutting are timed, so each step is
 * followed by frames.
 */
#include "kitchen/cook.h"

#include <gtest/gtest.h>

#include <vector>

#include "kitchen_fixture.h"

namespace bistro {
namespace {

using kitchen_testing::At;
using kitchen_testing::KitchenFixture;
using kitchen_testing::Shown;
using kitchen_testing::Station;

struct CookTest : KitchenFixture {
  Station s;

  void SetUp() override {
    KitchenFixture::SetUp();
    MakePlayer();
  }

  Station Board(const char* name = "ChopCut", float cutTime = 1.0f) {
    return MakeStation<BroccoliCook>(name, {}, cutTime);
  }
  // Sets the flag the station looks at; the body itself stays where it is.
  void Walk(bool moving) { player->is_moving = moving; }
  GameObject& body() { return player->gameObject(); }
};

// Goes through three stages: an empty input, which neither holds the player nor hides what he
// carries; boxes with the player walking, which hold and place him but start no item; and the
// player standing still, which starts the work.
TEST_F(CookTest, PlayerWorksStandingStillAtANamedStationWithABox) {
  s = Board();
  StandInCook(body(), s);
  Run(0.1f);
  EXPECT_TRUE(s.cook->canCut) << "an empty input starts nothing";
  EXPECT_TRUE(player->canMove);
  EXPECT_TRUE(Shown(carry->frontStackTransform.get()));

  // He steps out and in again because the boxes are to be there when he enters, with the walking
  // flag already set.
  Leave(body());
  Run(0.1f);
  FillInput(s, 2);
  Walk(true);
  StandInCook(body(), s);
  Run(0.1f);
  EXPECT_FALSE(player->canMove) << "held for a second";
  EXPECT_FALSE(Shown(carry->frontStackTransform.get()));
  EXPECT_TRUE(Shown(tool));
  EXPECT_TRUE(s.cook->canCut) << "no item while the player walks";
  EXPECT_EQ(s.in->count(), 2);
  // With the 0.1 s before, this outlasts the quarter second of being led, so he now stands at the
  // cutting position, turned to his work, and still no item has begun.
  Run(0.5f);
  EXPECT_EQ(s.in->count(), 2);
  EXPECT_TRUE(Near(body().position(), s.cook->cuttingPosition->position()));
  EXPECT_TRUE(Near(body().localEulerAngles(), {0, 90, 0}, 1e-2f));

  Walk(false);
  Run(0.05f);
  EXPECT_FALSE(s.cook->canCut);
  EXPECT_EQ(s.in->count(), 1);
  EXPECT_EQ(s.inputLabel->text, "1/8");
  EXPECT_TRUE(playerAnim->GetBool("is_cutting"));
  EXPECT_FALSE(playerAnim->GetBool("is_carry"));
  EXPECT_FLOAT_EQ(playerAnim->GetFloat("cookVar"), 1);
  EXPECT_FLOAT_EQ(playerAnim->GetLayerWeight(2), 1);
  EXPECT_FLOAT_EQ(playerAnim->GetLayerWeight(3), 1);
  Run(0.3f);
  EXPECT_EQ(w.haptics.ContinuousCount(), 2u) << "two short vibrations 0.3 s apart";

  // Brings the time since he stopped walking to 1.05 s, just past the cut time of 1 s.
  Run(0.7f);
  EXPECT_EQ(s.out->count(), 1);
  EXPECT_EQ(s.outputLabel->text, "1/8");
  GameObject* plate = s.out->top();
  EXPECT_EQ(plate->GetComponent<PlateElementStackManager>()->plateType, PoolTypes::Potato);
  EXPECT_TRUE(Shown(At(plate, {0})));
  Run(1.0f);
  EXPECT_EQ(s.out->count(), 2) << "the next item follows while the player stands still";
}

// Station hops keep an even pace; the stacks' hops ease out (checked with
// the stack base): the two look alike but must not be swapped.
TEST_F(CookTest, TheBoxHopsOntoTheBoardAtAnEvenPace) {
  s = Board();
  FillInput(s, 1);
  StandInCook(*CookHelper(), s);
  ASSERT_TRUE(RunUntil([&] { return s.cook->currentObject.get() != nullptr; }));
  GameObject* box = s.cook->currentObject.get();
  std::vector<float> track;
  // Five samples span less than a third of the hop, so the box is under way in each of them. A hop
  // that eases out would show wide gaps first and narrower ones later.
  for (int i = 0; i < 5; ++i) {
    track.push_back(box->localPosition().z);
    w.Frame(kFrame);
  }
  // From the input 4 ahead of the board to the board in 0.25 s: a quarter a frame.
  for (std::size_t i = 1; i < track.size(); ++i)
    EXPECT_NEAR(track[i - 1] - track[i], 4 * kFrame / Cook::kBoxJumpTime, 1e-4f) << "frame " << i;
}

TEST_F(CookTest, OnlyChopCutAndPanCookAreWorkedByThePlayer) {
  for (const char* name : {"ChopCut", "PanCook", "Grill"}) {
    SCOPED_TRACE(name);
    s = Board(name);
    FillInput(s, 1);
    StandInCook(body(), s);
    Run(0.2f);
    // Both sides are compared as truth values: "Grill" must keep its box, while the other two must
    // have used theirs.
    EXPECT_EQ(s.in->count() == 0, std::string(name) != "Grill");
    Leave(body());
    Run(0.1f);
    w.scene.Destroy(s.root);
    Run(0.1f);
  }
}

TEST_F(CookTest, LeavingMidItemGivesTheBoxBackWithoutAPlate) {
  s = Board();
  FillInput(s, 2);
  // A plate carried in front, hidden while working.
  carry->AddFrontStack("PlateReady", body().position(), false);
  carry->GiveNewFrontTypeToReadyFood(PoolTypes::Tomato, 0, false);
  GameObject* front = carry->frontTop();
  // Switched off by hand, so seeing it again later shows that leaving the station restores the
  // carried dish.
  front->child(2)->SetActive(false);
  // Counted with two boxes on the input, so the later rise of one stands for the abandoned box
  // alone; the other stays on the input.
  int idle = IdleBoxes();
  StandInCook(body(), s);
  Run(0.5f);
  ASSERT_FALSE(s.cook->canCut);
  // Remembered here because the cook drops its own reference when the player leaves.
  GameObject* box = s.cook->currentObject.get();
  ASSERT_TRUE(box);

  Leave(body());
  Run(0.05f);
  EXPECT_TRUE(s.cook->isStop);
  EXPECT_TRUE(s.cook->canCut);
  EXPECT_FALSE(s.cook->currentObject);
  EXPECT_EQ(box->parent(), pool->SubPool("FoodBox"));
  EXPECT_EQ(IdleBoxes(), idle + 1);
  EXPECT_FALSE(Shown(tool));
  EXPECT_TRUE(Shown(carry->frontStackTransform.get()));
  EXPECT_TRUE(Shown(front->child(2))) << "the carried dish shows again";
  EXPECT_FALSE(playerAnim->GetBool("is_cutting"));
  EXPECT_FLOAT_EQ(playerAnim->GetLayerWeight(2), 0);
  EXPECT_TRUE(playerAnim->GetBool("is_carry"));
  // Twice the cut time, so a timer that survived the leave would have made its plate by now.
  Run(2);
  EXPECT_EQ(s.out->count(), 0) << "the abandoned item makes no plate";
  EXPECT_EQ(s.in->count(), 1) << "and nothing else is started";
}

// The station leads an entering player to his place over a quarter of a
// second. Taken away before he is there, he has left, whether or not a
// physics step falls between his going and the next tween update: at 64
// frames and 50 steps a second, some frames have no step.
TEST_F(CookTest, APlayerTakenAwayWhileBeingLedToHisPlaceHasLeft) {
  s = Board();
  FillInput(s, 8);
  const Collider* body_zone = body().GetComponent<BoxCollider>();
  ASSERT_TRUE(body_zone);
  // Tries each frame of the lead before he arrives: 0.25 s at 64 frames a second is 16 frames, so
  // he is taken away after 1 to 15 of them.
  for (int frames = 1; frames < static_cast<int>(Cook::kPlaceTime / frame); ++frames) {
    SCOPED_TRACE(frames);
    StandInCook(body(), s);
    for (int i = 0; i < frames; ++i) w.Frame(frame);
    // Without this contact the station would never have seen him, and the leave below would prove
    // nothing.
    ASSERT_TRUE(w.physics.IsTouching(*body_zone, *s.cook->col));
    Leave(body());
    Run(0.1f);
    EXPECT_TRUE(Near(body().position(), kAway));
    EXPECT_FALSE(w.physics.IsTouching(*body_zone, *s.cook->col));
    EXPECT_TRUE(s.cook->isStop);
    EXPECT_FALSE(s.cook->currentObject);
    Run(1);  // free to move again
  }
  EXPECT_EQ(s.out->count(), 0) << "no item was finished";
}

// Put somewhere else while being led (a script's teleport, the versus
// kitchen's return) by a plain move that stops nothing, the player stays
// where he was put: the station lets go of him, whether or not a physics
// step falls between the move and the next tween update, and also when the
// new place is still inside the station's zone.
TEST_F(CookTest, APlayerPutElsewhereWhileBeingLedStaysThere) {
  s = Board();
  const Collider* body_zone = body().GetComponent<BoxCollider>();
  ASSERT_TRUE(body_zone);
  const Vec3 inZone = s.root->position() + Vec3{0.2f, 0, 0.3f};
  for (Vec3 to : {kAway, inZone}) {
    // Starts at 0, unlike the test above, to cover a move in the very frame in which the lead is
    // first seen.
    for (int frames = 0; frames < static_cast<int>(Cook::kPlaceTime / frame); ++frames) {
      SCOPED_TRACE(::testing::Message() << "to " << to.x << ", " << frames << " frames into the lead");
      // Each pass needs a box on the input, since an empty input does not hold or lead the player.
      FillInput(s, 1);
      StandInCook(body(), s);
      // Not each frame has a physics step, so the contact may take more than one frame to appear.
      for (int i = 0; i < 3 && !w.physics.IsTouching(*body_zone, *s.cook->col); ++i) w.Frame(frame);
      ASSERT_TRUE(w.physics.IsTouching(*body_zone, *s.cook->col));
      ASSERT_FALSE(player->canMove) << "he is being led";
      for (int i = 0; i < frames; ++i) w.Frame(frame);
      body().SetPosition(to);
      // Longer than the whole lead, so a tween still running would have carried him to the cutting
      // position.
      Run(Cook::kPlaceTime + 0.1f);
      // Compared exactly and not with Near, so that even a single further tween update would be
      // noticed.
      EXPECT_EQ(body().position(), to);
      Leave(body());
      Run(1);  // free to move again
    }
  }
}

TEST_F(CookTest, FullOutputPopsItsSignOncePerWaitAndWorkResumesWhenOneIsTaken) {
  // The short cut time fills the output of two quickly and leaves two of the four boxes waiting.
  s = Board("ChopCut", 0.2f);
  s.out->_maxCapacities = {2};
  s.out->UpgradeStackCountStart();
  FillInput(s, 4);
  StandInCook(body(), s);
  ASSERT_TRUE(RunUntil([&] { return s.out->count() == 2; }));
  Run(0.05f);
  EXPECT_EQ(s.outputLabel->text, "2/2");
  EXPECT_TRUE(Shown(s.outputSign));
  EXPECT_TRUE(s.cook->canCut) << "idle at the full output";
  EXPECT_FALSE(playerAnim->GetBool("is_cutting"));
  EXPECT_EQ(s.in->count(), 2);
  EXPECT_GT(s.outputSign->localScale().x, 1.01f) << "popping";
  // The station is still waiting after this second. If it popped the sign again and again during
  // one wait, the scale would not be back at one.
  Run(1);
  EXPECT_TRUE(Near(s.outputSign->localScale(), Vec3::One())) << "back to its size, no second pop";

  // The player takes one plate: the next item starts at once.
  GameObject* plate = s.out->RemoveStack();
  pool->SendBack(plate);
  // Brings the label and the sign up to the new count; the station's own restart is checked after
  // the next frames.
  s.out->CheckText();
  EXPECT_EQ(s.outputLabel->text, "1/2");
  EXPECT_FALSE(Shown(s.outputSign));
  Run(0.05f);
  EXPECT_FALSE(s.cook->canCut);
  EXPECT_EQ(s.in->count(), 1);
}

TEST_F(CookTest, FireShownWhileIdleHoldsTheNextItemButNotTheOneInProcess) {
  s = Board("ChopCut", 0.5f);
  FillInput(s, 1);
  StandInCook(body(), s);
  Run(0.1f);
  ASSERT_FALSE(s.cook->canCut);
  // Lit in the middle of an item, which has to finish all the same: the fire counts when the next
  // one would start.
  s.fire->SetActive(true);
  Run(0.5f);
  EXPECT_EQ(s.out->count(), 1) << "the item in process completes";
  FillInput(s, 1);
  // Twice the cut time, so an item that ignored the fire would have been started and finished by
  // now.
  Run(1);
  EXPECT_EQ(s.in->count(), 1) << "no new item while burning";
  s.fire->SetActive(false);
  Run(0.05f);
  EXPECT_EQ(s.in->count(), 0);
  Run(0.5f);
  EXPECT_EQ(s.out->count(), 2);
}

TEST_F(CookTest, CookHelperTakesTheStationOverForGood) {
  s = Board("ChopCut", 0.3f);
  FillInput(s, 1);
  Animator* helperAnim = nullptr;
  GameObject* helper = CookHelper(&helperAnim);
  StandInCook(*helper, s);
  Run(0.1f);
  EXPECT_TRUE(s.cook->isHelperInside);
  // With the collider off, the station no longer sees anyone enter or leave, which is why the
  // visits below change nothing.
  EXPECT_FALSE(s.cook->col->enabled()) << "the zone goes quiet";
  EXPECT_TRUE(helperAnim->GetBool("is_cutting"));
  EXPECT_FLOAT_EQ(helperAnim->GetFloat("animSpeed"), 1.25f);
  EXPECT_FLOAT_EQ(helperAnim->GetLayerWeight(2), 1);
  Run(0.4f);
  EXPECT_EQ(s.out->count(), 1);
  EXPECT_FALSE(helperAnim->GetBool("is_cutting")) << "rests while waiting for a box";

  // The player can no longer work here, and its comings and goings change nothing.
  FillInput(s, 3);
  StandInCook(body(), s);
  Run(0.2f);
  EXPECT_TRUE(player->canMove);
  EXPECT_FALSE(Shown(tool));
  Leave(body());
  Leave(*helper);
  // The three boxes need about 0.9 s at 0.3 s each, so they are done by the end of this wait, and
  // 1 + 3 gives the four plates.
  Run(1);
  EXPECT_EQ(s.out->count(), 4) << "the helper's work never stops";
}

TEST_F(CookTest, AHelpersStationTakesUpItsWorkAgainWhenTheCityComesBack) {
  s = Board("ChopCut", 0.3f);
  FillInput(s, 1);
  GameObject* helper = CookHelper();
  StandInCook(*helper, s);
  Run(0.5f);
  ASSERT_EQ(s.out->count(), 1);
  s.root->SetActive(false);  // the player flies to another city
  Run(0.1f);
  // The helper has not moved, so nobody walks in when the station returns. It has to find him
  // where he stands and switch its zone off once more.
  s.root->SetActive(true);
  FillInput(s, 2);
  // Two items of 0.3 s fit in easily and add two plates to the first.
  Run(1);
  EXPECT_EQ(s.out->count(), 3) << "the helper still standing there works on";
  EXPECT_FALSE(s.cook->col->enabled()) << "and the zone goes quiet again";
  EXPECT_TRUE(s.cook->isHelperInside);
}

TEST_F(CookTest, DisablingMidItemGivesTheBoxBackOnceAndKeepsTheStationUsable) {
  s = Board("ChopCut", 0.5f);
  FillInput(s, 2);
  StandInCook(body(), s);
  Run(0.3f);  // placed at the cutting position
  GameObject* box = s.cook->currentObject.get();
  ASSERT_TRUE(box);
  // The checks that follow run with no frame in between, so disabling itself must return the box,
  // clear the item and close the zone, not some later update.
  s.cook->SetEnabled(false);
  EXPECT_EQ(box->parent(), pool->SubPool("FoodBox"));
  EXPECT_FALSE(s.cook->currentObject);
  EXPECT_TRUE(s.cook->canCut);
  EXPECT_FALSE(s.cook->col->enabled());

  // Someone else takes the returned box; the station must not take it back.
  GameObject* elsewhere = Object("Elsewhere");
  box->SetParent(elsewhere);
  s.cook->SetEnabled(true);
  EXPECT_TRUE(s.cook->col->enabled());
  // In and out again without starting anything: the leave's abandon step.
  Leave(body());
  Run(0.1f);
  // Walking keeps a new item from starting, so the station has no box of its own when he leaves
  // and must not reach for the one it gave back earlier.
  Walk(true);
  StandInCook(body(), s);
  Run(0.3f);
  Leave(body());
  Run(0.1f);
  EXPECT_EQ(box->parent(), elsewhere);
  Walk(false);
  StandInCook(body(), s);
  // Covers one item at 0.5 s, but not a second.
  Run(0.7f);
  EXPECT_EQ(s.out->count(), 1) << "the player works it again";
}

// Levels index the lists. Meat is stored at level 1, so the cut time is the 2 of {3, 2, 1} and the
// capacity the 10 of {8, 10, 12}; fries have no stored level and start at index 0 with 3 and 8.
// EmptySkill stays at index 0 even after a choice.
TEST_F(CookTest, CookTimeAndCapacitiesFollowTheirSkillLevels) {
  w.store->SetInt("SkillLevelMeatCookSpeed", 1);
  w.store->SetInt("SkillLevelMeatStackIncrease", 1);
  struct Case {
    SkillType cut, stack;
    float cutTime;
    int capacity;        // at start-up
    int afterChoice;     // once the skill is chosen (stored level not yet raised)
  } cases[] = {
      {SkillType::MeatCookSpeed, SkillType::MeatStackIncrease, 2, 10, 12},
      {SkillType::FriesCookSpeed, SkillType::FriesStackIncrease, 3, 8, 10},
      {SkillType::EmptySkill, SkillType::EmptySkill, 3, 8, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(EnumName(c.cut));
    GameObject* root = Object("PanCook");
    auto* cook = root->AddComponent<MeatCook>();
    cook->cutSkillType = c.cut;
    cook->cutTimes = {3, 2, 1};
    auto* in = Object("In", {}, root)->AddComponent<CookStationTakeSM>();
    auto* out = Object("Out", {}, root)->AddComponent<CookStationDropSM>();
    in->_maxCapacities = out->_maxCapacities = {8, 10, 12};
    in->stackSkillType = out->stackSkillType = c.stack;
    // Start-up runs in this frame and reads the lists and skill types, so they must be set before
    // it.
    w.Frame(kFrame);
    EXPECT_FLOAT_EQ(cook->cutTime, c.cutTime);
    EXPECT_EQ(in->maxCapacity, c.capacity);
    EXPECT_EQ(out->maxCapacity, c.capacity);
    // Takes no level: it counts one above the stored one, so meat goes from 10 to 12 and fries
    // from 8 to 10 while the store stays as it was.
    in->UpgradeStackCount();
    out->UpgradeStackCount();
    EXPECT_EQ(in->maxCapacity, c.afterChoice);
    EXPECT_EQ(out->maxCapacity, c.afterChoice);
    // Here the caller passes the level, and index 2 gives 1 s whatever skill is set or stored.
    cook->UpgradeCookSpeed(2);
    EXPECT_FLOAT_EQ(cook->cutTime, 1);
  }
}

TEST_F(CookTest, FryerBasketRestsWheneverTheWorkerWaits) {
  s = MakeStation<ChipsCook>("PanCook", {}, 0.3f);
  auto* fryer = static_cast<ChipsCook*>(s.cook);
  GameObject* rest = fryer->fryerParent.get();
  GameObject* basket = fryer->fryer.get();
  FillInput(s, 2);
  StandInCook(body(), s);
  Run(0.1f);
  EXPECT_EQ(basket->parent(), player->handTransform.get()) << "in the player's hand";
  EXPECT_EQ(fryer->playerHandTransform, player->handTransform);
  EXPECT_TRUE(Near(basket->localPosition(), fryer->fryerHandPos));
  // 0.4 s in, the first item of 0.3 s is over and the second is running, so the basket must not
  // have gone back between them.
  Run(0.3f);
  EXPECT_EQ(basket->parent(), player->handTransform.get()) << "stays while items follow each other";
  // 0.7 s in, both items are done and the input is empty.
  Run(0.3f);
  EXPECT_EQ(basket->parent(), rest) << "back to rest while waiting for a box";
  EXPECT_TRUE(Near(basket->localPosition(), fryer->fryerNormalPos));
  FillInput(s, 1);
  // Stops within the 0.3 s item, so the basket is in his hand when he walks off.
  Run(0.1f);
  ASSERT_EQ(basket->parent(), player->handTransform.get());
  Leave(body());
  Run(0.05f);
  EXPECT_EQ(basket->parent(), rest) << "and when the player walks off";
}

TEST_F(CookTest, FryerBasketRestsWhileItsOutputIsFull) {
  s = MakeStation<ChipsCook>("PanCook", {}, 0.3f);
  auto* fryer = static_cast<ChipsCook*>(s.cook);
  GameObject* rest = fryer->fryerParent.get();
  GameObject* basket = fryer->fryer.get();
  // Room for one plate and two boxes to work: after the first item the worker waits for room and
  // not for a box, a different wait from the one in the test above.
  s.out->_maxCapacities = {1};
  s.out->UpgradeStackCountStart();
  FillInput(s, 2);
  StandInCook(body(), s);
  Run(0.1f);
  ASSERT_EQ(basket->parent(), player->handTransform.get());
  ASSERT_TRUE(RunUntil([&] { return s.out->count() == 1; }, 1));
  Run(0.1f);
  ASSERT_EQ(s.in->count(), 1) << "the next box waits for room";
  EXPECT_EQ(basket->parent(), rest) << "back to rest while the output is full";
  EXPECT_TRUE(Near(basket->localPosition(), fryer->fryerNormalPos));
  // No CheckText follows, so the restart does not depend on the label being refreshed here.
  pool->SendBack(s.out->RemoveStack());
  Run(0.1f);
  EXPECT_EQ(s.in->count(), 0) << "room again: the next item starts";
  EXPECT_EQ(basket->parent(), player->handTransform.get());
}

}  // namespace
}  // namespace bistro
