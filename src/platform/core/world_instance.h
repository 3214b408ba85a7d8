#pragma once
// What the game keeps as a component's static field (the registered
// instance of a kind: `Pool::instance`) is per world, so that worlds on
// several threads never share one. The field itself is only a key; the
// reference lives in the scene of the world current on the calling thread,
// or, when a component registers itself, in that component's own scene.
#include <cstddef>

#include "platform/core/scene.h"

namespace bistro {

template <class T>
class WorldInstance {
 public:
  WorldInstance() = default;
  WorldInstance(const WorldInstance&) = delete;
  WorldInstance& operator=(const WorldInstance&) = delete;

  WorldInstance& operator=(T* c) {
    if (c) Slot(c->gameObject().scene()).component = c->handle();
    else if (Scene* s = Scene::Current()) Slot(*s).component = {};
    return *this;
  }
  WorldInstance& operator=(std::nullptr_t) { return *this = static_cast<T*>(nullptr); }

  T* get() const {
    Scene* s = Scene::Current();
    return s ? In(*s) : nullptr;
  }
  // The registered one in `scene`, whichever world is current.
  T* In(const Scene& scene) const {
    const Scene::StaticSlot* slot = scene.FindStatic(key_);
    return slot ? static_cast<T*>(scene.ResolveComponent(slot->component)) : nullptr;
  }
  T* operator->() const {
    T* t = get();
    BISTRO_ASSERT(t, "a registered instance used through -> reads none");
    return t;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }

  Scene::StaticSlot& Slot(Scene& scene) const { return scene.Static(key_); }

 private:
  Scene::StaticKey key_;
};

}  // namespace bistro
