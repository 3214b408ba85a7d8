#pragma once
// The tray station's signs grow while the player stands at the station.
#include <vector>

#include "platform/core/scene.h"

namespace bistro {

class TrayAreaUI : public Component {
  BISTRO_COMPONENT(TrayAreaUI)

 public:
  std::vector<ObjRef> uiObjs;
  Vec3 normalScale{1, 1, 1};  // the first sign's, read at the first frame

  static constexpr float kPlayerScale = 1.2f;
  static constexpr float kScaleSeconds = 0.4f;

  void Describe(FieldVisitor& v) override;
  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  void ChangeScale(float a);
};

}  // namespace bistro
