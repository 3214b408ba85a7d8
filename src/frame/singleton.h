#pragma once
// Scene singletons: the first component of a kind to be created registers
// itself; a later duplicate destroys its own scene object. `Instance()` finds
// the component in the scene when nothing has registered yet. The registered
// one is kept per world (see WorldInstance).
#include "platform/core/scene.h"
#include "platform/core/world_instance.h"

namespace bistro {

template <class T, bool SurvivesSceneChange>
class SceneSingleton : public Component {
 public:
  static inline WorldInstance<T> instance;

  static T* Instance() {
    Scene* s = Scene::Current();
    if (!s) return nullptr;
    if (T* t = instance.In(*s)) return t;
    // A search that found nothing is not repeated until the scene has
    // changed in a way that could make it find something.
    Scene::StaticSlot& slot = instance.Slot(*s);
    if (slot.missedAt == s->changes()) return nullptr;
    if (T* found = s->FindObjectOfType<T>()) {
      slot.component = found->handle();
      return found;
    }
    slot.missedAt = s->changes();
    return nullptr;
  }

  // Subclasses that override this call it first.
  void Awake() override {
    Scene& s = gameObject().scene();
    T* registered = instance.In(s);
    if (!registered) {
      instance = static_cast<T*>(this);
      if constexpr (SurvivesSceneChange) gameObject().MarkPersistent();
    } else if (registered != this) {
      s.Destroy(&gameObject());
    }
  }
};

template <class T>
using SceneDependentSingleton = SceneSingleton<T, false>;

// The registered object survives a change of scene.
template <class T>
using SceneIndependentSingleton = SceneSingleton<T, true>;

}  // namespace bistro
