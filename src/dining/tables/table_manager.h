#pragma once
// A level's seats: every seat of every opened table, in opening order and,
// within a table, in child order. A seat is free exactly when it has no
// child: a customer takes a seat by becoming its child.
#include <vector>

#include "dining/tables/level_tables.h"
#include "platform/core/scene.h"
#include "platform/core/world_instance.h"

namespace bistro {

class TableOwnership;

class TableManager : public Component {
  BISTRO_COMPONENT(TableManager)

 public:
  // Never set: a level has a manager of its own, which the game finds
  // through ActiveTableManager().
  static inline WorldInstance<TableManager> Instance;

  std::vector<Ref<TableOwnership>> openedTables;  // in opening order
  std::vector<ObjRef> activeSeats;
  int usedPathCount = 0;
  int tableIndex = 0;  // back to 0 at the end of every dinner
  // Trays eaten from stay on the table as dirty trays, for the table's stack
  // and the dishwasher; off, a customer gives its tray back to the pool.
  bool keepEatenTraysAsDirty = false;

  void Describe(FieldVisitor& v) override;

  // The first seat without a child; none when all are taken.
  GameObject* ReturnNewAvailablePos() const;
  // What a customer asks when it stands up: leave the tray on the table
  // (TableOwnership::GetDirtyTray on TableOfSeat) or give it back to the pool.
  bool KeepsDirtyTrays() const { return keepEatenTraysAsDirty; }
  // The opened table whose seat `seat` is; none for anything else.
  TableOwnership* TableOfSeat(const GameObject& seat) const;

  // A table opened: it and its seats join the lists, once.
  void AddTable(TableOwnership& table);
};

}  // namespace bistro
