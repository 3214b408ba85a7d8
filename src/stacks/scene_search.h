#pragma once
// Finding a component by an interface it implements: the first enabled one
// on an active object, in hierarchy order, or on an object and its parents.
#include "platform/core/scene.h"

namespace bistro {

template <class I>
I* FindInterfaceBelow(const GameObject& o) {
  if (!o.activeInHierarchy()) return nullptr;
  for (const auto& c : o.components())
    if (c->enabled())
      if (auto* found = dynamic_cast<I*>(c.get())) return found;
  for (const GameObject* ch : o.children())
    if (I* found = FindInterfaceBelow<I>(*ch)) return found;
  return nullptr;
}

template <class I>
I* FindInterface(const Scene& scene) {
  for (const GameObject* root : scene.roots())
    if (I* found = FindInterfaceBelow<I>(*root)) return found;
  return nullptr;
}

template <class I>
I* FindInterfaceAbove(const GameObject& obj) {
  for (const GameObject* o = &obj; o; o = o->parent())
    for (const auto& c : o->components())
      if (auto* found = dynamic_cast<I*>(c.get())) return found;
  return nullptr;
}

}  // namespace bistro
