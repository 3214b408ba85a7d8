#pragma once
// Stands in for the tables' purchase zones until they exist: at its first
// frame it registers the listed tables, in list order, with the table
// manager (the active level's when none is authored) and with the level's
// controller when one is authored, as bought table zones do when the level
// starts.
#include <vector>

#include "dining/tables/table_ownership.h"

namespace bistro {

class TablesOpenedAtStart : public Component {
  BISTRO_COMPONENT(TablesOpenedAtStart)

 public:
  Ref<TableManager> tableManager;
  ObjRef customerController;  // the object holding the level's controller
  std::vector<Ref<TableOwnership>> tables;

  void Describe(FieldVisitor& v) override;
  void Start() override;
};

}  // namespace bistro
