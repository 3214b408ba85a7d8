#pragma once
// Scene singletons: the first component of a kind to be created registers
// itself; a later duplicate destroys its own scene object. `Instance()` finds
// the component in the scene when nothing has registered yet.
#include "platform/core/scene.h"

namespace bistro {

template <class T, bool SurvivesSceneChange>
class SceneSingleton : public Component {
 public:
  static inline Ref<T> instance;

  static T* Instance() {
    if (!instance) {
      if (Scene* s = Scene::Current()) instance = s->FindObjectOfType<T>();
    }
    return instance.get();
  }

  // Subclasses that override this call it first.
  void Awake() override {
    if (!instance) {
      instance = static_cast<T*>(this);
      if constexpr (SurvivesSceneChange) gameObject().MarkPersistent();
    } else if (instance.get() != this) {
      gameObject().scene().Destroy(&gameObject());
    }
  }
};

template <class T>
using SceneDependentSingleton = SceneSingleton<T, false>;

// The registered object survives a change of scene.
template <class T>
using SceneIndependentSingleton = SceneSingleton<T, true>;

}  // namespace bistro
