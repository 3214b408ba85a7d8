#include "player/path_manager.h"

#include "platform/core/component_registry.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(PathManager);

void PathManager::Describe(FieldVisitor& v) {
  Field(v, "firstPath", firstPath);
  Field(v, "moneyArea", moneyArea);
  Field(v, "moneyPoint", moneyPoint);
}

void PathManager::AdjustFirstPath(GameObject* newPath) {
  if (!newPath) return;
  newPath->SetActive(true);
  if (GameObject* current = firstPath.get(); current && current != newPath) current->SetActive(false);
  firstPath = newPath;
  // The active level's customer controller walks its customers along
  // `firstPath`; it takes the new one from here once customers exist.
}

void PathManager::MoveMoneyArea(bool isRight) {
  GameObject* area = moneyArea.get();
  if (!area) return;
  Vec3 p = area->localPosition();
  p.x += isRight ? 5.2f : -5.2f;
  area->SetLocalPosition(p);
}

}  // namespace bistro
