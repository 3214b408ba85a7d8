#pragma once
// The gate to the next city, as a bought cook station sees it: once every
// dish the level sells has its counter, the gate's requirements are shown.
// The new-level opening implements it on its component; a station zone
// finds it on the object it was given.
#include "platform/core/scene.h"

namespace bistro {

class NewLevelGate {
 public:
  virtual bool ShouldOpenRequirementsUI() = 0;
  virtual void OpenRequirementsUI() = 0;

  // The first enabled component of `o` implementing it; none if none.
  static NewLevelGate* On(const GameObject* o) {
    if (!o) return nullptr;
    for (const auto& c : o->components())
      if (c->enabled())
        if (auto* gate = dynamic_cast<NewLevelGate*>(c.get())) return gate;
    return nullptr;
  }

 protected:
  ~NewLevelGate() = default;
};

}  // namespace bistro
