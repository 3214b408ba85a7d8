#pragma once
// The purchase zone of a cook station. Buying it (or finding it bought)
// switches on the station's input, cook and output and makes its dish
// sellable: the level's order manager (or the versus one) registers the kind
// and offers one kind more. At the purchase itself the main mission is
// reported, and the gate to the next city is shown once the level's counters
// are all open.
#include "economy/ownership.h"
#include "kitchen/cook.h"
#include "kitchen/cook_station_drop_sm.h"
#include "kitchen/cook_station_take_sm.h"

namespace bistro {

class CookStationOwnership : public Ownership {
  BISTRO_COMPONENT(CookStationOwnership)

 public:
  Ref<CookStationTakeSM> takeSM;
  Ref<Cook> cook;
  Ref<CookStationDropSM> dropSM;
  int missionID = 0;  // authored, not read
  bool shouldStartMission = false;
  ObjRef newLevelOpening;  // the gate to the next city (a NewLevelGate on it)
  ObjRef serviceManager;   // authored, not read
  bool isPvP = false;

  // A versus wave never offers more kinds than this.
  static constexpr int kMostVersusKinds = 3;

  void Describe(FieldVisitor& v) override;
  void OnSetOpen() override;
  void OnCheckOpen(bool opened) override {
    if (opened) Register();
  }

 private:
  void Register();
};

}  // namespace bistro
