#pragma once
// Component fields to and from JSON, through the components' own Describe().
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/scene.h"
#include "platform/data/closest_name.h"  // the did-you-mean hints of field errors

namespace bistro {

// How references are spelled in JSON: by path in scene files and dumps, by
// raw handle when copying a template.
class RefCodec {
 public:
  virtual ~RefCodec() = default;
  virtual nlohmann::json EncodeObject(const ObjRef& r) = 0;
  virtual nlohmann::json EncodeComponent(const AnyRef& r) = 0;
  // Return false and fill `error` when the reference cannot be resolved.
  virtual bool DecodeObject(const nlohmann::json& j, ObjRef& out, std::string& error) = 0;
  virtual bool DecodeComponent(const nlohmann::json& j, AnyRef& out, const ComponentTypeInfo& type,
                               std::string& error) = 0;
};

struct FieldError {
  std::string field;    // dotted path of the field inside the component, "moveSpeeds[2]"
  std::string message;  // what is wrong
};

// Writes every described field (in order) into `out` as a JSON object.
void WriteFields(Component& c, nlohmann::json& out, RefCodec& refs);

// Reads the fields present in `in`; absent fields keep their defaults. Unknown
// fields, wrong JSON types and unknown enum names are reported in `errors`.
// Returns true when no error was found.
bool ReadFields(Component& c, const nlohmann::json& in, RefCodec& refs,
                std::vector<FieldError>& errors);

// Every object and component handle the fields refer to, for re-pointing copies.
void VisitRefs(Component& c, const std::function<void(Handle&, bool isComponent)>& f);

}  // namespace bistro
