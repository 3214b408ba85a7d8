#include "platform/data/scene_file.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <sstream>

#include "platform/core/component_registry.h"
#include "platform/core/world.h"

namespace bistro {

using nlohmann::json;

std::string SceneError::ToString() const {
  std::string out = file;
  auto part = [&out](const std::string& p) {
    if (p.empty()) return;
    if (!out.empty()) out += ": ";
    out += p;
  };
  if (line > 0) part("line " + std::to_string(line));
  part(object);
  part(field);
  part(message);
  return out;
}

namespace {

std::vector<SceneValidator>& Validators() {
  static std::vector<SceneValidator> validators;
  return validators;
}

std::string Join(const std::string& path, const std::string& name) {
  return path.empty() ? name : path + "/" + name;
}

bool IsRelative(std::string_view p) {
  return p == "." || p == ".." || p.starts_with("./") || p.starts_with("../");
}

std::string Shown(const json& j) {
  switch (j.type()) {
    case json::value_t::string: return "the string " + j.dump();
    case json::value_t::array: return "an array of " + std::to_string(j.size());
    case json::value_t::object: return "an object";
    default: return j.dump();
  }
}

std::string Hint(const std::string& word, const std::vector<std::string>& names) {
  std::string close = ClosestName(word, names);
  return close.empty() ? std::string{} : " (did you mean '" + close + "'?)";
}

// ------------------------------------------------------------ JSON syntax

// nlohmann keeps the last of two equal keys without a word; in a scene file
// that hides a mistake, so the parse watches for them.
class KeyWatcher {
 public:
  bool operator()(int, json::parse_event_t event, json& parsed) {
    switch (event) {
      case json::parse_event_t::object_start: Open(false); break;
      case json::parse_event_t::array_start: Open(true); break;
      case json::parse_event_t::key: {
        Level& l = levels_.back();
        l.key = parsed.get<std::string>();
        if (!l.keys.insert(l.key).second && duplicate_.empty()) {
          where_ = Where();
          duplicate_ = l.key;
        }
        break;
      }
      case json::parse_event_t::object_end:
      case json::parse_event_t::array_end:
        levels_.pop_back();
        Advance();
        break;
      case json::parse_event_t::value: Advance(); break;
    }
    return true;
  }
  const std::string& duplicate() const { return duplicate_; }
  const std::string& where() const { return where_; }

 private:
  struct Level {
    bool array = false;
    std::size_t index = 0;
    std::string key;
    std::set<std::string> keys;
  };
  void Open(bool array) {
    levels_.emplace_back();
    levels_.back().array = array;
  }
  void Advance() {
    if (!levels_.empty() && levels_.back().array) ++levels_.back().index;
  }
  // The JSON location of the innermost object, "objects[0].components[1]".
  std::string Where() const {
    std::string out;
    for (std::size_t i = 0; i + 1 < levels_.size(); ++i) {
      const Level& l = levels_[i];
      if (l.array) out += "[" + std::to_string(l.index) + "]";
      else out += (out.empty() ? "" : ".") + l.key;
    }
    return out;
  }

  std::vector<Level> levels_;
  std::string duplicate_;
  std::string where_;
};

bool Parse(std::string_view text, const std::string& file, json& out, SceneError& error) {
  KeyWatcher watcher;
  try {
    out = json::parse(text.begin(), text.end(),
                      [&watcher](int depth, json::parse_event_t e, json& parsed) {
                        return watcher(depth, e, parsed);
                      });
  } catch (const json::parse_error& e) {
    std::size_t end = std::min<std::size_t>(e.byte == 0 ? 0 : e.byte - 1, text.size());
    int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
    // "[json.exception.parse_error.101] parse error at line 3, column 5: syntax error ..."
    std::string what = e.what();
    std::size_t column = what.find("column ");
    std::size_t colon = what.find(": ", column == std::string::npos ? 0 : column);
    std::string detail = colon == std::string::npos ? what : what.substr(colon + 2);
    std::string at;
    if (column != std::string::npos) at = " at " + what.substr(column, colon - column);
    error = {file, line, "", "", "parse error" + at + ": " + detail};
    return false;
  }
  if (!watcher.duplicate().empty()) {
    error = {file, 0, "", watcher.where(), "the key '" + watcher.duplicate() + "' is written twice"};
    return false;
  }
  return true;
}

bool ReadText(const std::string& path, std::string& text, std::string& why) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    why = "is a directory, not a file";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = std::string("cannot be read: ") + std::strerror(errno);
    return false;
  }
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

// ----------------------------------------------------------------- building

class Builder {
 public:
  Builder(World& w, const std::string& file) : world_(w), file_(file) {}

  void Build(const json& doc) {
    world_.MakeCurrent();
    world_.scene.BeginLoading();
    if (!doc.is_object()) {
      Error("", "", "a scene file is a JSON object with \"objects\" and, optionally, \"templates\"");
      return;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it)
      if (it.key() != "objects" && it.key() != "templates")
        Error("", it.key(), "unknown key" + Hint(it.key(), {"objects", "templates"}));
    if (auto t = doc.find("templates"); t != doc.end()) {
      if (!t->is_object()) {
        Error("", "templates", "expected an object of named templates, got " + Shown(*t));
      } else {
        templates_ = &*t;
        for (auto it = t->begin(); it != t->end(); ++it)
          if (!it->is_object()) Error("", "templates." + it.key(), "expected an object, got " + Shown(*it));
      }
    }
    if (auto o = doc.find("objects"); o != doc.end()) {
      if (!o->is_array()) {
        Error("", "objects", "expected an array of objects, got " + Shown(*o));
      } else {
        for (std::size_t i = 0; i < o->size(); ++i)
          BuildObject((*o)[i], nullptr, "", "objects[" + std::to_string(i) + "]");
      }
    }
    if (!errors_.empty()) return;  // nothing below must see a half-built scene
    ReadAllFields();
  }

  void RunValidators() {
    if (!errors_.empty()) return;
    for (const SceneValidator& v : Validators()) {
      std::vector<SceneError> found;
      v(world_, found);
      for (SceneError& e : found) {
        e.file = file_;
        errors_.push_back({std::move(e), std::numeric_limits<std::size_t>::max()});
      }
    }
  }

  // In file order: fields are read after every object exists, so their
  // problems are put back where their component was written.
  std::vector<SceneError> Errors() {
    std::stable_sort(errors_.begin(), errors_.end(),
                     [](const Problem& a, const Problem& b) { return a.order < b.order; });
    std::vector<SceneError> out;
    for (auto& p : errors_) out.push_back(p.error);
    return out;
  }

 private:
  struct Problem {
    SceneError error;
    std::size_t order;
  };
  struct Pending {
    Component* component;
    GameObject* holder;
    json fields;
    std::string label;  // "Cook", or "Cook[1]" for a second one on the object
    std::string path;
    std::size_t order;
  };

  void Error(const std::string& object, const std::string& field, std::string message) {
    errors_.push_back({{file_, 0, object, field, std::move(message)}, order_++});
  }

  const json* Template(const std::string& name) const {
    if (!templates_) return nullptr;
    auto it = templates_->find(name);
    return it == templates_->end() ? nullptr : &*it;
  }

  std::vector<std::string> TemplateNames() const {
    std::vector<std::string> names;
    if (templates_)
      for (auto it = templates_->begin(); it != templates_->end(); ++it) names.push_back(it.key());
    return names;
  }

  // The name an object will have once its templates are applied.
  std::string NameOf(const json& raw, const std::string& fallback, int depth = 0) const {
    if (!raw.is_object()) return fallback;
    if (auto n = raw.find("name"); n != raw.end() && n->is_string()) return n->get<std::string>();
    if (auto t = raw.find("template"); t != raw.end() && t->is_string() && depth < 64)
      if (const json* def = Template(t->get<std::string>())) return NameOf(*def, t->get<std::string>(), depth + 1);
    return fallback;
  }

  // Fields merge deep so that one value inside a record can be overridden.
  static json MergeFields(const json& base, const json& over) {
    if (!base.is_object() || !over.is_object()) return over;
    json out = base;
    for (auto it = over.begin(); it != over.end(); ++it) {
      auto b = out.find(it.key());
      out[it.key()] = b != out.end() ? MergeFields(*b, *it) : *it;
    }
    return out;
  }

  // The k-th entry of a kind in `over` merges into the k-th entry of that
  // kind in `base`; entries without a match are added at the end.
  template <class KindOf, class MergeOne>
  static json MergeList(const json& base, const json& over, KindOf kindOf, MergeOne mergeOne) {
    if (!base.is_array() || !over.is_array()) return over;
    json out = base;
    std::map<std::string, std::size_t> seen;
    for (const json& item : over) {
      std::string kind = kindOf(item);
      std::size_t wanted = seen[kind]++;
      std::size_t match = out.size();
      if (!kind.empty()) {
        std::size_t count = 0;
        for (std::size_t i = 0; i < base.size(); ++i)
          if (kindOf(out[i]) == kind && count++ == wanted) {
            match = i;
            break;
          }
      }
      if (match < out.size()) out[match] = mergeOne(out[match], item);
      else out.push_back(item);
    }
    return out;
  }

  json Merge(const json& base, const json& over) const {
    if (!base.is_object() || !over.is_object()) return over;
    json out = base;
    for (auto it = over.begin(); it != over.end(); ++it) {
      auto b = out.find(it.key());
      if (b == out.end()) {
        out[it.key()] = *it;
      } else if (it.key() == "components") {
        out[it.key()] = MergeList(
            *b, *it,
            [](const json& c) {
              auto t = c.is_object() ? c.find("component") : c.end();
              return c.is_object() && t != c.end() && t->is_string() ? t->get<std::string>() : std::string{};
            },
            [](const json& a, const json& b2) { return MergeFields(a, b2); });
      } else if (it.key() == "children") {
        out[it.key()] = MergeList(
            *b, *it, [this](const json& c) { return NameOf(c, ""); },
            [this](const json& a, const json& b2) { return Merge(a, b2); });
      } else {
        out[it.key()] = *it;
      }
    }
    return out;
  }

  // Applies the object's template, and the templates that one uses.
  bool Expand(const json& raw, const std::string& where, std::vector<std::string>& chain, json& out) {
    auto t = raw.is_object() ? raw.find("template") : raw.end();
    if (!raw.is_object() || t == raw.end()) {
      out = raw;
      return true;
    }
    const std::string usedBy = chain.empty() ? "" : " (used by template '" + chain.back() + "')";
    if (!t->is_string()) {
      Error(where, "template", "expected a template name, got " + Shown(*t) + usedBy);
      return false;
    }
    const std::string name = t->get<std::string>();
    const json* def = Template(name);
    if (!def) {
      Error(where, "template", "no template named '" + name + "'" + usedBy + Hint(name, TemplateNames()));
      return false;
    }
    if (std::find(chain.begin(), chain.end(), name) != chain.end()) {
      std::string circle;
      for (const auto& c : chain) circle += c + " -> ";
      Error(where, "template", "templates use each other in a circle: " + circle + name);
      return false;
    }
    chain.push_back(name);
    json base;
    bool ok = Expand(*def, where, chain, base);
    chain.pop_back();
    if (!ok || !base.is_object()) return false;  // a broken template is reported on its own
    if (!base.contains("name")) base["name"] = name;
    json over = raw;
    over.erase("template");
    out = Merge(base, over);
    return true;
  }

  bool ReadVec3(const json& obj, const char* key, const std::string& path, Vec3& out) {
    auto it = obj.find(key);
    if (it == obj.end()) return false;
    bool ok = it->is_array() && it->size() == 3;
    float c[3] = {};
    for (std::size_t i = 0; ok && i < 3; ++i) {
      const json& v = (*it)[i];
      ok = v.is_number() && std::isfinite(v.get<double>()) &&
           std::fabs(v.get<double>()) <= std::numeric_limits<float>::max();
      if (ok) c[i] = v.get<float>();
    }
    if (!ok) {
      Error(path, key, "expected three numbers [x, y, z], got " + Shown(*it));
      return false;
    }
    out = {c[0], c[1], c[2]};
    return true;
  }

  void BuildObject(const json& raw, GameObject* parent, const std::string& parentPath, const std::string& label) {
    const std::string where = Join(parentPath, NameOf(raw, label));
    json obj;
    std::vector<std::string> chain;
    if (!Expand(raw, where, chain, obj)) return;
    if (!obj.is_object()) {
      Error(where, "", "expected an object, got " + Shown(obj));
      return;
    }
    auto n = obj.find("name");
    if (n == obj.end() || !n->is_string()) {
      Error(where, "name", n == obj.end() ? "every object needs a name" : "expected a string, got " + Shown(*n));
      return;
    }
    const std::string name = n->get<std::string>();
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
      Error(where, "name", "'" + name + "' cannot be an object name: paths use '/', '.' and '..'");
      return;
    }
    const std::string path = Join(parentPath, name);

    static const std::vector<std::string> kKeys = {"name",  "tag",        "active",  "position",
                                                   "rotation", "scale", "components", "children"};
    for (auto it = obj.begin(); it != obj.end(); ++it)
      if (std::find(kKeys.begin(), kKeys.end(), it.key()) == kKeys.end())
        Error(path, it.key(), "unknown key" + Hint(it.key(), kKeys));

    GameObject* o = world_.scene.CreateObject(name, parent);
    if (auto tag = obj.find("tag"); tag != obj.end()) {
      if (tag->is_string()) o->SetTag(tag->get<std::string>());
      else Error(path, "tag", "expected a string, got " + Shown(*tag));
    }
    if (auto active = obj.find("active"); active != obj.end()) {
      if (active->is_boolean()) o->SetActive(active->get<bool>());
      else Error(path, "active", "expected true or false, got " + Shown(*active));
    }
    Vec3 v;
    if (ReadVec3(obj, "position", path, v)) o->SetLocalPosition(v);
    if (ReadVec3(obj, "rotation", path, v)) o->SetLocalEulerAngles(v);
    if (ReadVec3(obj, "scale", path, v)) o->SetLocalScale(v);

    if (auto comps = obj.find("components"); comps != obj.end()) {
      if (!comps->is_array()) Error(path, "components", "expected an array, got " + Shown(*comps));
      else AddComponents(*comps, o, path);
    }
    if (auto kids = obj.find("children"); kids != obj.end()) {
      if (!kids->is_array()) {
        Error(path, "children", "expected an array, got " + Shown(*kids));
      } else {
        for (std::size_t i = 0; i < kids->size(); ++i)
          BuildObject((*kids)[i], o, path, "children[" + std::to_string(i) + "]");
      }
    }
  }

  void AddComponents(const json& list, GameObject* o, const std::string& path) {
    std::map<std::string, int> perType;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const json& item = list[i];
      const std::string at = "components[" + std::to_string(i) + "]";
      if (!item.is_object()) {
        Error(path, at, "expected an object with a \"component\", got " + Shown(item));
        continue;
      }
      auto t = item.find("component");
      if (t == item.end() || !t->is_string()) {
        Error(path, at, t == item.end() ? "a component needs a \"component\" naming its type" : "expected a type name, got " + Shown(*t));
        continue;
      }
      const std::string type = t->get<std::string>();
      std::unique_ptr<Component> c = ComponentRegistry::Get().Create(type);
      if (!c) {
        Error(path, at, "unknown component type '" + type + "'" + Hint(type, ComponentRegistry::Get().Names()));
        continue;
      }
      int nth = perType[type]++;
      std::string label = nth == 0 ? type : type + "[" + std::to_string(nth) + "]";
      bool enabled = true;
      if (auto e = item.find("enabled"); e != item.end()) {
        if (e->is_boolean()) enabled = e->get<bool>();
        else Error(path, label + ".enabled", "expected true or false, got " + Shown(*e));
      }
      json fields = item;
      fields.erase("component");
      fields.erase("enabled");
      Component* added = o->AddComponent(std::move(c));
      if (!enabled) added->SetEnabled(false);
      pending_.push_back({added, o, std::move(fields), std::move(label), path, order_++});
    }
  }

  void ReadAllFields() {
    std::vector<FieldError> found;
    for (Pending& p : pending_) {
      found.clear();
      PathCodec codec(p.holder);
      ReadFields(*p.component, p.fields, codec, found);
      for (FieldError& f : found)
        errors_.push_back({{file_, 0, p.path, f.field.empty() ? p.label : p.label + "." + f.field, f.message},
                           p.order});
    }
  }

  World& world_;
  const std::string& file_;
  const json* templates_ = nullptr;
  std::vector<Pending> pending_;
  std::vector<Problem> errors_;
  std::size_t order_ = 0;
};

std::vector<SceneError> BuildInto(World& w, const json& doc, const std::string& file, bool validate) {
  Builder b(w, file);
  b.Build(doc);
  if (validate) b.RunValidators();
  return b.Errors();
}

}  // namespace

bool RegisterSceneValidator(SceneValidator validator) {
  Validators().push_back(std::move(validator));
  return true;
}

// ---------------------------------------------------------------- PathCodec

json PathCodec::EncodeObject(const ObjRef& r) {
  GameObject* o = r.get();
  return o ? json(o->Path()) : json(nullptr);
}

json PathCodec::EncodeComponent(const AnyRef& r) {
  Component* c = r.get();
  return c ? json(c->gameObject().Path()) : json(nullptr);
}

GameObject* PathCodec::Find(std::string_view path, std::string& error) const {
  GameObject* found = nullptr;
  if (IsRelative(path)) {
    if (!holder_) {
      error = "the relative path '" + std::string(path) + "' has no object to start from";
      return nullptr;
    }
    found = holder_->Find(path);
    if (!found) error = "no object at '" + std::string(path) + "' from " + holder_->Path();
    return found;
  }
  Scene* scene = holder_ ? &holder_->scene() : Scene::Current();
  if (path.empty()) error = "an empty object path; write null for none";
  else if (scene && (found = scene->FindByPath(path)) == nullptr) error = "no object at '" + std::string(path) + "'";
  return found;
}

bool PathCodec::DecodeObject(const json& j, ObjRef& out, std::string& error) {
  if (!j.is_string()) {
    error = "expected an object path or null, got " + Shown(j);
    return false;
  }
  GameObject* o = Find(j.get<std::string>(), error);
  if (!o) return false;
  out = o;
  return true;
}

bool PathCodec::DecodeComponent(const json& j, AnyRef& out, const ComponentTypeInfo& type, std::string& error) {
  if (!j.is_string()) {
    error = "expected the path of an object with a " + std::string(type.name) + ", or null, got " + Shown(j);
    return false;
  }
  GameObject* o = Find(j.get<std::string>(), error);
  if (!o) return false;
  Component* c = type.findOn(*o);
  if (!c) {
    error = "'" + o->Path() + "' has no " + std::string(type.name) + " component";
    return false;
  }
  out.handle = c->handle();
  return true;
}

// ------------------------------------------------------------------ loading

bool CheckScene(std::string_view text, const std::string& file, SceneError& error) {
  json doc;
  if (!Parse(text, file, doc, error)) return false;
  World scratch;
  std::vector<SceneError> errors = BuildInto(scratch, doc, file, true);
  if (errors.empty()) return true;
  error = errors.front();
  return false;
}

bool LoadScene(World& world, std::string_view text, const std::string& file, SceneError& error) {
  json doc;
  if (!Parse(text, file, doc, error)) return false;
  world.MakeCurrent();
  {
    World scratch;  // made current here; `world` is current again once it goes
    std::vector<SceneError> errors = BuildInto(scratch, doc, file, true);
    if (!errors.empty()) {
      error = errors.front();
      return false;
    }
  }
  std::vector<SceneError> errors = BuildInto(world, doc, file, false);
  if (errors.empty()) return true;
  error = errors.front();
  return false;
}

bool LoadSceneFile(World& world, const std::string& path, SceneError& error) {
  std::string text, why;
  if (!ReadText(path, text, why)) {
    error = {path, 0, "", "", why};
    return false;
  }
  return LoadScene(world, text, path, error);
}

bool CheckSceneFile(const std::string& path, SceneError& error) {
  std::string text, why;
  if (!ReadText(path, text, why)) {
    error = {path, 0, "", "", why};
    return false;
  }
  return CheckScene(text, path, error);
}

}  // namespace bistro
