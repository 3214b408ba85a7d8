/*
 * Resolves a written path to a scene object one name at a time, starting among the roots and going
 * down through children, and finds the first active object with a tag. Each path step is split
 * into a name and an optional index, then matched against the siblings at that level. A step that
 * fails ends the search with a message built from what that level does contain.
 */
#include "runner/object_path.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "platform/core/scene.h"
#include "platform/data/closest_name.h"

namespace bistro {

namespace {

struct Step {
  std::string_view name;
  std::size_t index = 0;
  bool indexed = false;
};

// "FoodBox#3" is the name FoodBox and index 3; a '#' not followed by digits
// alone is part of the name.
Step ReadStep(std::string_view part) {
  Step s{part};
  std::size_t hash = part.rfind('#');
  // The last condition allows at most nine digits, so the number always fits the index and
  // from_chars cannot overflow. For "FoodBox#3" the size is 9 and the hash is at 7, a difference
  // of 2.
  if (hash == std::string_view::npos || hash == 0 || hash + 1 == part.size() || part.size() - hash > 10) return s;
  std::string_view digits = part.substr(hash + 1);
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return s;
  std::from_chars(digits.data(), digits.data() + digits.size(), s.index);
  s.name = part.substr(0, hash);
  s.indexed = true;
  return s;
}

// Goes on counting after the match, so `named` ends as the number of siblings with that name. The
// caller needs it to tell a wrong index from an unknown name.
GameObject* Pick(const ChildList<GameObject>& among, std::string_view name, std::size_t index, std::size_t& named) {
  named = 0;
  GameObject* found = nullptr;
  for (GameObject* o : among)
    if (o->name() == name && named++ == index) found = o;
  return found;
}

}  // namespace

GameObject* FindAtPath(const Scene& scene, std::string_view path, std::string& failure) {
  const GameObject* cur = nullptr;
  std::string_view rest = path;
  bool first = true;
  // `first` forces one pass for an empty path, so that it fails with a message instead of
  // returning null without one.
  while (first || !rest.empty()) {
    first = false;
    std::size_t slash = rest.find('/');
    std::string_view part = rest.substr(0, slash);
    // A trailing slash leaves nothing to read and is accepted: "World/" finds World. "/World" and
    // "A//B" produce an empty part and fail.
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    const ChildList<GameObject>& among = cur ? cur->children() : scene.roots();
    const std::string owner = cur ? "'" + cur->Path() + "'" : "the scene";
    const char* kin = cur ? "child" : "root";
    const char* kins = cur ? "children" : "roots";
    auto fail = [&](const std::string& why) -> GameObject* {
      failure = "no object at '" + std::string(path) + "': " + why;
      return nullptr;
    };
    if (part.empty()) return fail("a name between two '/' is missing");

    Step step = ReadStep(part);
    std::size_t named = 0;
    GameObject* next = Pick(among, step.name, step.index, named);
    // An object may really be called "Name#3"; with no sibling called plain
    // "Name", that is the one meant.
    if (!next && step.indexed && named == 0) next = Pick(among, part, 0, named);
    // For "FoodBox#5" with two such children, the message says there are 2, "#0 to #1".
    if (!next && named > 0)
      return fail(owner + " has " + std::to_string(named) + " " + (named == 1 ? kin : kins) + " named '" +
                  std::string(step.name) + "' (#0 to #" + std::to_string(named - 1) + ")");
    if (!next) {
      std::vector<std::string> names;
      for (GameObject* o : among)
        if (std::find(names.begin(), names.end(), o->name()) == names.end()) names.push_back(o->name());
      return fail(owner + " has no " + kin + " '" + std::string(step.name) + "'" + DidYouMean(step.name, names));
    }
    cur = next;
  }
  // Drops only the const that `cur` added; each object was picked as a non-const pointer.
  return const_cast<GameObject*>(cur);
}

namespace {

GameObject* FindTaggedIn(const ChildList<GameObject>& list, std::string_view tag) {
  for (GameObject* o : list) {
    // An inactive object is skipped together with everything below it.
    if (!o->activeInHierarchy()) continue;
    if (o->CompareTag(tag)) return o;
    if (GameObject* found = FindTaggedIn(o->children(), tag)) return found;
  }
  return nullptr;
}

}  // namespace

GameObject* FindActiveTagged(const Scene& scene, std::string_view tag) { return FindTaggedIn(scene.roots(), tag); }

}  // namespace bistro
