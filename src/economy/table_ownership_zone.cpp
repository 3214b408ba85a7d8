/*
 * Hooks a bought table into the running level. Both ways a zone opens end in Register, which
 * resolves the table, a table manager and an optional customer controller, then hands the last two
 * to the table's own RegisterTable.
 */
#include "economy/table_ownership_zone.h"

#include "dining/tables/level_tables.h"
#include "platform/core/component_registry.h"
#include "stacks/scene_search.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(TableOwnershipZone);

void TableOwnershipZone::Describe(FieldVisitor& v) {
  Ownership::Describe(v);
  Field(v, "table", table);
  Field(v, "tableManager", tableManager);
  Field(v, "customerController", customerController);
}

void TableOwnershipZone::Register() {
  TableOwnership* bought = table.get();
  TableManager* manager = tableManager ? tableManager.get() : ActiveTableManager();
  // The table and a manager are required, but the controller is not: it stays null when no object
  // is set or no list is found from it, and the table registers all the same.
  if (!bought || !manager) return;
  TableOwnershipList* controller = nullptr;
  if (GameObject* o = customerController.get()) controller = FindInterfaceAbove<TableOwnershipList>(*o);
  bought->RegisterTable(*manager, controller);
}

}  // namespace bistro
