/*
 * Advances an effect's clock each frame and estimates its particle count from the emission rate.
 * Play restarts the clock, Update works only while playing, and disabling stops and empties the
 * effect. Particles do not expire with age, so the count climbs up to maxParticles.
 */
#include "platform/present/particles.h"

#include <algorithm>
#include <cmath>

#include "platform/core/component_registry.h"
#include "platform/core/world.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(ParticleEffect);

void ParticleEffect::Play() {
  if (isPlaying_) return;
  isPlaying_ = true;
  time_ = 0;
  emitCarry_ = 0;
  ++playCount_;
}

void ParticleEffect::Stop() { isPlaying_ = false; }

void ParticleEffect::Clear() {
  particleCount_ = 0;
  emitCarry_ = 0;
}

void ParticleEffect::OnEnable() {
  if (playOnAwake) Play();
}

// A deactivated effect vanishes at once, as pooled effects rely on.
void ParticleEffect::OnDisable() {
  Stop();
  Clear();
}

void ParticleEffect::Update() {
  if (!isPlaying_) return;
  const float dt = world().time.deltaTime;
  float emitting = dt;
  time_ += dt;
  if (time_ >= duration) {
    if (loop) {
      // Keeps the overshoot: with a duration of 5, a time of 5.2 becomes 0.2. A zero duration
      // would make fmod return NaN.
      time_ = duration > 0 ? std::fmod(time_, duration) : 0.0f;
    } else {
      // Only the part of the frame before the end emits.
      emitting = std::max(0.0f, dt - (time_ - duration));
      time_ = duration;
      isPlaying_ = false;
    }
  }
  // At 10 per second and 0.016 s frames, each frame adds 0.16, so the seventh yields one particle
  // and carries 0.12.
  emitCarry_ += std::max(0.0f, emissionRate) * emitting;
  const float whole = std::floor(emitCarry_);
  emitCarry_ -= whole;
  particleCount_ = std::min(std::max(0, maxParticles), particleCount_ + static_cast<int>(whole));
}

void ParticleEffect::Describe(FieldVisitor& v) {
  Field(v, "playOnAwake", playOnAwake);
  Field(v, "loop", loop);
  Field(v, "duration", duration);
  Field(v, "emissionRate", emissionRate);
  Field(v, "maxParticles", maxParticles);
  Field(v, "isPlaying", isPlaying_);
  Field(v, "time", time_);
  Field(v, "particleCount", particleCount_);
  Field(v, "playCount", playCount_);
}

}  // namespace bistro
