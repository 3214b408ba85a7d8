#include "platform/physics/character_controller.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/physics/physics.h"
#include "platform/core/world.h"

namespace bistro {
namespace {

class ZoneWatcher : public Component {
  BISTRO_COMPONENT(ZoneWatcher)
 public:
  std::vector<Collider*> entered;
  void OnTriggerEnter(Collider& other) override { entered.push_back(&other); }
};

// Walks by a fixed displacement in every fixed step, as a script would.
class Walker : public Component {
  BISTRO_COMPONENT(Walker)
 public:
  Vec3 step;
  void FixedUpdate() override { GetComponent<CharacterController>()->Move(step); }
};

struct CharacterControllerTest : ::testing::Test {
  World w;
  CharacterController* mover = nullptr;

  void SetUp() override {
    GameObject* o = w.scene.CreateObject("mover");
    mover = o->AddComponent<CharacterController>();
  }
  BoxCollider* Wall(Vec3 at, Vec3 size) {
    auto* box = w.scene.CreateObject("wall")->AddComponent<BoxCollider>();
    box->gameObject().SetPosition(at);
    box->size = size;
    return box;
  }
  void Walk(Vec3 step, int times) {
    for (int i = 0; i < times; ++i) mover->Move(step);
  }
  bool Inside(const Collider& c) const { return Overlap(mover->WorldShape(), c.WorldShape()); }
};

TEST_F(CharacterControllerTest, SlidesAlongAWallItWalksIntoAtAnAngle) {
  BoxCollider* wall = Wall({2, 0, 0}, {1, 4, 20});  // face at x = 1.5
  Walk({0.1f, 0, 0.1f}, 50);
  Vec3 p = mover->position();
  // Stopped a skin's width off the face, with the whole sideways part kept.
  EXPECT_NEAR(p.x, 1.5f - 0.5f - 0.08f, 1e-3f);
  EXPECT_NEAR(p.z, 5.0f, 1e-3f);
  EXPECT_NEAR(p.y, 0.0f, 1e-4f);
  EXPECT_FALSE(Inside(*wall));
  EXPECT_TRUE(HasFlag(mover->collisionFlags(), CollisionFlags::Sides));
}

TEST_F(CharacterControllerTest, StaysOutOfThinWallsAndCorners) {
  BoxCollider* thin = Wall({1, 0, 0}, {0.1f, 4, 4});
  mover->Move({5, 0, 0});  // one long stride
  EXPECT_NEAR(mover->position().x, 0.95f - 0.5f - 0.08f, 1e-3f);
  EXPECT_FALSE(Inside(*thin));

  thin->SetEnabled(false);
  mover->gameObject().SetPosition({0, 0, 0});
  BoxCollider* east = Wall({2, 0, 0}, {1, 4, 20});
  BoxCollider* north = Wall({0, 0, 2}, {20, 4, 1});
  Walk({0.1f, 0, 0.1f}, 40);
  Vec3 p = mover->position();
  EXPECT_NEAR(p.x, 0.92f, 1e-3f);
  EXPECT_NEAR(p.z, 0.92f, 1e-3f);
  EXPECT_FALSE(Inside(*east));
  EXPECT_FALSE(Inside(*north));
}

TEST_F(CharacterControllerTest, PassesThroughTriggersAndOwnPartsWhichSeeItsCapsule) {
  BoxCollider* zone = Wall({2, 0, 0}, {1, 4, 4});
  zone->isTrigger = true;
  auto* watcher = zone->gameObject().AddComponent<ZoneWatcher>();
  // Something solid the mover carries, overlapping its own capsule.
  GameObject* tray = w.scene.CreateObject("tray", &mover->gameObject());
  tray->AddComponent<BoxCollider>();
  // A switched-off wall.
  Wall({1, 0, 0}, {0.2f, 4, 4})->SetEnabled(false);

  mover->Move({2, 0, 0});
  EXPECT_TRUE(Near(mover->position(), {2, 0, 0}));
  w.physics.Step(w.time.fixedDeltaTime);
  // The carried tray is part of the mover's body, so the zone sees both.
  EXPECT_EQ(watcher->entered, (std::vector<Collider*>{mover, tray->GetComponent<BoxCollider>()}));
}

TEST_F(CharacterControllerTest, VelocityIsTheMotionMadeOverTheStepItRanIn) {
  w.time.deltaTime = 0.5f;
  mover->Move({1, 0, 0});
  EXPECT_TRUE(Near(mover->velocity(), {2, 0, 0}));

  Wall({2.5f, 0, 0}, {1, 4, 4});  // face at x = 2
  mover->Move({1, 0, 0});
  EXPECT_TRUE(Near(mover->velocity(), {(2 - 0.58f - 1) / 0.5f, 0, 0}, 1e-3f)) << "only what it really moved";

  // Moved from a fixed step, it divides by the fixed step.
  mover->gameObject().SetPosition({-5, 0, 0});
  mover->gameObject().AddComponent<Walker>()->step = {0.01f, 0, 0};
  w.Frame(w.time.fixedDeltaTime);
  EXPECT_TRUE(Near(mover->velocity(), {0.5f, 0, 0}, 1e-3f));
}

}  // namespace
}  // namespace bistro
