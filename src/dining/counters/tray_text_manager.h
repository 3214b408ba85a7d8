#pragma once
// The label at the tray station: the number of clean trays, or a warning when
// the station has none.
#include "platform/core/scene.h"
#include "platform/core/world_instance.h"
#include "platform/ui/ui.h"
#include "stacks/tray_count_label.h"
#include "stacks/tray_take_stack_manager.h"

namespace bistro {

class TrayTextManager : public Component, public TrayCountLabel {
  BISTRO_COMPONENT(TrayTextManager)

 public:
  ObjRef parent;           // holds the warning
  ObjRef trayCountObject;  // holds the count
  Ref<Text> trayText;
  Ref<Text> text;
  Ref<TrayTakeStackManager> trayStack;  // the tray station's
  static inline WorldInstance<TrayTextManager> Instance;  // nothing sets it

  static constexpr std::string_view kNoTray = "NO TRAY";

  void Describe(FieldVisitor& v) override;
  void Start() override;

  void ChangeText() override;
  void SetTrayCount(int n) override;
};

}  // namespace bistro
