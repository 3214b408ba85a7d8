#pragma once
#include "platform/core/scene.h"

namespace bistro {

// Starts the publisher's analytics SDK when the scene loads.
class SDKInit : public Component {
  BISTRO_COMPONENT(SDKInit)

 public:
  void Awake() override;
};

}  // namespace bistro
