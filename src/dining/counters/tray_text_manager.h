#pragma once
// The label at the tray station: the number of clean trays, or a warning when
// the station has none.
#include "platform/core/scene.h"
#include "platform/core/world_instance.h"
#include "platform/ui/ui.h"
#include "stacks/stack_manager.h"

namespace bistro {

class TrayTextManager : public Component {
  BISTRO_COMPONENT(TrayTextManager)

 public:
  ObjRef parent;           // holds the warning
  ObjRef trayCountObject;  // holds the count
  Ref<Text> trayText;
  Ref<Text> text;
  // The tray station's stack; any stack serves, only its count is read.
  Ref<StackManager> trayStack;
  static inline WorldInstance<TrayTextManager> Instance;  // nothing sets it

  static constexpr std::string_view kNoTray = "NO TRAY";

  void Describe(FieldVisitor& v) override;
  void Start() override;

  void ChangeText();
  void SetTrayCount(int n);
};

}  // namespace bistro
