#pragma once
// The main missions reported to the publisher: a bought cook station
// completes the running one and may start the next. Mission reporting
// provides it (Seam<MissionReports>); without one nothing is reported.
#include "shared/seam.h"

namespace bistro {

class MissionReports {
 public:
  virtual void MainMissionCompleted() = 0;
  virtual void MainMissionStart() = 0;

 protected:
  ~MissionReports() = default;
};

}  // namespace bistro
