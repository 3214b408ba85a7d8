#pragma once
// On every banknote: what it credits to the wallet when the player picks it
// up. Whoever lays the banknote on a money pile writes it.
#include "platform/core/scene.h"

namespace bistro {

class MoneyPrice : public Component {
  BISTRO_COMPONENT(MoneyPrice)

 public:
  int moneyPrice = 0;

  void Describe(FieldVisitor& v) override { Field(v, "moneyPrice", moneyPrice); }
};

}  // namespace bistro
