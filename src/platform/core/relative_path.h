#pragma once
// Walking a relative object path such as "../Stove/Fire": a step names a
// child, ".." goes up to the parent, "." and empty steps stay where they
// are. How a named child is found is the caller's: a scan of the children,
// or an index made once for a whole scene file.
#include <string_view>

#include "platform/core/scene.h"

namespace bistro {

// `child(object, name)` gives the first child of that name, or none. None
// when a step leads nowhere.
template <class ChildNamed>
GameObject* FollowPath(const GameObject& from, std::string_view path, ChildNamed&& child) {
  const GameObject* cur = &from;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    cur = part == ".." ? cur->parent() : child(*cur, part);
    if (!cur) return nullptr;
  }
  return const_cast<GameObject*>(cur);
}

}  // namespace bistro
