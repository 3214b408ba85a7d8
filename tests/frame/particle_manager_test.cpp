/*
 * Checks two sources of particle effects. Named effects come from the shared pool, play at a point
 * with a given particle limit and return after a given time; dust clouds are fresh copies of a
 * template and do not go through the pool. The fixture therefore builds both a pool with one kind
 * and a hidden dust template, and boots the scene before the manager is used.
 */
#include "frame/particle_manager.h"

#include <gtest/gtest.h>

#include "frame/pool.h"
#include "platform/present/particles.h"
#include "testkit/world_kit.h"

namespace bistro {
namespace {

struct ParticleManagerTest : ::testing::Test, testkit::WorldKit {
  using WorldKit::Run;
  ParticleManager* manager = nullptr;
  GameObject* dust = nullptr;

  void SetUp() override {
    Load();
    GameObject* p = Object("Pool");
    // Far from the points the tests use, so an effect left where the pool put it can be told from
    // one that was placed.
    p->SetPosition({0, -50, 0});
    // The limit of 20 differs from the 100 asked for later, which shows that Get() sets it anew.
    Object("PoofParticle", p)->AddComponent<ParticleEffect>()->maxParticles = 20;
    p->AddComponent<Pool>();
    GameObject* templates = Object("Templates");
    // Hidden through its parent, the template itself stays active, so a copy made without a parent
    // shows at once.
    templates->SetActive(false);
    dust = Object("Dust", templates);
    auto* cloud = dust->AddComponent<ParticleEffect>();
    cloud->loop = false;
    cloud->duration = 1;
    manager = Object("Particles")->AddComponent<ParticleManager>();
    manager->dustParticle = dust;
    Start();
  }
  GameObject* SubPool() { return Pool::Instance()->SubPool("PoofParticle"); }
};

TEST_F(ParticleManagerTest, RegistersAtItsFirstFrame) { EXPECT_EQ(ParticleManager::Instance(), manager); }

struct Spot {
  const char* what;
  Vec3 spawn;
  bool placed;
};

// A point very close to zero means "no point given". An offset of 5e-6 still counts as zero and
// 2e-5 does not, so the limit lies between them. An effect can't be sent to the exact origin this
// way.
const Spot kSpots[] = {
    {"a point is where the effect plays", {3, 2.5f, -1}, true},
    {"the origin leaves it where the pool put it", {0, 0, 0}, false},
    {"next to nothing counts as the origin", {0, 5e-6f, 0}, false},
    {"a little more is a point", {0, 2e-5f, 0}, true},
};

TEST_F(ParticleManagerTest, EffectsPlayAtTheirPointAndGoBackAfterTheirTime) {
  for (const Spot& s : kSpots) {
    SCOPED_TRACE(s.what);
    // Counted afresh for each row, since the rows share one pool; an effect that failed to return
    // would show in the last check of its row.
    const int idle = SubPool()->childCount();
    GameObject* effect = manager->Get("PoofParticle", s.spawn, 100, 5);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(SubPool()->childCount(), idle - 1);
    const Vec3 at = effect->position();
    const Vec3 expected = s.placed ? s.spawn : Vec3{0, -50, 0};
    EXPECT_NEAR(at.x, expected.x, 1e-6);
    EXPECT_NEAR(at.y, expected.y, 1e-6);
    EXPECT_NEAR(at.z, expected.z, 1e-6);
    auto* particles = effect->GetComponent<ParticleEffect>();
    EXPECT_TRUE(particles->isPlaying());
    EXPECT_EQ(particles->maxParticles, 100);
    // The two runs bracket the 5 s: still showing at 4.9 s, returned by 5.1 s.
    Run(4.9f);
    EXPECT_TRUE(effect->activeInHierarchy());
    Run(0.2f);
    EXPECT_EQ(effect->parent(), SubPool()) << "given back after 5 s";
    EXPECT_FALSE(effect->activeInHierarchy());
    EXPECT_EQ(SubPool()->childCount(), idle);
  }
}

TEST_F(ParticleManagerTest, AnUnknownKindGivesNothing) {
  EXPECT_EQ(manager->Get("Confetti", {1, 0, 0}, 10, 1), nullptr);
  EXPECT_TRUE(w.log.Contains("Confetti does not exist in SubPoolDictionary!"));
}

TEST_F(ParticleManagerTest, EachDustCloudIsAFreshUnrotatedCopy) {
  // Turning the template shows that a copy takes no rotation from it.
  dust->SetLocalEulerAngles({0, 45, 0});
  GameObject* a = manager->DustParticle({4, 0, 2}, {2, 2, 2});
  GameObject* b = manager->DustParticle({-1, 0, 0}, {1, 1, 1});
  ASSERT_NE(a, nullptr);
  ASSERT_NE(a, b);
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_TRUE(a->activeInHierarchy());
  EXPECT_EQ(a->position(), (Vec3{4, 0, 2}));
  EXPECT_EQ(a->localScale(), (Vec3{2, 2, 2}));
  EXPECT_NEAR(a->eulerAngles().y, 0, 1e-4);
  EXPECT_TRUE(a->GetComponent<ParticleEffect>()->isPlaying());
  // Long enough for the cloud's duration of 1 s, which ends by itself because looping is off. The
  // object stays in the scene after that, so whoever asks for a cloud has to deal with what is
  // left.
  Run(3);
  EXPECT_NE(w.scene.FindByPath("Dust"), nullptr) << "nothing here removes it";
  EXPECT_FALSE(a->GetComponent<ParticleEffect>()->isPlaying()) << "its own settings end it";
}

}  // namespace
}  // namespace bistro
