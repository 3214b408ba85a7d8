/*
 * Hands out seats by looking at the scene itself: no occupancy flag is stored, so seating and
 * leaving need no call here. AddTable fills the two lists that the seat searches walk.
 */
#include "dining/tables/table_manager.h"

#include <algorithm>

#include "dining/tables/table_ownership.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(TableManager);

TableManager* ActiveTableManager() {
  if (LevelTables* level = Seam<LevelTables>::Find()) return level->LevelTableManager();
  return world().scene.FindObjectOfType<TableManager>();
}

void TableManager::Describe(FieldVisitor& v) {
  Field(v, "openedTables", openedTables);
  Field(v, "activeSeats", activeSeats);
  Field(v, "usedPathCount", usedPathCount);
  Field(v, "tableIndex", tableIndex);
  Field(v, "keepEatenTraysAsDirty", keepEatenTraysAsDirty);
}

// Asking does not reserve the seat: until something becomes its child, the next call returns the
// same one.
GameObject* TableManager::ReturnNewAvailablePos() const {
  for (const ObjRef& ref : activeSeats)
    if (GameObject* seat = ref.get(); seat && seat->childCount() == 0) return seat;
  return nullptr;
}

// Compares the direct parent only, so an object deeper inside a seat belongs to no table.
TableOwnership* TableManager::TableOfSeat(const GameObject& seat) const {
  for (const Ref<TableOwnership>& ref : openedTables)
    if (TableOwnership* table = ref.get())
      if (GameObject* seats = table->pathParent.get(); seats && seat.parent() == seats) return table;
  return nullptr;
}

// The duplicate test keeps seats from being listed twice. Seats are copied at this moment;
// children added to pathParent later are not picked up.
void TableManager::AddTable(TableOwnership& table) {
  if (std::find(openedTables.begin(), openedTables.end(), Ref<TableOwnership>(&table)) != openedTables.end())
    return;
  openedTables.push_back(&table);
  if (GameObject* seats = table.pathParent.get())
    for (GameObject* seat : seats->children()) activeSeats.push_back(seat);
}

}  // namespace bistro
