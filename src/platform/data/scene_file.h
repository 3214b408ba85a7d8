#pragma once
// Scene files: the JSON a designer writes to author every object and
// component of a level. README.md describes the format.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/data/fields_json.h"

namespace bistro {

class World;

// One problem with a scene file. Parts that do not apply stay empty.
struct SceneError {
  std::string file;
  int line = 0;         // only known for JSON syntax errors
  std::string object;   // "World/Kitchen/Stove"
  std::string field;    // "Cook.cookTime", "PlayerController.moveSpeeds[1]", "position"
  std::string message;  // what is wrong
  // "FILE: OBJECT: FIELD: message", or "FILE: line L: message".
  std::string ToString() const;
};

// Game rules about a whole scene that no single field can check. A validator
// sees the scene built but not started and adds what it finds wrong.
using SceneValidator = std::function<void(const World&, std::vector<SceneError>&)>;
// Returns true so that it can initialise a static in the game's .cpp.
bool RegisterSceneValidator(SceneValidator validator);

// References spelled as object paths: absolute from the scene roots
// ("World/Kitchen/Stove"), or relative to `holder` when they start with "./"
// or "../". A component reference names the object that carries it.
class SceneLookup;

class PathCodec final : public RefCodec {
 public:
  // `lookup`, when given, answers for the scene instead of walking it: the
  // same objects, found in time independent of how many siblings they have.
  explicit PathCodec(GameObject* holder = nullptr, const SceneLookup* lookup = nullptr)
      : holder_(holder), lookup_(lookup) {}
  nlohmann::json EncodeObject(const ObjRef& r) override;
  nlohmann::json EncodeComponent(const AnyRef& r) override;
  bool DecodeObject(const nlohmann::json& j, ObjRef& out, std::string& error) override;
  bool DecodeComponent(const nlohmann::json& j, AnyRef& out, const ComponentTypeInfo& type,
                       std::string& error) override;

  // The object a path names, or null with `error` saying why.
  GameObject* Find(std::string_view path, std::string& error) const;

 private:
  GameObject* holder_;
  const SceneLookup* lookup_;
};

// Every object's children by name, made once for resolving the references of
// a whole scene file.
class SceneLookup {
 public:
  explicit SceneLookup(const Scene& scene);
  // What GameObject::Find and Scene::FindByPath would return.
  GameObject* Find(const GameObject& from, std::string_view path) const;
  GameObject* FindByPath(std::string_view path) const;

 private:
  struct Key {
    const GameObject* parent;
    std::string_view name;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      return std::hash<const void*>{}(k.parent) * 31 + std::hash<std::string_view>{}(k.name);
    }
  };
  std::unordered_map<Key, GameObject*, KeyHash> firstChild_;  // the first child of that name
  std::unordered_map<std::string_view, std::vector<GameObject*>> roots_;  // in scene order
};

// Builds the scene described by `text` into `world`, leaving its scene
// loading: call world.Boot() next. The whole file is checked in a scratch
// world first, so on an error nothing has been added to `world`; `error`
// then holds the first problem: the first in the file among those of its
// structure (syntax, objects, templates, component types), or else the first
// among field values and references, or else what a scene validator found.
bool LoadScene(World& world, std::string_view text, const std::string& file, SceneError& error);
bool LoadSceneFile(World& world, const std::string& path, SceneError& error);

// Checks a scene without building it anywhere that could run.
bool CheckScene(std::string_view text, const std::string& file, SceneError& error);
bool CheckSceneFile(const std::string& path, SceneError& error);

}  // namespace bistro
