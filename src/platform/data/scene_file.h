#pragma once
// Scene files: the JSON a designer writes to author every object and
// component of a level. README.md describes the format.
#include <functional>
#include <string>
#include <string_view>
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
class PathCodec final : public RefCodec {
 public:
  explicit PathCodec(GameObject* holder = nullptr) : holder_(holder) {}
  nlohmann::json EncodeObject(const ObjRef& r) override;
  nlohmann::json EncodeComponent(const AnyRef& r) override;
  bool DecodeObject(const nlohmann::json& j, ObjRef& out, std::string& error) override;
  bool DecodeComponent(const nlohmann::json& j, AnyRef& out, const ComponentTypeInfo& type,
                       std::string& error) override;

  // The object a path names, or null with `error` saying why.
  GameObject* Find(std::string_view path, std::string& error) const;

 private:
  GameObject* holder_;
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
