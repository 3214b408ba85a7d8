#pragma once
// What the templates of a scene file make once applied, worked out from the
// file before anything is built, so that a few lines that multiply
// themselves are refused instead of filling the memory.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

namespace bistro {

// Far above any level: a restaurant has a few thousand objects.
inline constexpr std::uint64_t kMaxSceneObjects = 1'000'000;
// JSON values copied out of templates over the whole scene.
inline constexpr std::uint64_t kMaxTemplateExpansion = 10'000'000;
// Objects inside objects, counting the root.
inline constexpr int kMaxObjectDepth = 128;

struct BuildCost {
  std::uint64_t objects = 0;    // the object itself, its children and theirs
  std::uint64_t expansion = 0;  // JSON values copied out of templates
};

class TemplatePlan {
 public:
  // `templates` is the scene's "templates" object, or null.
  explicit TemplatePlan(const nlohmann::json* templates);

  // An upper bound for an object written as `raw`, templates applied.
  BuildCost CostOf(const nlohmann::json& raw) const;
  // For a template that uses itself, through its own template or through
  // those of its children at any depth: "A -> B -> A". Empty otherwise.
  std::string Circle(const std::string& name) const;

 private:
  struct Info {
    const nlohmann::json* def = nullptr;
    std::vector<std::size_t> uses;  // templates named in it or in its children
    bool circular = false;
    BuildCost kids;  // what it adds below the object that uses it
  };
  const Info* Find(const nlohmann::json& raw) const;
  void Collect(const nlohmann::json& raw, std::vector<std::size_t>& uses) const;
  void Plan();

  std::vector<std::string> names_;
  std::vector<Info> infos_;
  std::unordered_map<std::string, std::size_t> index_;
};

}  // namespace bistro
