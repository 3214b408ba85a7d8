/*
 * Climbs from the touched body towards the root; the nearest object with a visitor answers,
 * enabled or not.
 */
#include "stacks/crate_visitor.h"

#include "platform/core/scene.h"

namespace bistro {

CrateVisitor* CrateVisitor::On(GameObject& body) {
  for (GameObject* o = &body; o; o = o->parent())
    for (const auto& c : o->components())
      if (auto* v = dynamic_cast<CrateVisitor*>(c.get())) return v;
  return nullptr;
}

}  // namespace bistro
