/*
 * Drives a player through whole frames with a simulated joystick and checks where it goes, what
 * its animator shows and what it stores. The fixture has no set-up of its own, so a test must call
 * Build, or BuildArena in the arena tests, before it uses the player or the stick. Objects that
 * have to be in the scene when the player starts, such as the pool or the arena, are made before
 * that call. Tests then set the stick and step frames, at 60 to the second.
 */
#include "player/player_controller.h"

#include <gtest/gtest.h>

#include "frame/pool.h"
#include "platform/physics/collider.h"
#include "testkit/world_kit.h"
#include "versus/pvp_manager.h"

namespace bistro {
namespace {

struct PlayerTest : ::testing::Test, testkit::WorldKit {
  PlayerController* player = nullptr;
  Joystick* stick = nullptr;
  Animator* anim = nullptr;
  GameObject* playerObject = nullptr;

  // The level is stored before the start because the player reads it then as an index into
  // moveSpeeds: 0 gives speed 5, 1 gives 6.
  void Build(int storedSpeedLevel = 0) {
    w.store->SetInt("SkillLevelPlayerSpeed", storedSpeedLevel);
    Load();
    stick = Object("Joystick")->AddComponent<Joystick>();
    playerObject = Object("Player");
    playerObject->SetTag("Player");
    GameObject* model = Object("Model", playerObject);
    anim = model->AddComponent<Animator>();
    player = playerObject->AddComponent<PlayerController>();
    player->MoveJoystick = stick;
    player->_playerAnimator = anim;
    player->stackManager = playerObject->AddComponent<PlayerStackManager>();
    player->moveSpeeds = {5, 6, 7};
    player->yPosition = 0.5f;
    Start();
  }
};

TEST_F(PlayerTest, FirstFrameRegistersAndReadsTheSpeedSkill) {
  Build(1);
  EXPECT_EQ(PlayerController::Instance(), player);
  EXPECT_FLOAT_EQ(player->moveSpeed, 6);
  // Level 1 gave moveSpeeds[1] = 6; the upgrade moves on to moveSpeeds[2] = 7 while the store
  // still holds 1.
  player->UpgradeMoveSpeed();  // the stored level is raised after this
  EXPECT_FLOAT_EQ(player->moveSpeed, 7);
}

TEST_F(PlayerTest, StickAxesMoveTowardsMinusXAndMinusZ) {
  Build();
  struct Case {
    float h, v;
    Vec3 dir;
  } cases[] = {{1, 0, {-1, 0, 0}}, {0, 1, {0, 0, -1}}, {-1, 0, {1, 0, 0}}, {0, -1, {0, 0, 1}}};
  for (auto c : cases) {
    // Each direction starts from the same spot, already at the floor height of 0.5, so only the
    // stick's movement shows in the result.
    playerObject->SetPosition({0, 0.5f, 0});
    stick->SetInput(c.h, c.v);
    Frames(60);  // one second at speed 5
    // For the stick at (1, 0) this is (-1, 0, 0) * 5 + (0, 0.5, 0) = (-5, 0.5, 0).
    EXPECT_TRUE(Near(playerObject->position(), c.dir * 5.0f + Vec3{0, 0.5f, 0}, 1e-3f)) << c.h << "," << c.v;
    EXPECT_TRUE(Near(playerObject->forward(), c.dir, 1e-3f)) << "faces where it goes";
    EXPECT_TRUE(anim->GetBool("is_run"));
    EXPECT_TRUE(player->is_moving);
    EXPECT_FLOAT_EQ(anim->GetFloat("speed"), stick->HandleDistance() / 50.0f);
  }
}

TEST_F(PlayerTest, ReleasingStopsAtOnce) {
  Build();
  stick->SetInput(0.3f, 0.4f);
  Frames(10);
  // Taken before the release, so that even one more step of movement in the next frame would fail
  // the last check.
  Vec3 at = playerObject->position();
  stick->Reset();
  Frames(1);
  EXPECT_FALSE(anim->GetBool("is_run"));
  EXPECT_FLOAT_EQ(anim->GetFloat("speed"), 0);
  EXPECT_FALSE(player->is_moving);
  EXPECT_TRUE(Near(playerObject->position(), at));
}

TEST_F(PlayerTest, HeldStillWhileMovementIsLocked) {
  Build();
  Quat facing = playerObject->rotation();
  player->canMove = false;
  stick->SetInput(1, 0);
  Frames(30);
  // The y of 0 matters too: with movement locked, the player is not even lifted to its yPosition
  // of 0.5.
  EXPECT_TRUE(Near(playerObject->position(), {0, 0, 0}));
  EXPECT_EQ(playerObject->rotation(), facing);
  EXPECT_TRUE(anim->GetBool("is_run")) << "keeps the running pose";
}

TEST_F(PlayerTest, HeightIsHeldAtTheFloor) {
  Build();
  playerObject->SetPosition({0, 3, 0});
  stick->SetInput(1, 0);
  Frames(1);
  EXPECT_FLOAT_EQ(playerObject->position().y, 0.5f);
}

TEST_F(PlayerTest, DisabledJoystickDoesNothing) {
  Build();
  stick->SetInput(1, 0);
  stick->SetEnabled(false);
  // Set by hand, so that a frame that still handled the stick and chose the idle pose would clear
  // it.
  anim->SetBool("is_run", true);
  Frames(10);
  EXPECT_TRUE(Near(playerObject->position(), {0, 0, 0}));
  EXPECT_TRUE(anim->GetBool("is_run")) << "not even the idle pose is set";
}

TEST_F(PlayerTest, SetCanMoveLocksForOneSecond) {
  Build();
  player->SetCanMove();
  EXPECT_FALSE(player->canMove);
  // 59 frames are about 0.98 s and the two more make about 1.02 s, which leaves a frame on each
  // side of the second for rounding.
  Frames(59);
  EXPECT_FALSE(player->canMove);
  Frames(2);
  EXPECT_TRUE(player->canMove);
}

TEST_F(PlayerTest, TrolleyTurnsTheModelAndBack) {
  Build();
  player->SetTrolley(true);
  EXPECT_TRUE(anim->GetBool("is_Trolley"));
  EXPECT_TRUE(player->isBackward);
  // The half turn is on the model, a child of the player, so the player's own facing is not what
  // is checked.
  EXPECT_TRUE(Near(anim->gameObject().localEulerAngles(), {0, 180, 0}, 1e-3f));
  player->SetTrolley(false);
  EXPECT_FALSE(player->isBackward);
  EXPECT_TRUE(Near(anim->gameObject().localEulerAngles(), {0, 0, 0}, 1e-3f));
}

TEST_F(PlayerTest, CopyAnimatorStateCopiesCarryAndCutting) {
  Build();
  Animator* next = Object("Model2", playerObject)->AddComponent<Animator>();
  anim->SetBool("is_carry", true);
  anim->SetBool("is_cutting", true);
  // Set as a control: the running flag must stay behind while the other two are copied.
  anim->SetBool("is_run", true);
  PlayerController::CopyAnimatorState(*anim, *next);
  EXPECT_TRUE(next->GetBool("is_carry"));
  EXPECT_TRUE(next->GetBool("is_cutting"));
  EXPECT_FALSE(next->GetBool("is_run"));
}

TEST_F(PlayerTest, ANewCharacterModelBringsItsExtinguisherPoint) {
  Build();
  player->picker = Object("Picker", playerObject)->AddComponent<PlayerPicker>();
  GameObject* model2 = Object("Model2", playerObject);
  Animator* next = model2->AddComponent<Animator>();
  auto* point = model2->AddComponent<PickerCharOperator>();
  player->SetPlayerAnimator(next);
  EXPECT_EQ(player->PlayerAnimator(), next);
  // The picker follows the operator found on the new animator's own object, so a model without one
  // would not fit this check.
  EXPECT_EQ(player->picker->activeOperator.get(), point);
}

TEST_F(PlayerTest, QuitStoresThePosition) {
  Build();
  playerObject->SetPosition({1.5f, 0.5f, -2});
  auto& store = static_cast<MemoryStore&>(*w.store);
  // Counted from here because the set-up may have flushed already; quitting has to add exactly
  // one.
  const std::size_t flushes = store.flushCount();
  w.Quit();
  EXPECT_EQ(store.flushCount(), flushes + 1) << "written to disk at once";
  EXPECT_FLOAT_EQ(w.store->GetFloat("PlayerX"), 1.5f);
  EXPECT_FLOAT_EQ(w.store->GetFloat("PlayerY"), 0.5f);
  EXPECT_FLOAT_EQ(w.store->GetFloat("PlayerZ"), -2);
}

TEST_F(PlayerTest, MapChangeReturnsEverythingCarried) {
  w.scene.BeginLoading();
  GameObject* poolObject = Object("Pool");
  Object("Tray", poolObject);
  Object("Plate", poolObject);
  Pool* pool = poolObject->AddComponent<Pool>();
  Build();
  auto* stack = player->stackManager.get();
  for (int i = 0; i < 4; ++i) stack->stacks.push_back(pool->Get("Tray"));
  for (int i = 0; i < 3; ++i) stack->frontStacks.push_back(pool->Get("Plate"));
  player->OnMapChange();
  EXPECT_TRUE(stack->stacks.empty());
  EXPECT_TRUE(stack->frontStacks.empty());
  // Four trays and three plates were taken, so an empty Taken shows that all seven left it, and
  // the two counts below show that each kind went back under its own sub-pool.
  EXPECT_EQ(pool->Taken->childCount(), 0);
  EXPECT_EQ(pool->SubPool("Tray")->childCount(), 251);
  EXPECT_EQ(pool->SubPool("Plate")->childCount(), 31);
}

}  // namespace
}  // namespace bistro

namespace bistro {
namespace {

// Adds a trigger box to the player's scene, centred at x = -3 and 2 wide, so it spans x from -4 to
// -2 and the player at the origin starts outside it. The cached position is stored after the start
// and is where the player is expected after being sent back.
struct PvPAreaTest : PlayerTest {
  PvPManager* pvp = nullptr;
  void BuildArena() {
    w.scene.BeginLoading();
    GameObject* zone = Object("Arena");
    zone->SetTag("PvPArea");
    zone->SetPosition({-3, 0, 0});
    auto* box = zone->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {2, 4, 2};
    pvp = Object("PvP")->AddComponent<PvPManager>();
    Build();
    player->Controller = playerObject->AddComponent<CharacterController>();
    w.store->SetFloat("cachedX", 9);
    w.store->SetFloat("cachedZ", 4);
  }
};

TEST_F(PvPAreaTest, EnteringBetweenMatchesSendsThePlayerBack) {
  BuildArena();
  stick->SetInput(1, 0);  // towards -x, into the arena
  for (int i = 0; i < 60 && playerObject->position().x > -1.5f; ++i) w.Frame(frame);
  // The stick is let go at the arena's edge, because input still held after the return would carry
  // the player away from the cached spot and lift it to the floor height.
  stick->Reset();
  Frames(3);
  EXPECT_TRUE(Near(playerObject->position(), {9, 0, 4}, 1e-3f));
}

TEST_F(PvPAreaTest, NothingHappensDuringAMatch) {
  BuildArena();
  pvp->pvpActive = true;
  stick->SetInput(1, 0);
  // 40 frames at speed 5 cover about 3.3 units, well past the box's near edge at x = -2.
  Frames(40);
  EXPECT_LT(playerObject->position().x, -2.0f);
}

}  // namespace
}  // namespace bistro
