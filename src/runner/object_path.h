#pragma once
// Object paths as scripts write them: absolute, names joined by '/', where
// "Name#N" picks the N-th (from 0) of the children of that name, so that
// pooled objects and stacked plates can be told apart: "Pool/FoodBox/FoodBox#3"
// is the fourth FoodBox in its sub-pool. A plain name is the first of that name.
#include <string>
#include <string_view>

namespace bistro {

class GameObject;
class Scene;

// The object at `path`, or null with `failure` naming the first step that
// led nowhere: "no object at 'World/Stvoe': 'World' has no child 'Stvoe'
// (did you mean 'Stove'?)".
GameObject* FindAtPath(const Scene& scene, std::string_view path, std::string& failure);

// The first object tagged `tag` that is active in the hierarchy, looking
// depth first from the roots, or null.
GameObject* FindActiveTagged(const Scene& scene, std::string_view tag);

}  // namespace bistro
