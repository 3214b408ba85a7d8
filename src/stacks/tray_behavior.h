#pragma once
// On every tray: whether it is dirty, and the used plate it shows. A tray
// comes out of the pool clean and empty.
#include "platform/core/scene.h"

namespace bistro {

class TrayBehavior : public Component {
  BISTRO_COMPONENT(TrayBehavior)

 public:
  ObjRef mealHolder1;  // where dishes put on the tray end up
  bool isDirty = false;

  void Describe(FieldVisitor& v) override;
  void OnEnable() override;

  // Shows or hides the plate set: every child of the tray's first child.
  void GivePlate(bool show);
  bool IsDirty() const { return isDirty; }
  // Whether the plate set shows (its first piece is active).
  bool ReturnChild() const;
};

}  // namespace bistro
