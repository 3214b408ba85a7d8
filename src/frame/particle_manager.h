#pragma once
// Pooled particle effects played at a point and given back after a while,
// and the dust cloud of an unlocked purchase zone.
#include <string_view>

#include "platform/core/scene.h"
#include "platform/core/world_instance.h"

namespace bistro {

class ParticleManager : public Component {
  BISTRO_COMPONENT(ParticleManager)

 public:
  static inline WorldInstance<ParticleManager> instance;  // the last one to reach its first frame
  static ParticleManager* Instance() { return instance.get(); }

  ObjRef dustParticle;  // the dust cloud's template

  void Describe(FieldVisitor& v) override;
  void Start() override;

  // Takes an effect of kind `name` from the pool, puts it at `spawnTransform`
  // (left where the pool put it when that is the origin), plays it with at
  // most `maxParticle` particles and gives it back after `destroyTime`
  // seconds. Returns the effect, or none when the pool has no such kind.
  GameObject* Get(std::string_view name, Vec3 spawnTransform, int maxParticle, float destroyTime);
  // A fresh copy of the dust cloud, unrotated; its own settings end it.
  GameObject* DustParticle(Vec3 pos, Vec3 scale);

 private:
  Routine GiveBack(ObjRef effect, float after);
};

}  // namespace bistro
