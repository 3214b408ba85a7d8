#pragma once
// A table of the dining room: its seats (the children of pathParent), its
// stack of dirty trays and the two looks of a tray. The table's purchase zone
// registers it with the level when the zone opens or is found open at start;
// until purchase zones exist, TablesOpenedAtStart does.
#include <string>
#include <vector>

#include "platform/physics/collider.h"
#include "stacks/table_stack_manager.h"
#include "stacks/tray_looks.h"

namespace bistro {

class TableManager;
class TableOwnership;

// The level's controller keeps the opened tables too; it implements this on
// its component.
class TableOwnershipList {
 public:
  virtual std::vector<Ref<TableOwnership>>& TableOwnerships() = 0;

 protected:
  ~TableOwnershipList() = default;
};

class TableOwnership : public Component, public TrayLooks {
  BISTRO_COMPONENT(TableOwnership)

 public:
  ObjRef pathParent;
  Ref<Collider> tableCollider;
  float targetY = 0;
  Ref<TableStackManager> tableStack;
  int usedPathCount = 0;
  std::string dirtTray;
  std::string cleanTray;

  void Describe(FieldVisitor& v) override;

  // Appends the table to `tables` (its seats too) and to the controller's
  // list. Once per start: a second call changes nothing.
  void RegisterTable(TableManager& tables, TableOwnershipList* controller);
  bool registered() const { return registered_; }

  // A tray eaten from stays on the table: dirty, and counted on the table's
  // stack where it stands (it is not moved).
  void GetDirtyTray(GameObject& tray);
  // The clean look (`adjust`) or the dirty one with its leftovers cleared.
  void AdjustTrayElements(GameObject& tray, bool adjust);
  // A point on the table top.
  Vec3 GetRandomPoint();

  std::string ReturnDirty() const override { return dirtTray; }
  std::string ReturnClean() const override { return cleanTray; }

 private:
  bool registered_ = false;
};

}  // namespace bistro
