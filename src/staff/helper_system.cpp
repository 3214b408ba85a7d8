/*
 * Answers the staff's questions about where to go and passes upgrades on to them. Crates and pots
 * are searched in list order and the first match wins; null means there is nowhere to go for now.
 * Helpers reach the roster through instance, which Awake sets, while the upgrades come in through
 * the HelperRoster seam.
 */
#include "staff/helper_system.h"

#include "kitchen/pot_for_staff.h"
#include "platform/core/component_registry.h"
#include "staff/helper.h"
#include "staff/trolley_helper.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(HelperSystem);

namespace {
// The upgrades reach the staff through the scene's roster.
const Seam<HelperRoster>::Provide kTheRoster{[]() -> HelperRoster* { return HelperSystem::instance.get(); }};
}  // namespace

void HelperSystem::Describe(FieldVisitor& v) {
  Field(v, "trashPoint", trashPoint);
  Field(v, "trayPoint", trayPoint);
  Field(v, "trayTakePoint", trayTakePoint);
  Field(v, "tablePoint", tablePoint);
  Field(v, "dishPoint", dishPoint);
  Field(v, "foodManagers", foodManagers);
  Field(v, "potManagers", potManagers);
  Field(v, "servicePoint", servicePoint);
  Field(v, "recipe", recipe);
  Field(v, "helperList", helperList);
}

void HelperSystem::Awake() { instance = this; }

// Returns a reference to the shared list, which is cleared and refilled on each call, so a caller
// that keeps the foods must copy them, as Helper::LoadRecipe does. The list is empty when no
// DayRecipes is found.
const std::vector<PoolTypes>& HelperSystem::NewRecipe() {
  recipe.clear();
  if (DayRecipes* recipes = Seam<DayRecipes>::Find()) recipes->DayRecipe(recipe);
  return recipe;
}

HelperPot* HelperSystem::GetActivePotPoint() const {
  for (const ObjRef& ref : potManagers)
    if (GameObject* o = ref.get())
      if (HelperPot* pot = HelperPot::On(*o); pot && pot->potOpen()) return pot;
  return nullptr;
}

GameObject* HelperSystem::GetNeededFood(PoolTypes neededType) const {
  for (const Ref<FoodStackManager>& ref : foodManagers)
    if (FoodStackManager* crate = ref.get(); crate && crate->type == neededType) return crate->helperPoint.get();
  return nullptr;
}

GameObject* HelperSystem::ReturnReadyPos() const {
  for (const ObjRef& ref : potManagers)
    if (GameObject* o = ref.get())
      if (HelperPot* pot = HelperPot::On(*o); pot && pot->foodReady()) return pot->helperPoint();
  return nullptr;
}

void HelperSystem::UpgradeHelper(int trayCapacity, int dishCapacity, int foodCapacity, int trolleyCapacity,
                                 int speed) {
  for (const Ref<Helper>& ref : helperList) {
    Helper* h = ref.get();
    if (!h) continue;
    h->helperSpeed = static_cast<float>(speed);
    HelperStack* stack = h->stackManager.get();
    // Dish helpers pass through here too and are overwritten below, so that call must stay after
    // this one: with a tray capacity of 4 and a dish capacity of 6, a dish helper ends with 6.
    if (stack) stack->UpgradeCapacity(trayCapacity, foodCapacity);
    if (TrolleyHelper* trolley = h->trolleyHelper.get()) trolley->UpgradeCapacity(trolleyCapacity);
    // Dish helpers carry trays too, as many as the dish upgrade says.
    if (h->dishHelper && stack) stack->UpgradeCapacity(dishCapacity, foodCapacity);
  }
}

}  // namespace bistro
