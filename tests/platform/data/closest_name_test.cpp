#include "platform/data/closest_name.h"

#include <gtest/gtest.h>

namespace bistro {
namespace {

TEST(EditDistanceTest, CountsAddedDroppedChangedAndSwappedLetters) {
  struct Case {
    const char* a;
    const char* b;
    std::size_t distance;
  };
  const Case cases[] = {
      {"", "", 0},           {"", "abc", 3},          {"abc", "", 3},       {"Potato", "Potato", 0},
      {"Potatoe", "Potato", 1}, {"Ptato", "Potato", 1}, {"Potaxo", "Potato", 1}, {"Tary", "Tray", 1},
      {"kitten", "sitting", 3}, {"Pizza", "pizza", 1},  {"ca", "abc", 3},      {"abcdef", "badcfe", 3},
      {"Tomato", "Potato", 2},  {"flaw", "lawn", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    EXPECT_EQ(EditDistance(c.a, c.b), c.distance);
    EXPECT_EQ(EditDistance(c.b, c.a), c.distance);
  }
}

TEST(ClosestNameTest, SuggestsTheClosestNameOnlyWhenItIsASlip) {
  const std::vector<std::string> food = {"Potato", "Tomato", "Pizza", "Tray", "Taco", "Nachos", "MexicanSoup"};
  struct Case {
    const char* word;
    std::vector<std::string> names;
    const char* closest;
  };
  const Case cases[] = {
      {"Potatoe", food, "Potato"},
      {"potato", food, "Potato"},     // case is no slip at all
      {"Pizzza", food, "Pizza"},
      {"Tary", food, "Tray"},         // swapped letters are one slip
      {"Tomatos", food, "Tomato"},    // one from Tomato, two from Potato
      {"Pomato", food, "Potato"},     // one from both: the one listed first
      {"Pomato", {"Tomato", "Potato"}, "Tomato"},
      {"Mexicansop", food, "MexicanSoup"},
      {"MexSoup", food, ""},          // four edits away: a guess, not a slip
      {"Tiny", food, ""},             // two slips in a short word make another word
      {"Nacho", food, "Nachos"},
      {"Hamburger", food, ""},
      {"tr", {"Tr", "Ta"}, "Tr"},     // a short word is matched only up to case
      {"Q", {"T"}, ""},
      {"x", {}, ""},
      {"BoxColider", {"SphereCollider", "BoxCollider", "CapsuleCollider"}, "BoxCollider"},
      {"CapsuleColider", {"SphereCollider", "BoxCollider", "CapsuleCollider"}, "CapsuleCollider"},
      {"postion", {"position", "localposition", "rotation"}, "position"},
      {"localpostion", {"position", "localposition", "rotation"}, "localposition"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(ClosestName(c.word, c.names), c.closest);
  }
}

TEST(ClosestNameTest, DidYouMeanIsEmptyWithoutACloseName) {
  EXPECT_EQ(DidYouMean("Potatoe", {"Potato"}), " (did you mean 'Potato'?)");
  EXPECT_EQ(DidYouMean("Hamburger", {"Potato"}), "");
}

}  // namespace
}  // namespace bistro
