#pragma once
// What the staff need of the soup pots and of the day's recipe. Food helpers
// bring a pot the ingredients of the day's recipe and pot helpers fetch the
// pot once its food is ready; both choose among the pots by these answers,
// which the pot gives on its own component. The day's recipe comes from the
// recipe manager, which provides Seam<DayRecipes>; without it a food helper
// has nothing to fetch.
#include <vector>

#include "platform/core/scene.h"
#include "shared/pool_types.h"
#include "shared/seam.h"
#include "stacks/scene_search.h"

namespace bistro {

class HelperPot {
 public:
  // Opened: its component is enabled.
  virtual bool potOpen() const = 0;
  virtual bool foodReady() const = 0;
  // Where a helper stands to deliver or to fetch.
  virtual GameObject* helperPoint() const = 0;

  static HelperPot* On(const GameObject& o) { return FindInterfaceAbove<HelperPot>(o); }

 protected:
  ~HelperPot() = default;
};

class DayRecipes {
 public:
  // The ingredient kinds of the day's recipe, in the order of its recipe map.
  virtual void DayRecipe(std::vector<PoolTypes>& ingredients) = 0;

 protected:
  ~DayRecipes() = default;
};

}  // namespace bistro
