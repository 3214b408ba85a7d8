/*
 * Checks how obstacles change the walks of agents: shapes that must be walked round, and a door
 * switched on and off in a wall. The scenes lay a floor, hang an obstacle under the level root,
 * send agents across and step the world at 60 frames a second. The outcome is read from positions,
 * from hasPath() and from the logged lines. The doorway scenes share one layout in which the door
 * closes the sole gap between the two halves of the floor, and the last of them compares two
 * complete runs.
 */
#include "platform/nav/nav_obstacle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/nav/nav_level.h"

namespace bistro {
namespace {

using namespace navtest;

// A wall across the floor at x = 0 with a doorway at z in [-1.5, 1.5].
struct Doorway : Level {
  NavObstacle* door = nullptr;
  // Each wall is 8.5 long and centred 5.75 out, so it covers 1.5 to 10 and ends at the floor's
  // edge. That leaves no way round the outside.
  Doorway() {
    Floor();
    Box("WallNorth", {0, 1, 5.75f}, {1, 2, 8.5f}, false);
    Box("WallSouth", {0, 1, -5.75f}, {1, 2, 8.5f}, false);
    GameObject* o = w.scene.CreateObject("Door", root);
    o->SetPosition({0, 1, 0});
    door = o->AddComponent<NavObstacle>();
    // 3.2 long in a gap of 3: the door spans z from -1.6 to 1.6 and reaches 0.1 into both walls,
    // so no slit stays open beside it.
    door->size = {0.4f, 2, 3.2f};
  }
};

// Counts lines, not occurrences. An exact count shows up a message repeated frame after frame,
// which a plain search would let pass.
int Said(const Level& l, const std::string& words) {
  int n = 0;
  for (const LogLine& line : l.w.log.lines())
    if (line.text.find(words) != std::string::npos) ++n;
  return n;
}

TEST(NavObstacleTest, AgentWalksRoundABoxOrACylinderInItsWay) {
  for (NavObstacleShape shape : {NavObstacleShape::Box, NavObstacleShape::Cylinder}) {
    SCOPED_TRACE(static_cast<int>(shape));
    Level l;
    l.Floor();
    GameObject* o = l.w.scene.CreateObject("Crates", l.root);
    o->SetPosition({0, 1, 0});
    auto* ob = o->AddComponent<NavObstacle>();
    ob->shape = shape;
    ob->size = {2, 2, 6};  // the box: x in [-1, 1], z in [-3, 3]
    ob->radius = 2.5f;
    NavMeshAgent* a = l.Agent("Guest", {-6, 0, 0});
    ASSERT_TRUE(a->SetDestination({6, 0, 0}));
    // With the 0.3 added below, the agent's centre must stay 1.3 from the box's middle in x, or
    // 2.8 from the cylinder's axis.
    const float halfX = shape == NavObstacleShape::Box ? 1.0f : 2.5f;
    for (int i = 0; i < 1200 && a->hasPath(); ++i) {
      l.w.Frame(kDt);
      const Vec3 p = a->gameObject().position();
      // The box counts as entered when both axes are inside. At (0, 3.4) the agent is passing the
      // end, as 3.4 is beyond 3.3.
      if (shape == NavObstacleShape::Box)
        EXPECT_FALSE(std::fabs(p.x) < halfX + 0.3f && std::fabs(p.z) < 3.0f + 0.3f) << "in the box at frame " << i;
      else
        EXPECT_GT(std::hypot(p.x, p.z), halfX + 0.3f) << "in the cylinder at frame " << i;
    }
    EXPECT_FALSE(a->hasPath());
    EXPECT_LT(Flat(a->gameObject().position(), {6, 0, 0}), 0.1f);
    EXPECT_EQ(Said(l, "cannot be reached"), 0);
  }
}

TEST(NavObstacleTest, TurnedBoxStandsAsItIsTurned) {
  Level l;
  l.Floor();
  GameObject* o = l.w.scene.CreateObject("Screen", l.root);
  o->SetPosition({0, 1, 0});
  o->SetRotation(Quat::Euler(0, 45, 0));  // its length runs along x = z
  o->AddComponent<NavObstacle>()->size = {1, 2, 8};
  NavMeshAgent* a = l.Agent("Guest", {-4, 0, 4});
  ASSERT_TRUE(a->SetDestination({4, 0, -4}));
  // Projecting on the box's own axes undoes the turn: (2, 0, 2) gives about 2.83 along and 0
  // across, which is inside, though an unturned box 1 wide would not reach it.
  const Vec3 along = Quat::Euler(0, 45, 0) * Vec3{0, 0, 1}, across = Quat::Euler(0, 45, 0) * Vec3{1, 0, 0};
  for (int i = 0; i < 1200 && a->hasPath(); ++i) {
    l.w.Frame(kDt);
    const Vec3 p = a->gameObject().position();
    EXPECT_FALSE(std::fabs(Dot(p, along)) < 4.2f && std::fabs(Dot(p, across)) < 0.7f) << "in the screen at frame " << i;
  }
  EXPECT_LT(Flat(a->gameObject().position(), {4, 0, -4}), 0.1f);
}

TEST(NavObstacleTest, ClosedDoorHoldsTheAgentAtItAndAnOpenOneLetsItThrough) {
  Doorway l;
  NavMeshAgent* a = l.Agent("Guest", {-6, 0, 0});
  l.Run(1);
  ASSERT_TRUE(a->SetDestination({6, 0, 0}));
  l.RunUntilArrived(*a, 900);
  // RunUntilArrived also returns when its frames run out, so this check is what tells an ended
  // walk from a timeout.
  EXPECT_FALSE(a->hasPath());
  // As near as it can get: against the closed door, on its own side.
  const Vec3 held = a->gameObject().position();
  EXPECT_LT(held.x, 0.0f);
  EXPECT_GT(held.x, -1.6f);
  EXPECT_LT(std::fabs(held.z), 1.5f);
  EXPECT_EQ(Said(l, "Guest: NavMeshAgent: (6.00, "), 1);
  l.Run(60);
  EXPECT_LT(Flat(a->gameObject().position(), held), 0.05f);  // not waiting on anything
  EXPECT_EQ(Said(l, "cannot be reached"), 1);

  // Sent on in the frame the door opens.
  l.door->SetEnabled(false);
  EXPECT_FALSE(l.door->isCarving());
  ASSERT_TRUE(a->SetDestination({6, 0, 0}));
  l.RunUntilArrived(*a, 900);
  EXPECT_LT(Flat(a->gameObject().position(), {6, 0, 0}), 0.1f);
  EXPECT_EQ(Said(l, "cannot be reached"), 1);

  // Shut again behind it: the way back is closed once more.
  l.door->SetEnabled(true);
  // No frame runs between shutting the door and this call, so the new path has to take the change
  // in by itself.
  ASSERT_TRUE(a->SetDestination({-6, 0, 0}));
  l.RunUntilArrived(*a, 900);
  EXPECT_GT(a->gameObject().position().x, 0.0f);
  EXPECT_EQ(Said(l, "cannot be reached"), 2);
}

TEST(NavObstacleTest, DoorShutInFrontOfAWalkingAgentTurnsItsWalkShort) {
  Doorway l;
  l.door->SetEnabled(false);
  NavMeshAgent* a = l.Agent("Guest", {-8, 0, 0});
  l.Run(1);
  ASSERT_TRUE(a->SetDestination({6, 0, 0}));
  l.Run(30);
  // Still well short of the doorway, so the door shuts ahead of the agent and not on top of it or
  // behind it.
  ASSERT_LT(a->gameObject().position().x, -3.0f);
  l.door->SetEnabled(true);
  l.RunUntilArrived(*a, 900);
  EXPECT_FALSE(a->hasPath());
  EXPECT_LT(a->gameObject().position().x, 0.0f);
}

TEST(NavObstacleTest, ObstacleOnAnInactiveObjectStandsInNobodysWay) {
  Doorway l;
  // The component itself stays enabled here; the inactive object alone has to stop the carving.
  l.door->gameObject().SetActive(false);
  EXPECT_FALSE(l.door->isCarving());
  NavMeshAgent* a = l.Agent("Guest", {-6, 0, 0});
  l.Run(1);
  ASSERT_TRUE(a->SetDestination({6, 0, 0}));
  l.RunUntilArrived(*a, 900);
  EXPECT_LT(Flat(a->gameObject().position(), {6, 0, 0}), 0.1f);
  l.door->gameObject().SetActive(true);
  EXPECT_TRUE(l.door->isCarving());
}

// Guests crossing a room while the door in the middle is switched.
std::vector<Vec3> DoorWalk() {
  Doorway l;
  std::vector<NavMeshAgent*> guests;
  for (int i = 0; i < 4; ++i) {
    NavMeshAgent* a = l.Agent("Guest", {-7.0f + static_cast<float>(i % 2), 0, -2.0f + static_cast<float>(i)});
    a->obstacleAvoidance = ObstacleAvoidance::Good;
    guests.push_back(a);
  }
  l.Run(1);
  for (NavMeshAgent* a : guests) a->SetDestination({6, 0, 0});
  std::vector<Vec3> walk;
  for (int f = 0; f < 900; ++f) {
    if (f == 200) {
      l.door->SetEnabled(false);
      // Sent again because a target that could not be reached may have been replaced by the
      // nearest point on the near side.
      for (NavMeshAgent* a : guests) a->SetDestination({6, 0, 0});
    }
    l.w.Frame(kDt);
    // Guests are recorded in a fixed order, four to a frame, so entry 801 is guest 1 in frame 200.
    for (NavMeshAgent* a : guests) walk.push_back(a->gameObject().position());
  }
  for (NavMeshAgent* a : guests) EXPECT_GT(a->gameObject().position().x, 3.0f);
  return walk;
}

TEST(NavObstacleTest, SameSceneGivesTheSameWalkThroughTheDoor) {
  const std::vector<Vec3> first = DoorWalk(), second = DoorWalk();
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) {
    // Compared exactly, without a tolerance, and stopped at the first difference, since later
    // entries would differ as a consequence.
    ASSERT_EQ(first[i].x, second[i].x) << i;
    ASSERT_EQ(first[i].z, second[i].z) << i;
  }
}

}  // namespace
}  // namespace bistro
