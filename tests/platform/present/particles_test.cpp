/*
 * Checks the playback state of a ParticleEffect: its clock, its play count and the number of
 * particles it holds. Effects live on objects in the fixture's World and advance when Frames()
 * runs it in steps of 0.1 seconds. Activation of the object matters as much as Play() and Stop(),
 * so the effects are set up while their object is inactive.
 */
#include "platform/present/particles.h"

#include <gtest/gtest.h>

#include "platform/core/world.h"

namespace bistro {
namespace {

class ParticleTest : public ::testing::Test {
 protected:
  // An effect that waits to be played, as most authored effects do.
  ParticleEffect& MakeEffect(bool loop, float duration) {
    GameObject* o = world_.scene.CreateObject("Smoke");
    // Inactive while the fields are set, because activation is the moment at which playOnAwake is
    // acted on.
    o->SetActive(false);
    auto* fx = o->AddComponent<ParticleEffect>();
    fx->playOnAwake = false;
    fx->loop = loop;
    fx->duration = duration;
    o->SetActive(true);
    return *fx;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world_.Frame(0.1f);
  }

  World world_;
};

TEST_F(ParticleTest, AOneShotEffectStopsOnceItsDurationIsOver) {
  ParticleEffect& fx = MakeEffect(false, 0.5f);
  EXPECT_FALSE(fx.isPlaying());
  fx.Play();
  Frames(4);
  EXPECT_TRUE(fx.isPlaying());
  Frames(1);
  EXPECT_FALSE(fx.isPlaying());
  EXPECT_EQ(fx.playCount(), 1);

  fx.Play();  // and can be played again from the start
  EXPECT_TRUE(fx.isPlaying());
  EXPECT_EQ(fx.time(), 0.0f);
}

TEST_F(ParticleTest, ALoopingEffectRunsUntilStopped) {
  ParticleEffect& fx = MakeEffect(true, 0.5f);
  fx.Play();
  Frames(12);
  EXPECT_TRUE(fx.isPlaying());
  // Twelve frames make 1.2 seconds; two full loops of 0.5 are taken off, which leaves 0.2.
  EXPECT_NEAR(fx.time(), 0.2f, 1e-4f);
  fx.Stop();
  Frames(1);
  EXPECT_FALSE(fx.isPlaying());
}

TEST_F(ParticleTest, PlayingAPlayingEffectDoesNotRestartIt) {
  ParticleEffect& fx = MakeEffect(false, 1.0f);
  fx.Play();
  Frames(3);
  fx.Play();
  // The second Play() neither counts as a play nor sets the clock back.
  EXPECT_EQ(fx.playCount(), 1);
  EXPECT_NEAR(fx.time(), 0.3f, 1e-4f);
}

TEST_F(ParticleTest, PlayOnAwakePlaysOnEveryActivation) {
  GameObject* o = world_.scene.CreateObject("Poof");
  o->SetActive(false);
  auto* fx = o->AddComponent<ParticleEffect>();
  fx->playOnAwake = true;
  EXPECT_FALSE(fx->isPlaying());
  o->SetActive(true);
  EXPECT_TRUE(fx->isPlaying());
  // Deactivation alone ends playback, so the next activation counts as a second play.
  o->SetActive(false);
  EXPECT_FALSE(fx->isPlaying());
  o->SetActive(true);
  EXPECT_EQ(fx->playCount(), 2);
}

TEST_F(ParticleTest, EmissionIsCappedByMaxParticlesAndCleared) {
  ParticleEffect& fx = MakeEffect(true, 5.0f);
  fx.emissionRate = 100;
  fx.maxParticles = 25;
  fx.Play();
  Frames(2);
  // A rate of 100 a second gives 10 particles a frame. The third frame would reach 30 and is held
  // at 25.
  EXPECT_EQ(fx.particleCount(), 20);
  Frames(1);
  EXPECT_EQ(fx.particleCount(), 25);
  fx.Stop();
  EXPECT_EQ(fx.particleCount(), 25);  // stopping only stops emitting
  fx.Clear();
  EXPECT_EQ(fx.particleCount(), 0);
}

}  // namespace
}  // namespace bistro
