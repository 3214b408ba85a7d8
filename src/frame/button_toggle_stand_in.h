#pragma once
// Stands in for a click the scene would bind to showing and hiding panels,
// such as the upgrade panel's opener: scene files bind no clicks, so each
// press of the button on this object switches every listed object off if it
// is on and on if it is off. A panel shown again refreshes what it shows.
#include <vector>

#include "platform/core/scene.h"
#include "platform/ui/ui.h"

namespace bistro {

class ButtonToggleStandIn : public Component {
  BISTRO_COMPONENT(ButtonToggleStandIn)

 public:
  std::vector<ObjRef> toggles;

  void Describe(FieldVisitor& v) override;
  void Start() override;

 private:
  ButtonConnection onClick_;
};

}  // namespace bistro
