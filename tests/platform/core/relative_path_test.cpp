#include "platform/core/relative_path.h"

#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/data/scene_file.h"

namespace bistro {
namespace {

// A reference in a scene file is resolved through the file's index, one
// made at play through the children themselves: both walk a path alike.
TEST(RelativePathTest, BothFindersWalkEveryKindOfStepAlike) {
  World w;
  GameObject* kitchen = w.scene.CreateObject("Kitchen");
  GameObject* stove = w.scene.CreateObject("Stove", kitchen);
  GameObject* fire = w.scene.CreateObject("Fire", stove);
  w.scene.CreateObject("Fire", stove);  // a second of that name is never found
  GameObject* pot = w.scene.CreateObject("Pot", kitchen);
  const SceneLookup lookup(w.scene);
  struct Case {
    const char* path;
    GameObject* found;
  } cases[] = {
      {"", pot},
      {".", pot},
      {"./", pot},
      {"..", kitchen},
      {"../Stove/Fire", fire},
      {"..//Stove/./Fire/", fire},
      {"../Stove/Fire/../../Pot", pot},
      {"../..", nullptr},  // above the root
      {"../../Kitchen", nullptr},
      {"../Oven", nullptr},
      {"Lid", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(pot->Find(c.path), c.found);
    EXPECT_EQ(lookup.Find(*pot, c.path), c.found);
  }
}

}  // namespace
}  // namespace bistro
