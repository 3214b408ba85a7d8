/*
 * Resolves the manager and the optional controller once, then lets each listed table register
 * itself; without a manager nothing is registered.
 */
#include "dining/tables/tables_opened_at_start.h"

#include "dining/tables/table_manager.h"
#include "platform/core/component_registry.h"
#include "stacks/scene_search.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(TablesOpenedAtStart);

void TablesOpenedAtStart::Describe(FieldVisitor& v) {
  Field(v, "tableManager", tableManager);
  Field(v, "customerController", customerController);
  Field(v, "tables", tables);
}

void TablesOpenedAtStart::Start() {
  TableManager* manager = tableManager ? tableManager.get() : ActiveTableManager();
  if (!manager) return;
  // A null controller is allowed: RegisterTable then fills only the table manager's lists. Tables
  // already registered ignore the call.
  TableOwnershipList* controller = nullptr;
  if (GameObject* o = customerController.get()) controller = FindInterfaceAbove<TableOwnershipList>(*o);
  for (const Ref<TableOwnership>& ref : tables)
    if (TableOwnership* table = ref.get()) table->RegisterTable(*manager, controller);
}

}  // namespace bistro
