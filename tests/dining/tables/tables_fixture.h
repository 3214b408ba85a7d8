#pragma once
// Tables for the dining tests: a table manager, tables with seats, a table
// top and a stack for dirty trays, on the tray stations' world.
#include <string>

#include "dining/tables/table_manager.h"
#include "dining/tables/table_ownership.h"
#include "stacks/tray_fixture.h"

namespace bistro::tables_testing {

struct TablesFixture : testing::TrayFixture {
  TableManager* tables = nullptr;

  void SetUp() override {
    TrayFixture::SetUp();
    tables = Object("Tables")->AddComponent<TableManager>();
  }

  // A table at `at` with `seats` seats (named Seat0, Seat1, ...), a 2 x 1 x 1
  // top and its dirty-tray stack.
  TableOwnership* Table(std::string name, Vec3 at, int seats) {
    GameObject* o = Object(std::move(name), at);
    auto* t = o->AddComponent<TableOwnership>();
    GameObject* path = w.scene.CreateObject("Seats", o);
    for (int i = 0; i < seats; ++i) w.scene.CreateObject("Seat" + std::to_string(i), path);
    t->pathParent = path;
    GameObject* top = w.scene.CreateObject("Top", o);
    top->SetLocalPosition({0, 1, 0});
    auto* box = top->AddComponent<BoxCollider>();
    box->size = {2, 1, 1};
    t->tableCollider = box;
    t->targetY = 1.2f;
    t->tableStack = w.scene.CreateObject("Stack", o)->AddComponent<TableStackManager>();
    t->dirtTray = "Dirty";
    t->cleanTray = "Clean";
    return t;
  }

  static GameObject* Seat(TableOwnership* t, int i) { return t->pathParent->child(i); }
  // Someone sits down: the seat gets a child.
  GameObject* SitOn(GameObject* seat) {
    GameObject* guest = w.scene.CreateObject("Guest");
    guest->SetParent(seat, true);
    return guest;
  }
};

}  // namespace bistro::tables_testing
