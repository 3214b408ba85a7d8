#pragma once
// The purchase zone of a table. The table itself (its seats, its dirty
// trays) is the dining room's TableOwnership; buying the zone, or finding
// it bought at a start, registers that table and its seats with the level's
// table manager and its customer controller, so seats join in purchase
// order during play and in start-up order after a restart.
#include "dining/tables/table_manager.h"
#include "dining/tables/table_ownership.h"
#include "economy/ownership.h"

namespace bistro {

class TableOwnershipZone : public Ownership {
  BISTRO_COMPONENT(TableOwnershipZone)

 public:
  Ref<TableOwnership> table;
  Ref<TableManager> tableManager;  // none: the active level's
  ObjRef customerController;       // the object holding the level's controller

  void Describe(FieldVisitor& v) override;
  void OnSetOpen() override { Register(); }
  void OnCheckOpen(bool opened) override {
    if (opened) Register();
  }

 private:
  void Register();
};

}  // namespace bistro
