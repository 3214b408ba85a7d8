#pragma once
// A hired helper, as its purchase zone sees it. The zone switches the
// helper's object on; the helper, which lives with the staff above, hears
// through this interface on one of its components that it was hired: at the
// purchase (atPurchase) or at a start that finds it hired already. A helper
// without it simply starts working when its object comes on.
#include "platform/core/scene.h"

namespace bistro {

class HelperHire {
 public:
  virtual void Hired(bool atPurchase) = 0;

  // Every enabled component of `o` implementing it hears the hire.
  static void Tell(const GameObject& o, bool atPurchase) {
    for (const auto& c : o.components())
      if (c->enabled())
        if (auto* hire = dynamic_cast<HelperHire*>(c.get())) hire->Hired(atPurchase);
  }

 protected:
  ~HelperHire() = default;
};

}  // namespace bistro
