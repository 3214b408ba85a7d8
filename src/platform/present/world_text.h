#pragma once
// A text label placed in the 3D scene (floating prices, counters over
// stations), as opposed to a screen overlay label.
#include <string>

#include "platform/core/scene.h"

namespace bistro {

class WorldText : public Component {
  BISTRO_COMPONENT(WorldText)

 public:
  std::string text;
  Color color{};

  void Describe(FieldVisitor& v) override {
    Field(v, "text", text);
    Field(v, "color", color);
  }
};

}  // namespace bistro
