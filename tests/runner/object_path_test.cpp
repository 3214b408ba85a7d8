/*
 * Looks up objects by a path of names, from a scene root down through its children, and checks
 * both the object found and the message given when there is none. A "#n" after a name picks among
 * siblings that share it, counting from 0.
 */
#include "runner/object_path.h"

#include <gtest/gtest.h>

#include "platform/core/world.h"

namespace bistro {
namespace {

TEST(ObjectPathTest, NamesPickAmongSiblingsByIndexAndMissesAreExplained) {
  World w;
  GameObject* world = w.scene.CreateObject("World");
  GameObject* shelf = w.scene.CreateObject("Shelf", world);
  GameObject* boxes[3];
  for (GameObject*& b : boxes) b = w.scene.CreateObject("Box", shelf);
  // The "#2" is part of this object's real name, so a lookup has to accept a literal match as well
  // as an index.
  GameObject* jar = w.scene.CreateObject("Jar#2", shelf);
  GameObject* lid = w.scene.CreateObject("Lid", boxes[1]);
  // A second root of the same name, without children: paths that start with plain "World" must go
  // through the first.
  GameObject* otherWorld = w.scene.CreateObject("World");

  struct Case {
    const char* path;
    GameObject* found;
    const char* failure;
  };
  // Three boxes have the indexes 0 to 2, so "#3" is one past the end, while "#x" is no number and
  // stays part of the name.
  const Case cases[] = {
      {"World", world, ""},
      {"World#1", otherWorld, ""},
      {"World/Shelf/Box", boxes[0], ""},  // a plain name is the first of that name
      {"World/Shelf/Box#0", boxes[0], ""},
      {"World/Shelf/Box#1", boxes[1], ""},
      {"World/Shelf/Box#2", boxes[2], ""},
      {"World/Shelf/Box#1/Lid", lid, ""},
      {"World/Shelf/Box#01", boxes[1], ""},
      {"World/Shelf/Jar#2", jar, ""},  // an object really named so, with no plain Jar beside it
      {"World/Shelf/Box#3", nullptr,
       "no object at 'World/Shelf/Box#3': 'World/Shelf' has 3 children named 'Box' (#0 to #2)"},
      {"World/Shelf/Box/Lid", nullptr, "no object at 'World/Shelf/Box/Lid': 'World/Shelf/Box' has no child 'Lid'"},
      {"World/Shelf/Jar#0", nullptr, "no object at 'World/Shelf/Jar#0': 'World/Shelf' has no child 'Jar'"},
      {"World/Shelf/Bxo", nullptr, "no object at 'World/Shelf/Bxo': 'World/Shelf' has no child 'Bxo' (did you mean 'Box'?)"},
      {"World/Shelf/Box#x", nullptr, "no object at 'World/Shelf/Box#x': 'World/Shelf' has no child 'Box#x'"},
      {"World#2", nullptr, "no object at 'World#2': the scene has 2 roots named 'World' (#0 to #1)"},
      {"Wrold", nullptr, "no object at 'Wrold': the scene has no root 'Wrold' (did you mean 'World'?)"},
      {"World//Shelf", nullptr, "no object at 'World//Shelf': a name between two '/' is missing"},
      {"World/", world, ""},  // a trailing slash, as paths of folders have
      {"", nullptr, "no object at '': a name between two '/' is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Fresh for each path, so a success has to leave it empty and no earlier message can carry
    // over.
    std::string failure;
    EXPECT_EQ(FindAtPath(w.scene, c.path, failure), c.found);
    EXPECT_EQ(failure, c.failure);
  }
}

}  // namespace
}  // namespace bistro
