#pragma once
// The overlay's helpers: where the money counter sits on screen, and the
// compact money text of the panels.
#include <string>
#include <string_view>

#include "frame/singleton.h"

namespace bistro {

class UIManager : public SceneDependentSingleton<UIManager> {
  BISTRO_COMPONENT(UIManager)

 public:
  ObjRef MoneyHolder;  // the screen point of the money counter

  void Describe(FieldVisitor& v) override;

  // Thousands as K, millions as M, billions as B: `value` scaled and written
  // with `dotOperator` ("F2": fixed point, two decimals), trimmed by
  // MoneyFormat, with `type` in front. Below a thousand, the plain number.
  // The decimal separator is a point wherever the phone is.
  static std::string ValueText(long long value, std::string_view type, std::string_view dotOperator);
  // Drops every ".00"; failing that, turns every "0K" into "K"; failing that,
  // every "0M" into "M". Only the first rule that matches applies.
  static std::string MoneyFormat(std::string amount);
};

}  // namespace bistro
