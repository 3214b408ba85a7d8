/*
 * Drives agents over small floors and checks where they go, where they stop and what gets logged.
 * A scene adds its colliders, creates agents, sets destinations and then steps frames, because
 * planning and walking show their results as the world runs. Single walks come first, covering
 * walls, snapping, refusal, warping and braking; then crowds, where agents must keep apart and
 * still come to rest. Two helpers' worth of checks rely on exact repetition: the same scene run
 * twice must give identical positions.
 */
#include "platform/nav/navigation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/world.h"
#include "platform/data/dump.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_surface.h"
#include "platform/nav/nav_level.h"

namespace bistro {
namespace {

using namespace navtest;

TEST(NavigationTest, AgentWalksRoundAWallToItsDestination) {
  // The surface is 20 wide and the wall 12 long, which leaves 4 of floor beyond either end to walk
  // through.
  Level l;
  l.Floor();
  l.Box("Wall", {0, 1, 0}, {1, 2, 12}, false);  // x in [-0.5, 0.5], z in [-6, 6]
  NavMeshAgent* a = l.Agent("Guest", {-5, 0, 0});
  ASSERT_TRUE(a->SetDestination({5, 0, 0}));
  l.Run(2);  // the path is planned: the way round is longer than straight across
  // Straight across is 10. By the wall's corners it is 7.5 + 1 + 7.5 = 16, so 12 tells the two
  // apart even after two frames of walking.
  EXPECT_GT(a->remainingDistance(), 12.0f);
  float widest = 0;
  for (int i = 0; i < 1200 && a->hasPath(); ++i) {
    l.w.Frame(kDt);
    Vec3 p = a->gameObject().position();
    widest = std::max(widest, std::fabs(p.z));
    // In x the margin is 0.4, a little under the body's radius of 0.5. In z there is none, so
    // rounding the end of the wall does not count as being inside.
    EXPECT_FALSE(std::fabs(p.x) < 0.5f + 0.4f && std::fabs(p.z) < 6.0f) << "inside the wall at frame " << i;
  }
  EXPECT_FALSE(a->hasPath());
  EXPECT_LT(Flat(a->gameObject().position(), {5, 0, 0}), 0.1f);
  EXPECT_GT(widest, 6.0f);  // it went round the end of the wall
  EXPECT_NEAR(a->gameObject().position().y, 0.0f, 0.25f);
}

TEST(NavigationTest, DestinationOffTheSurfaceSnapsToItsNearestPoint) {
  struct Case {
    const char* what;
    Vec3 target;
    Vec3 expected;  // on the surface, 0.5 in from the floor's edge at 10
  };
  // The first target lies 3 past the edge: x is pulled back to 10 - 0.5 = 9.5 and z stays 2. The
  // other two differ from their points in height alone, one of them from beneath the slab, whose
  // underside is at -1.
  const Case cases[] = {
      {"beside the floor", {13, 0, 2}, {9.5f, 0, 2}},
      {"above the floor", {3, 2.5f, -3}, {3, 0, -3}},
      {"below the floor", {-4, -1.5f, 4}, {-4, 0, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Level l;
    l.Floor();
    NavMeshAgent* a = l.Agent("Guest", {0, 0, 0});
    ASSERT_TRUE(a->SetDestination(c.target));
    // destination() gives back the snapped point, not the one asked for, and does so before any
    // frame has run.
    EXPECT_LT(Flat(a->destination(), c.expected), 0.35f);
    EXPECT_NEAR(a->destination().y, 0.0f, 0.25f);
    l.RunUntilArrived(*a, 900);
    EXPECT_FALSE(a->hasPath());
    // Against the edge it may stand off by up to its radius.
    EXPECT_LT(Flat(a->gameObject().position(), a->destination()), a->radius);
  }
}

TEST(NavigationTest, UnreachableDestinationIsLoggedOnceAndTheAgentStopsNearest) {
  Level l;
  l.Box("Near", {-5, -0.5f, 0}, {10, 1, 10}, true);  // x in [-10, 0]
  l.Box("Far", {7, -0.5f, 0}, {10, 1, 10}, true);    // x in [2, 12], across a gap
  NavMeshAgent* a = l.Agent("Guest", {-6, 0, 0});
  // Accepted, although no way leads there: the point itself is on a surface, and that is what the
  // return value answers for here.
  ASSERT_TRUE(a->SetDestination({7, 0, 1}));
  l.RunUntilArrived(*a, 900);
  EXPECT_FALSE(a->hasPath());
  Vec3 p = a->gameObject().position();
  // Its destination became the edge facing the far floor, and it stands there.
  EXPECT_NEAR(a->destination().x, -0.6f, 0.3f);
  // The gap runs along z, so the nearest point keeps the target's z of 1 while x ends about a
  // radius inside the edge at 0.
  EXPECT_NEAR(a->destination().z, 1.0f, 0.3f);
  EXPECT_LT(Flat(p, a->destination()), a->radius);
  int said = 0;
  for (const LogLine& line : l.w.log.lines())
    if (line.text.find("cannot be reached") != std::string::npos) ++said;
  EXPECT_EQ(said, 1);
  EXPECT_TRUE(l.w.log.Contains("Guest: NavMeshAgent:"));
  // Nothing is left waiting: the agent stands still from here on.
  l.Run(60);
  EXPECT_LT(Flat(a->gameObject().position(), p), 0.05f);
}

TEST(NavigationTest, DestinationWithNoSurfaceNearIsRefusedWithALine) {
  Level l;
  l.Floor();
  NavMeshAgent* a = l.Agent("Guest", {0, 0, 0});
  // 70 past the edge on both axes. Snapping has a limit, and beyond it the call returns false and
  // leaves the agent without a path.
  EXPECT_FALSE(a->SetDestination({80, 0, 80}));
  EXPECT_FALSE(a->hasPath());
  EXPECT_TRUE(l.w.log.Contains("no walkable surface near the destination"));
}

TEST(NavigationTest, WarpAndResetPathStopTheWalk) {
  Level l;
  l.Floor();
  NavMeshAgent* a = l.Agent("Guest", {-6, 0, -6});
  ASSERT_TRUE(a->SetDestination({6, 0, 6}));
  l.Run(30);
  // Makes sure there is a walk to break off; the checks after the warp would mean little for an
  // agent at rest.
  ASSERT_GT(Length(a->velocity()), 0.5f);

  // The target is 1 above the floor. The agent is put down on the surface, with x and z kept.
  ASSERT_TRUE(a->Warp({4, 1, -4}));
  EXPECT_FALSE(a->hasPath());
  EXPECT_LT(Flat(a->gameObject().position(), {4, 0, -4}), 0.01f);
  EXPECT_NEAR(a->gameObject().position().y, 0.0f, 0.25f);
  // Half a second more shows that neither the old speed nor the old path carries it away from the
  // new spot.
  l.Run(30);
  EXPECT_LT(Flat(a->gameObject().position(), {4, 0, -4}), 0.01f);

  ASSERT_TRUE(a->SetDestination({-6, 0, 6}));
  l.Run(30);
  a->ResetPath();
  EXPECT_FALSE(a->hasPath());
  // Without a path the distance reads 0 at once, even while the agent is still slowing down.
  EXPECT_EQ(a->remainingDistance(), 0.0f);
  l.Run(60);  // slows to a stop at its acceleration
  Vec3 rest = a->gameObject().position();
  l.Run(30);
  EXPECT_LT(Flat(a->gameObject().position(), rest), 0.01f);
  // Far from the dropped destination, so it stopped because of the reset and not by arriving.
  EXPECT_GT(Flat(rest, {-6, 0, 6}), 3.0f);
}

TEST(NavigationTest, StoppingDistanceEndsTheWalkShortOfTheDestination) {
  Level l;
  l.Floor();
  NavMeshAgent* a = l.Agent("Guest", {-6, 0, 0});
  a->stoppingDistance = 2.0f;
  ASSERT_TRUE(a->SetDestination({6, 0, 0}));
  l.RunUntilArrived(*a, 900);
  EXPECT_FALSE(a->hasPath());
  float d = Flat(a->gameObject().position(), {6, 0, 0});
  // The walk may end up to 0.5 inside the stopping distance, as the agent still has speed when it
  // gets there; the upper bound leaves 0.05 for stopping outside it.
  EXPECT_GT(d, 1.5f);
  EXPECT_LT(d, 2.05f);
}

TEST(NavigationTest, AgentStandsWhereItReachesItsEndWhateverItsSpeed) {
  struct Case {
    float speed, acceleration;
  };
  // Quick ones come in faster than they can brake over the last stretch.
  for (Case c : {Case{3.5f, 8}, Case{8, 8}, Case{12, 40}}) {
    SCOPED_TRACE(c.speed);
    Level l;
    l.Floor();
    NavMeshAgent* a = l.Agent("Helper", {-7, 0, 1});
    a->speed = c.speed;
    a->acceleration = c.acceleration;
    ASSERT_TRUE(a->SetDestination({6, 0, 1}));
    l.RunUntilArrived(*a, 900);
    ASSERT_FALSE(a->hasPath());
    EXPECT_EQ(a->remainingDistance(), 0.0f);
    // The allowance below grows with speed: at 12 a frame covers 0.2, giving 0.25, while at 3.5
    // the floor of 0.1 applies and gives 0.15.
    const Vec3 rest = a->gameObject().position();
    // Within a frame's step of it; slowing down, nearly still within its radius.
    EXPECT_LT(Flat(rest, {6, 0, 1}), std::max(c.speed * kDt, 0.1f) + 0.05f);
    l.Run(60);
    EXPECT_LT(Flat(a->gameObject().position(), rest), 0.001f);  // no sliding on
    // Exactly zero, not merely small: a leftover speed would show as a creeping drift in later
    // frames.
    EXPECT_EQ(Length(a->velocity()), 0.0f);
    EXPECT_FALSE(a->hasPath());
  }
}

TEST(NavigationTest, AgentsSentToOnePointEndTheirWalksAroundItAndStand) {
  Level l;
  l.Floor();
  std::vector<NavMeshAgent*> crowd;
  for (int i = 0; i < 8; ++i)
    crowd.push_back(l.Agent("Guest", {-6.0f + 1.5f * static_cast<float>(i), 0, -6.0f + static_cast<float>(i % 3)}));
  l.Run(1);
  for (NavMeshAgent* a : crowd) ASSERT_TRUE(a->SetDestination({2, 0, 5}));
  // A fixed eight seconds for the whole crowd, since agents finish at different times and those
  // already standing may be pushed by late ones.
  l.Run(8 * 60);
  std::vector<Vec3> stood;
  for (NavMeshAgent* a : crowd) {
    EXPECT_FALSE(a->hasPath()) << a->gameObject().position().x;  // nobody pushes on for ever
    EXPECT_LT(Flat(a->gameObject().position(), {2, 0, 5}), 2.6f);
    stood.push_back(a->gameObject().position());
  }
  l.Run(60);
  for (size_t i = 0; i < crowd.size(); ++i) EXPECT_LT(Flat(crowd[i]->gameObject().position(), stood[i]), 0.001f);
  // Bodies are 1 across, so 0.8 lets neighbours overlap by 0.2 at most. Starting j at i + 1 takes
  // each pair once and no agent with itself.
  for (size_t i = 0; i < crowd.size(); ++i)
    for (size_t j = i + 1; j < crowd.size(); ++j)
      EXPECT_GT(Flat(stood[i], stood[j]), 0.8f);  // side by side, not on top of each other
}

TEST(NavigationTest, RebuildTakesInAWallAddedLater) {
  Level l;
  l.Floor();
  NavMeshAgent* a = l.Agent("Guest", {-5, 0, 0});
  // Lets the surface run for a frame without the wall, so that the detour below has to come from
  // the rebuild.
  l.Run(1);
  l.Box("Wall", {0, 1, 0}, {1, 2, 12}, false);
  l.surface->RequestRebuild();
  // Asked for in the same frame as the rebuild; the path must be planned on the new surface, not
  // the one standing when the call is made.
  ASSERT_TRUE(a->SetDestination({5, 0, 0}));
  l.Run(2);  // the path is planned: the way round is longer than straight across
  EXPECT_GT(a->remainingDistance(), 12.0f);
  float widest = 0;
  for (int i = 0; i < 1200 && a->hasPath(); ++i) {
    l.w.Frame(kDt);
    widest = std::max(widest, std::fabs(a->gameObject().position().z));
  }
  EXPECT_LT(Flat(a->gameObject().position(), {5, 0, 0}), 0.1f);
  EXPECT_GT(widest, 6.0f);
}

// Four agents crossing the floor through each other, every avoidance quality.
std::vector<Vec3> Crossing(ObstacleAvoidance quality) {
  Level l;
  l.Floor();
  l.Box("Table", {0, 0.5f, 0}, {2, 1, 2}, false);
  // Each agent heads for its own start negated, so all four routes lead over the table in the
  // middle. The 0.2 offsets keep opposite agents from being exactly in line.
  const Vec3 starts[] = {{-7, 0, 0}, {7, 0, 0.2f}, {0, 0, -7}, {0.2f, 0, 7}};
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < 4; ++i) {
    NavMeshAgent* a = l.Agent("Guest", starts[i]);
    a->obstacleAvoidance = quality;
    a->SetDestination(starts[i] * -1.0f);
    agents.push_back(a);
  }
  std::vector<Vec3> walk;
  for (int f = 0; f < 600; ++f) {
    l.w.Frame(kDt);
    for (NavMeshAgent* a : agents) walk.push_back(a->gameObject().position());
  }
  // Holds for every quality, None included: avoidance may bend the walk but must not keep an agent
  // from its end.
  for (int i = 0; i < 4; ++i) EXPECT_LT(Flat(agents[static_cast<size_t>(i)]->gameObject().position(), starts[i] * -1.0f), 0.3f);
  return walk;
}

TEST(NavigationTest, SameSceneGivesTheSameWalkAtEveryAvoidanceQuality) {
  std::vector<std::vector<Vec3>> walks;
  for (ObstacleAvoidance q : {ObstacleAvoidance::None, ObstacleAvoidance::Low, ObstacleAvoidance::Medium,
                              ObstacleAvoidance::Good, ObstacleAvoidance::High}) {
    SCOPED_TRACE(static_cast<int>(q));
    std::vector<Vec3> first = Crossing(q), second = Crossing(q);
    // Has to hold before the loop, which indexes both runs by the length of the first.
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
      ASSERT_EQ(first[i].x, second[i].x) << i;
      ASSERT_EQ(first[i].y, second[i].y) << i;
      ASSERT_EQ(first[i].z, second[i].z) << i;
    }
    // One run is enough to keep, as the second has just been shown equal to it.
    walks.push_back(first);
  }
  // Each quality steers its own way round the others.
  for (size_t i = 0; i < walks.size(); ++i)
    for (size_t j = i + 1; j < walks.size(); ++j) EXPECT_NE(walks[i], walks[j]) << i << " and " << j;
}

TEST(NavigationTest, AgentsSteerRoundEachOtherAndRoundOneStandingStill) {
  // None is left out, because keeping apart is not expected without avoidance.
  for (ObstacleAvoidance q :
       {ObstacleAvoidance::Low, ObstacleAvoidance::Medium, ObstacleAvoidance::Good, ObstacleAvoidance::High}) {
    SCOPED_TRACE(static_cast<int>(q));
    Level l;
    l.Floor();
    // Two walking head on, and one standing where the first two cross the
    // path of a third.
    NavMeshAgent* east = l.Agent("East", {-7, 0, 0});
    NavMeshAgent* west = l.Agent("West", {7, 0, 0.05f});
    NavMeshAgent* north = l.Agent("North", {3, 0, -7});
    // Straight in the way of the one going north, and 0.5 or less from the other two lines. Bodies
    // 1 across would overlap there, so all three have to swerve.
    NavMeshAgent* still = l.Agent("Still", {3, 0, 0.5f});
    for (NavMeshAgent* a : {east, west, north, still}) a->obstacleAvoidance = q;
    l.Run(1);
    east->SetDestination({7, 0, 0});
    west->SetDestination({-7, 0, 0.05f});
    north->SetDestination({3, 0, 7});
    // Taken after the first frame, so that settling on the surface is not counted as being nudged.
    const Vec3 stood = still->gameObject().position();
    // Starts above any distance the 20 × 20 floor allows, about 28 from corner to corner, so the
    // first frame replaces it.
    float nearest = 100, nearestToStill = 100;
    for (int f = 0; f < 900; ++f) {
      l.w.Frame(kDt);
      nearest = std::min(nearest, Flat(east->gameObject().position(), west->gameObject().position()));
      for (NavMeshAgent* a : {east, west, north})
        nearestToStill = std::min(nearestToStill, Flat(a->gameObject().position(), still->gameObject().position()));
    }
    EXPECT_GT(nearest, 0.85f);  // they are 1 across, radius and radius
    EXPECT_GT(nearestToStill, 0.85f);
    EXPECT_LT(Flat(still->gameObject().position(), stood), 0.3f);  // nudged at most
    EXPECT_LT(Flat(east->gameObject().position(), {7, 0, 0}), 0.3f);
    EXPECT_LT(Flat(west->gameObject().position(), {-7, 0, 0.05f}), 0.3f);
    EXPECT_LT(Flat(north->gameObject().position(), {3, 0, 7}), 0.3f);
  }
}

TEST(NavigationTest, DumpShowsWhereTheAgentIsGoing) {
  Level l;
  l.Floor();
  NavMeshAgent* a = l.Agent("Guest", {0, 0, 0});
  a->SetDestination({4, 0, 3});
  l.Run(1);
  auto dump = DumpComponent(*a);
  EXPECT_NEAR(dump["destination"][0].get<float>(), 4.0f, 0.01f);
  EXPECT_TRUE(dump["hasPath"].get<bool>());
  // The whole way is 5 long, and one frame takes off far less than 1.
  EXPECT_GT(dump["remainingDistance"].get<float>(), 4.0f);
}

TEST(NavigationTest, SurfaceWithNothingWalkableSaysSo) {
  Level l;
  l.Box("Crate", {0, 0.5f, 0}, {1, 1, 1}, false);
  NavMeshAgent* a = l.Agent("Guest", {0, 0, 0});
  // The crate is a collider without NavWalkable, which gives the surface nothing to stand on.
  EXPECT_FALSE(l.surface->Rebuild());
  EXPECT_TRUE(l.w.log.Contains("Level: NavSurface: no walkable surface could be built"));
  // Unlike a target too far from an existing surface, this one is not refused.
  EXPECT_TRUE(a->SetDestination({1, 0, 1}));  // kept until there is a surface
  l.Run(2);
  EXPECT_FALSE(a->isOnNavMesh());
}

}  // namespace
}  // namespace bistro
