/*
 * Ties a table to its level and changes the look of trays left on it. RegisterTable passes the
 * seats on to the table manager, while GetDirtyTray restyles a tray and then lists it on the
 * stack.
 */
#include "dining/tables/table_ownership.h"

#include <algorithm>

#include "dining/tables/table_manager.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"
#include "platform/present/mesh_renderer.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(TableOwnership);

void TableOwnership::Describe(FieldVisitor& v) {
  Field(v, "pathParent", pathParent);
  Field(v, "tableCollider", tableCollider);
  Field(v, "targetY", targetY);
  Field(v, "tableStack", tableStack);
  Field(v, "usedPathCount", usedPathCount);
  Field(v, "dirtTray", dirtTray);
  Field(v, "cleanTray", cleanTray);
}

void TableOwnership::RegisterTable(TableManager& tables, TableOwnershipList* controller) {
  if (registered_) return;
  registered_ = true;
  tables.AddTable(*this);
  if (controller) controller->TableOwnerships().push_back(this);
}

void TableOwnership::GetDirtyTray(GameObject& tray) {
  AdjustTrayElements(tray, false);
  if (TableStackManager* stack = tableStack.get()) stack->stacks.push_back(&tray);
}

// Relies on the tray's layout: child 0 is the model whose children are the pieces, and child 1, if
// present, holds the leftovers two levels down. The clean look resets only the material and the
// model's own rotation.
void TableOwnership::AdjustTrayElements(GameObject& tray, bool adjust) {
  if (tray.childCount() == 0) return;
  GameObject* model = tray.child(0);
  if (auto* look = model->GetComponent<MeshRenderer>()) look->material = adjust ? cleanTray : dirtTray;
  if (adjust) {
    model->SetLocalEulerAngles({0, -90, 0});
    return;
  }
  // A used plate set lies every which way, and what was on it is eaten.
  for (GameObject* piece : model->children())
    piece->SetLocalEulerAngles({0, static_cast<float>(world().random.Range(-180, 0)), 0});
  if (tray.childCount() < 2) return;
  for (GameObject* holder : tray.child(1)->children())
    for (GameObject* leftover : holder->children()) leftover->SetActive(false);
}

// Without a collider the table's own position serves. The height is targetY held within the
// collider's bounds: with bounds from 0.7 to 0.9, a targetY of 0 gives 0.7.
Vec3 TableOwnership::GetRandomPoint() {
  Collider* top = tableCollider.get();
  if (!top) return gameObject().position();
  Bounds b = top->bounds();
  Random& random = world().random;
  Vec3 p{random.Range(b.min.x, b.max.x), targetY, random.Range(b.min.z, b.max.z)};
  return {std::clamp(p.x, b.min.x, b.max.x), std::clamp(p.y, b.min.y, b.max.y), std::clamp(p.z, b.min.z, b.max.z)};
}

}  // namespace bistro
