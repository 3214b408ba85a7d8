/*
 * Builds a scene from JSON text in two passes and reports what is wrong with it. The first pass
 * expands templates and creates the objects and components; the second reads the components'
 * fields, because a reference may name an object written later in the file. Loading first builds
 * and validates the document in a scratch world, and touches the caller's world only if that gave
 * no error. PathCodec spells references as object paths and SceneLookup indexes the finished tree
 * for them. Problems carry an order number, and callers get the earliest one.
 */
#include "platform/data/scene_file.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "platform/core/component_registry.h"
#include "platform/core/relative_path.h"
#include "platform/core/world.h"
#include "platform/data/scene_json.h"
#include "platform/data/scene_templates.h"

namespace bistro {

using nlohmann::json;

namespace {

// Names and keys come from the file and may hold anything; the message must
// stay on one line and show what is really there.
std::string Escaped(const std::string& text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    // Bytes of 0x80 and above would be negative in a signed char and be taken for control
    // characters. As unsigned they pass through, so UTF-8 names stay readable, while byte 0x1b is
    // written as \x1b.
    auto c = static_cast<unsigned char>(ch);
    if (c >= 0x20 && c != 0x7f) {
      out += ch;
      continue;
    }
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 0xf];
    }
  }
  return out;
}

}  // namespace

std::string SceneError::ToString() const {
  std::string out = Escaped(file);
  // Empty parts are left out along with their separator. With no line known, a bad tag reads
  // "cafe.json: Shop/Door: tag: expected a string, got 5".
  auto part = [&out](const std::string& p) {
    if (p.empty()) return;
    if (!out.empty()) out += ": ";
    out += Escaped(p);
  };
  if (line > 0) part("line " + std::to_string(line));
  part(object);
  part(field);
  part(message);
  return out;
}

namespace {

std::vector<SceneValidator>& Validators() {
  // A static inside the function is created on first use, so validators can be registered while
  // globals of other source files are still being initialised.
  static std::vector<SceneValidator> validators;
  return validators;
}

std::string Join(const std::string& path, const std::string& name) {
  return path.empty() ? name : path + "/" + name;
}

bool IsRelative(std::string_view p) {
  // The dots must be a whole path segment: "../Door" is relative, but "..Door" is an ordinary name
  // looked up from the roots.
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

bool Parse(std::string_view text, const std::string& file, json& out, SceneError& error) {
  SceneJsonError e;
  if (ParseSceneJson(text, out, e)) return true;
  error = {file, e.line, "", e.where, e.message};
  return false;
}

bool ReadText(const std::string& path, std::string& text, std::string& why) {
  std::error_code ec;
  // Checked first because on some platforms a directory opens like a file and fails only when
  // read. A path that does not exist gives false here and gets its message from errno below.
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
  // The file name is kept by reference and templates_ will point into the document given to Build,
  // so both must outlive the builder.
  Builder(World& w, const std::string& file) : world_(w), file_(file) {}

  void Build(const json& doc) {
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
        // Each broken template is reported here, once, whether or not an object uses it. Expand
        // relies on this and gives up on one silently.
        for (auto it = t->begin(); it != t->end(); ++it)
          if (!it->is_object()) Error("", "templates." + it.key(), "expected an object, got " + Shown(*it));
      }
    }
    if (auto o = doc.find("objects"); o != doc.end()) {
      if (!o->is_array()) {
        Error("", "objects", "expected an array of objects, got " + Shown(*o));
      } else {
        // Made once templates_ has its final value, which is null for a file without templates.
        // WithinLimits and Expand both use the plan, so it must exist before either runs.
        plan_.emplace(templates_);
        if (!WithinLimits(*o)) return;
        for (std::size_t i = 0; i < o->size(); ++i)
          BuildObject((*o)[i], nullptr, nullptr, "", "objects[" + std::to_string(i) + "]", 1);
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
        // A validator does not know the file name, so it is filled in here. One validator's
        // findings do not keep the next from running, and the largest order number sorts them
        // last, in the order they were found.
        e.file = file_;
        errors_.push_back({std::move(e), std::numeric_limits<std::size_t>::max()});
      }
    }
  }

  // In file order: fields are read after every object exists, so their
  // problems are put back where their component was written.
  std::vector<SceneError> Errors() {
    // All the problems of one component share its order number, so the sort has to be stable to
    // keep them as ReadFields found them.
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
    // A copy, since the JSON it comes from may be an expanded template that is gone once
    // BuildObject returns.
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
    // Follows templates as Expand does, down to the innermost one if none sets a name. An object
    // using A, which uses B, is called "B" when all three are unnamed. The depth limit ends the
    // walk for templates that use each other in a circle, because names are needed before Expand
    // has checked for that.
    if (auto t = raw.find("template"); t != raw.end() && t->is_string() && depth < 64)
      if (const json* def = Template(t->get<std::string>())) return NameOf(*def, t->get<std::string>(), depth + 1);
    return fallback;
  }

  // Fields merge deep so that one value inside a record can be overridden.
  static json MergeFields(json base, json over) {
    // Unless both sides are objects the override wins whole, arrays included. {"a": {"x": 1, "y":
    // 2}} overridden by {"a": {"y": 5}} gives {"a": {"x": 1, "y": 5}}.
    if (!base.is_object() || !over.is_object()) return over;
    for (auto it = over.begin(); it != over.end(); ++it) {
      auto b = base.find(it.key());
      if (b != base.end()) *b = MergeFields(std::move(*b), std::move(*it));
      else base[it.key()] = std::move(*it);
    }
    return base;
  }

  // The k-th entry of a kind in `over` merges into the k-th entry of that
  // kind in `base`; entries without a match are added at the end.
  template <class KindOf, class MergeOne>
  static json MergeList(json base, json over, KindOf kindOf, MergeOne mergeOne) {
    if (!base.is_array() || !over.is_array()) return over;
    // Where each kind sits in `base`, so that long lists merge in one pass.
    std::map<std::string, std::vector<std::size_t>> places;
    // With Cook, Door, Cook in `base`, Cook is listed at 0 and 2. Three Cooks in `over` then merge
    // into 0, merge into 2, and get appended.
    for (std::size_t i = 0; i < base.size(); ++i) {
      std::string kind = kindOf(base[i]);
      if (!kind.empty()) places[std::move(kind)].push_back(i);
    }
    std::map<std::string, std::size_t> seen;
    // Fixed before anything is appended. It doubles as the mark for "no match", and entries added
    // from `over` cannot become the target of later ones.
    const std::size_t baseSize = base.size();
    for (json& item : over) {
      std::string kind = kindOf(item);
      std::size_t match = baseSize;
      if (!kind.empty()) {
        std::size_t wanted = seen[kind]++;
        auto p = places.find(kind);
        if (p != places.end() && wanted < p->second.size()) match = p->second[wanted];
      }
      if (match < baseSize) base[match] = mergeOne(std::move(base[match]), std::move(item));
      else base.push_back(std::move(item));
    }
    return base;
  }

  json Merge(json base, json over) const {
    if (!base.is_object() || !over.is_object()) return over;
    for (auto it = over.begin(); it != over.end(); ++it) {
      // Components and children merge entry by entry; any other key, such as a position, is
      // replaced whole. Inside a component, MergeFields goes deeper.
      auto b = base.find(it.key());
      if (b == base.end()) {
        base[it.key()] = std::move(*it);
      } else if (it.key() == "components") {
        *b = MergeList(
            std::move(*b), std::move(*it),
            [](const json& c) {
              // An entry that is no object or names no type gets the empty kind. It matches
              // nothing and is appended, and AddComponents reports it later.
              auto t = c.is_object() ? c.find("component") : c.end();
              return c.is_object() && t != c.end() && t->is_string() ? t->get<std::string>() : std::string{};
            },
            [](json a, json b2) { return MergeFields(std::move(a), std::move(b2)); });
      } else if (it.key() == "children") {
        *b = MergeList(
            std::move(*b), std::move(*it), [this](const json& c) { return NameOf(c, ""); },
            [this](json a, json b2) { return Merge(std::move(a), std::move(b2)); });
      } else {
        *b = std::move(*it);
      }
    }
    return base;
  }

  // Applies the object's template, and the templates that one uses, into
  // `out`. `own`, when given, is `raw` itself, a copy that may be taken apart.
  bool Expand(const json& raw, json* own, const std::string& where, json& out) {
    // `raw` must have a "template" key, as BuildObject checks, so there is at least one entry when
    // the loop ends. For an object using A, which uses B, this holds A then B.
    std::vector<const json*> defs;  // the template of raw, then the one it uses...
    std::vector<std::string> names;
    const json* at = &raw;
    while (true) {
      auto t = at->find("template");
      if (t == at->end()) break;
      const std::string usedBy = names.empty() ? "" : " (used by template '" + names.back() + "')";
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
      // This also ends the loop: without it, two templates that use each other would be followed
      // forever.
      if (std::string circle = plan_->Circle(name); !circle.empty()) {
        Error(where, "template", "templates use each other in a circle: " + circle);
        return false;
      }
      if (!def->is_object()) return false;  // a broken template is reported on its own
      names.push_back(name);
      defs.push_back(def);
      at = def;
    }
    // Merging starts from the innermost template and works outwards: B, then A over it, then the
    // object itself. It starts from a copy because other objects may use the same definition.
    json base = *defs.back();
    for (std::size_t i = defs.size(); i-- > 0;) {
      // Has an effect on the first round at most, since `base` has a name from then on. It is set
      // before the merge so that a name in A or in the object still overrides it.
      if (!base.contains("name")) base["name"] = names[i];
      // Definitions are copied. The object itself is moved from when the caller owns it, which
      // avoids copying a large subtree again at each nested level.
      json over = i > 0 ? *defs[i - 1] : own ? std::move(*own) : raw;
      // The key has done its work here; left in, it would be refused as unknown by BuildObject.
      over.erase("template");
      base = Merge(std::move(base), std::move(over));
    }
    out = std::move(base);
    return true;
  }

  bool ReadVec3(const json& obj, const char* key, const std::string& path, Vec3& out) {
    // False covers both an absent key, which is silent, and a bad value, which is reported. Either
    // way the caller leaves the object's own value alone.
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

  // Templates, children of templates and children of overrides are all
  // counted from the file before the first object is made.
  bool WithinLimits(const json& objects) {
    BuildCost total;
    for (std::size_t i = 0; i < objects.size(); ++i) {
      // The totals run over the whole scene, so the object named in the message is the one that
      // crossed the limit, not necessarily the largest.
      BuildCost c = plan_->CostOf(objects[i]);
      total.objects += c.objects;
      total.expansion += c.expansion;
      const std::string where = NameOf(objects[i], "objects[" + std::to_string(i) + "]");
      if (total.objects > kMaxSceneObjects) {
        Error(where, "", "with its children and templates the scene would hold more than " +
                             std::to_string(kMaxSceneObjects) + " objects");
        return false;
      }
      if (total.expansion > kMaxTemplateExpansion) {
        Error(where, "", "its templates would copy more than " + std::to_string(kMaxTemplateExpansion) +
                             " values over the scene");
        return false;
      }
    }
    return true;
  }

  // `own` is `raw` when it is a copy of the builder's own, which it may take
  // apart; null when `raw` is the parsed file, which is built from twice.
  void BuildObject(const json& raw, json* own, GameObject* parent, const std::string& parentPath,
                   const std::string& label, int depth) {
    // Only the first problem is reported; a file full of them is not worth
    // building further (nor hinting at, which costs a look at every name).
    if (!errors_.empty()) return;
    // Worked out before expansion so that template errors can name the object too. One without a
    // usable name is shown by its place, such as "children[2]".
    const std::string where = Join(parentPath, NameOf(raw, label));
    json expanded;
    const json* objp = &raw;
    if (raw.is_object() && raw.contains("template")) {
      // When `own` is given, Expand takes `raw` apart, so from here on the object is read through
      // objp alone. The expanded copy belongs to this call, and its children may be taken apart in
      // turn.
      if (!Expand(raw, own, where, expanded)) return;
      objp = &expanded;
      own = &expanded;
    }
    const json& obj = *objp;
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

    // "template" is absent on purpose: an object that had one has been replaced by its expansion,
    // which no longer carries the key.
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
      } else if (!kids->empty() && depth >= kMaxObjectDepth) {
        // Roots are at depth 1. An object at depth kMaxObjectDepth is still built and may have an
        // empty array, but no children of its own.
        Error(path, "children", "objects nested more than " + std::to_string(kMaxObjectDepth) + " deep");
      } else {
        // `kids` and ownKids are the same array, seen as const and as writable. Building a child
        // may empty that child's element but does not add or remove elements, so the loop's size
        // and indexes hold.
        json* ownKids = own ? &(*own)["children"] : nullptr;
        for (std::size_t i = 0; i < kids->size(); ++i)
          BuildObject((*kids)[i], ownKids ? &(*ownKids)[i] : nullptr, o, path,
                      "children[" + std::to_string(i) + "]", depth + 1);
      }
    }
  }

  void AddComponents(const json& list, GameObject* o, const std::string& path) {
    // Counts the components of each type for the labels: Cook, Door, Cook become "Cook", "Door"
    // and "Cook[1]".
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
      // What remains after the two erased keys is the component's own data. Left in, they would be
      // reported as unknown fields.
      json fields = item;
      fields.erase("component");
      fields.erase("enabled");
      // The object takes ownership; the plain pointer is kept so that the second pass can find the
      // component.
      Component* added = o->AddComponent(std::move(c));
      if (!enabled) added->SetEnabled(false);
      // The order number is taken now, so field errors found in the second pass sort to the place
      // where the component was written.
      pending_.push_back({added, o, std::move(fields), std::move(label), path, order_++});
    }
  }

  void ReadAllFields() {
    std::vector<FieldError> found;
    // The index is a snapshot of the tree, so it is built after the last object exists. One serves
    // all the components of the scene.
    const SceneLookup lookup(world_.scene);
    for (Pending& p : pending_) {
      found.clear();
      // A new codec for each component, because relative paths start from the object that holds
      // it.
      PathCodec codec(p.holder, &lookup);
      ReadFields(*p.component, p.fields, codec, found);
      for (FieldError& f : found)
        errors_.push_back({{file_, 0, p.path, f.field.empty() ? p.label : p.label + "." + f.field, f.message},
                           p.order});
    }
  }

  World& world_;
  const std::string& file_;
  const json* templates_ = nullptr;
  std::optional<TemplatePlan> plan_;
  std::vector<Pending> pending_;
  std::vector<Problem> errors_;
  std::size_t order_ = 0;
};

std::vector<SceneError> BuildInto(World& w, const json& doc, const std::string& file, bool validate) {
  Builder b(w, file);
  // Whatever the JSON library or a component raises is still a verdict on
  // the file, not the end of the program.
  try {
    b.Build(doc);
    if (validate) b.RunValidators();
  } catch (const std::exception& e) {
    // This single error replaces whatever the builder had collected so far.
    return {{file, 0, "", "", std::string("the scene cannot be built: ") + e.what()}};
  }
  return b.Errors();
}

}  // namespace

bool RegisterSceneValidator(SceneValidator validator) {
  // The result is constant, so a registration can serve as the initialiser of a global.
  Validators().push_back(std::move(validator));
  return true;
}

// ---------------------------------------------------------------- PathCodec

json PathCodec::EncodeObject(const ObjRef& r) {
  // With a holder, the handle is resolved in the holder's own scene, which need not belong to the
  // current world. A handle that resolves to nothing is written as null.
  GameObject* o = holder_ ? holder_->scene().Resolve(r.handle) : r.get();
  return o ? json(o->Path()) : json(nullptr);
}

json PathCodec::EncodeComponent(const AnyRef& r) {
  Component* c = holder_ ? holder_->scene().ResolveComponent(r.handle) : r.get();
  // A component is spelt as the path of its object. Its type is not written, since the field being
  // read supplies it in DecodeComponent.
  return c ? json(c->gameObject().Path()) : json(nullptr);
}

SceneLookup::SceneLookup(const Scene& scene) {
  std::vector<GameObject*> todo;
  for (GameObject* root : scene.roots()) {
    // Several roots may share a name, and all are kept because FindByPath may need to try each.
    roots_[root->name()].push_back(root);
    todo.push_back(root);
  }
  while (!todo.empty()) {
    GameObject* o = todo.back();
    todo.pop_back();
    for (GameObject* child : o->children()) {
      // try_emplace keeps the first child of a given name and ignores later ones. Parents come off
      // the stack in no particular order, which is harmless, as each parent's children are still
      // visited in sequence.
      firstChild_.try_emplace(Key{o, child->name()}, child);
      todo.push_back(child);
    }
  }
}

GameObject* SceneLookup::Find(const GameObject& from, std::string_view path) const {
  return FollowPath(from, path, [this](const GameObject& parent, std::string_view name) -> const GameObject* {
    auto it = firstChild_.find(Key{&parent, name});
    return it == firstChild_.end() ? nullptr : it->second;
  });
}

GameObject* SceneLookup::FindByPath(std::string_view path) const {
  std::size_t slash = path.find('/');
  // "Shop/Door" splits at 4 into the root "Shop" and the rest "Door". Without a slash the whole
  // path is the root's name and the first such root is the answer. Otherwise each root of that
  // name is tried until one has the rest below it.
  auto it = roots_.find(path.substr(0, slash));
  if (it == roots_.end()) return nullptr;
  for (GameObject* r : it->second) {
    if (slash == std::string_view::npos) return r;
    if (GameObject* found = Find(*r, path.substr(slash + 1))) return found;
  }
  return nullptr;
}

GameObject* PathCodec::Find(std::string_view path, std::string& error) const {
  GameObject* found = nullptr;
  if (IsRelative(path)) {
    if (!holder_) {
      error = "the relative path '" + std::string(path) + "' has no object to start from";
      return nullptr;
    }
    // The index is used when there is one; without it the scene is searched directly, as for a
    // codec made outside a load.
    found = lookup_ ? lookup_->Find(*holder_, path) : holder_->Find(path);
    if (!found) error = "no object at '" + std::string(path) + "' from " + holder_->Path();
    return found;
  }
  // Without a holder there is no scene to take from it, so the current one is used.
  Scene* scene = holder_ ? &holder_->scene() : Scene::Current();
  if (path.empty()) error = "an empty object path; write null for none";
  else if (scene && (found = lookup_ ? lookup_->FindByPath(path) : scene->FindByPath(path)) == nullptr)
    error = "no object at '" + std::string(path) + "'";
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
  // Finding the object is not enough: it must also carry a component of the field's type, and the
  // handle stored is that component's.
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
  World scratch{World::Unbound{}};
  std::vector<SceneError> errors = BuildInto(scratch, doc, file, true);
  if (errors.empty()) return true;
  // The list is in file order, so this is the earliest problem. The scratch world goes away on
  // return in either case.
  error = errors.front();
  return false;
}

bool LoadScene(World& world, std::string_view text, const std::string& file, SceneError& error) {
  json doc;
  if (!Parse(text, file, doc, error)) return false;
  {
    // Checked in a world of its own first, so that a bad scene leaves nothing
    // behind; no world becomes current on the way.
    World scratch{World::Unbound{}};
    // The scratch world ends with this block, so it is gone before the real one is filled.
    std::vector<SceneError> errors = BuildInto(scratch, doc, file, true);
    if (!errors.empty()) {
      error = errors.front();
      return false;
    }
  }
  // The same document is built again, which is why the builder leaves its input unchanged.
  // Validators are skipped because they have just passed on this data, but the result is still
  // checked, since a component may throw here as well.
  std::vector<SceneError> errors = BuildInto(world, doc, file, false);
  if (errors.empty()) return true;
  error = errors.front();
  return false;
}

bool LoadSceneFile(World& world, const std::string& path, SceneError& error) {
  std::string text, why;
  if (!ReadText(path, text, why)) {
    // Nothing has been parsed yet, so the error has just the file and the reason, and the world is
    // untouched.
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
