#pragma once
// A particle effect's playback state. The frontend renders the particles;
// here we keep whether the effect runs, how long it has, and a rough count
// of live particles so dumps can show an effect is visibly going.
#include "platform/core/scene.h"

namespace bistro {

class ParticleEffect : public Component {
  BISTRO_COMPONENT(ParticleEffect)

 public:
  bool playOnAwake = true;  // plays each time the effect's object is activated
  bool loop = true;
  float duration = 5;       // seconds of one cycle
  float emissionRate = 10;  // particles per second
  int maxParticles = 1000;

  // Starts from the beginning of a cycle; does nothing while already playing.
  void Play();
  // Stops emitting; emitted particles stay until Clear.
  void Stop();
  void Clear();

  bool isPlaying() const { return isPlaying_; }
  float time() const { return time_; }  // seconds into the current cycle
  int particleCount() const { return particleCount_; }
  int playCount() const { return playCount_; }

  void OnEnable() override;
  void OnDisable() override;
  // A one-shot effect stops on its own once its duration has run out.
  void Update() override;
  void Describe(FieldVisitor& v) override;

 private:
  bool isPlaying_ = false;
  float time_ = 0;
  float emitCarry_ = 0;  // fraction of a particle owed to the next frame
  int particleCount_ = 0;
  int playCount_ = 0;
};

}  // namespace bistro
