#pragma once
// The pot counter (FoodServiceStackManager) takes full soup pots from the
// player's or a pot helper's trolley and is built together with the pot. What
// it needs of the pot, which sits above the dining room, is only this: whether
// a pot still holds a meal (for hasAnyFood), reached on the pot's component.
// Each pot taken counts as ten dishes: AddFood(10) on the active level's
// ServiceManager.
namespace bistro {

class PotMeals {
 public:
  virtual bool HasMeal() const = 0;

 protected:
  ~PotMeals() = default;
};

}  // namespace bistro
