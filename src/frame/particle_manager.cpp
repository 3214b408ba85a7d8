/*
 * Plays pooled effects for a limited time and makes dust clouds from a template. Get borrows an
 * effect from Pool, places and plays it, and starts a coroutine that sends it back after the given
 * time. DustParticle bypasses the pool and creates a new object on each call.
 */
#include "frame/particle_manager.h"

#include "frame/pool.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"
#include "platform/present/particles.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(ParticleManager);

namespace {
// Closer to the origin than this counts as no place given.
constexpr float kNoPlace = 1e-10f;
}  // namespace

void ParticleManager::Describe(FieldVisitor& v) { Field(v, "dustParticle", dustParticle); }

void ParticleManager::Start() { instance = this; }

GameObject* ParticleManager::Get(std::string_view name, Vec3 spawnTransform, int maxParticle, float destroyTime) {
  Pool* pool = Pool::Instance();
  if (!pool) {
    gameObject().scene().world().log.Error("ParticleManager: no pool to take a " + std::string(name) + " from");
    return nullptr;
  }
  GameObject* effect = pool->Get(name);
  if (!effect) return nullptr;
  // The squared length is compared, so the limit of 1e-10 means a distance of 1e-5: a point 0.001
  // from the origin gives 1e-6 and is used.
  if (Dot(spawnTransform, spawnTransform) >= kNoPlace) effect->SetPosition(spawnTransform);
  if (auto* particles = effect->GetComponentInChildren<ParticleEffect>(true)) {
    particles->maxParticles = maxParticle;
    particles->Play();
  }
  StartCoroutine(GiveBack(effect, destroyTime));
  return effect;
}

Routine ParticleManager::GiveBack(ObjRef effect, float after) {
  co_await Seconds(after);
  GameObject* o = effect.get();
  Pool* pool = Pool::Instance();
  // Effect and pool are both looked up after the wait, since either may have been destroyed during
  // it.
  if (o && pool) pool->SendBack(o);
}

GameObject* ParticleManager::DustParticle(Vec3 pos, Vec3 scale) {
  GameObject* original = dustParticle.get();
  if (!original) {
    gameObject().scene().world().log.Error("ParticleManager: " + gameObject().Path() + " has no dustParticle to copy");
    return nullptr;
  }
  GameObject* dust = gameObject().scene().Instantiate(*original);
  dust->SetPosition(pos);
  dust->SetRotation(Quat{});
  dust->SetLocalScale(scale);
  return dust;
}

}  // namespace bistro
