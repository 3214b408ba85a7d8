#pragma once
// Per level: the path customers walk first, and the area where counter
// money lies.
#include "platform/core/scene.h"

namespace bistro {

class PathManager : public Component {
  BISTRO_COMPONENT(PathManager)

 public:
  // The path's object; customer paths become spline components with the
  // dining room, and the level's customer controller then follows this one.
  ObjRef firstPath;
  ObjRef moneyArea;
  ObjRef moneyPoint;

  void Describe(FieldVisitor& v) override;

  void AdjustFirstPath(GameObject* newPath);
  void MoveMoneyArea(bool isRight);
};

}  // namespace bistro
