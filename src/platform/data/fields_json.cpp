/*
 * Turns a component's described fields into JSON and back, and walks its references, each with a
 * FieldVisitor handed to Describe. The writer keeps a current target node, which nested records
 * and list elements swap out and back. The reader keeps a stack of frames, one per open object or
 * list element; a frame supplies the path for messages and remembers the names asked for, so that
 * leftover keys can be reported. The reader collects errors and carries on with the next field.
 * References go through a RefCodec, which decides how they are spelt.
 */
#include "platform/data/fields_json.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>

namespace bistro {

using nlohmann::json;

namespace {

// Euler angles come back in [0, 360); a hair under 360 is written as the
// equivalent hair under 0 so that dumps read 0 rather than 360.
double CleanAngle(float degrees) {
  // The margin is half of the fourth decimal, the last one a dump keeps. 359.99997 would round up
  // to 360, so it becomes about -0.00003, which rounds to 0; 359.9 is left alone.
  double d = degrees;
  if (d >= 360.0 - 5e-5) d -= 360.0;
  return d;
}

// JSON has no infinity or NaN (a plain dump writes them as null, which does
// not read back), so those are spelt as strings; "no limit" is often +inf.
json Number(double d) {
  // These three words are the ones ReadFloat accepts in place of a number, so the two must change
  // together.
  if (std::isnan(d)) return "nan";
  if (std::isinf(d)) return d > 0 ? "inf" : "-inf";
  return d;
}

// Every value lands in Slot(n). With direct_ false that is the key n of the target object; with
// direct_ true it is the target itself, as for a list element.
class Writer final : public FieldVisitor {
 public:
  Writer(json& out, RefCodec& refs) : target_(&out), refs_(refs) {}

  void Bool(std::string_view n, bool& v) override { Slot(n) = v; }
  void Int(std::string_view n, int& v) override { Slot(n) = v; }
  void Float(std::string_view n, float& v) override { Slot(n) = Number(v); }
  void String(std::string_view n, std::string& v) override { Slot(n) = v; }
  void Vector2(std::string_view n, Vec2& v) override { Slot(n) = json::array({Number(v.x), Number(v.y)}); }
  void Vector3(std::string_view n, Vec3& v) override {
    Slot(n) = json::array({Number(v.x), Number(v.y), Number(v.z)});
  }
  void Rotation(std::string_view n, Quat& v) override {
    Vec3 e = v.EulerAngles();
    Slot(n) = json::array({Number(CleanAngle(e.x)), Number(CleanAngle(e.y)), Number(CleanAngle(e.z))});
  }
  void Colour(std::string_view n, Color& v) override {
    Slot(n) = json::array({Number(v.r), Number(v.g), Number(v.b), Number(v.a)});
  }
  void Enum(std::string_view n, int& v, const EnumInfo& info) override {
    // A value without a name still round-trips as its number.
    if (const EnumEntry* e = info.Find(v)) Slot(n) = std::string(e->name);
    else Slot(n) = v;
  }
  void Object(std::string_view n, ObjRef& v) override { Slot(n) = refs_.EncodeObject(v); }
  void ComponentRef(std::string_view n, AnyRef& v, const ComponentTypeInfo&) override {
    Slot(n) = refs_.EncodeComponent(v);
  }
  void List(std::string_view n, ListAccess& list) override {
    json items = json::array();
    for (std::size_t i = 0; i < list.Size(); ++i) {
      // Each element is built in a node of its own and then appended. An element that is a record
      // arrives at Struct with an empty name, and its Slot is this whole item.
      json item;
      Nest(item, true, [&] { list.Element(i, *this); });
      items.push_back(std::move(item));
    }
    // The slot is looked up after the elements are done, when Nest has put target_ and direct_
    // back to the node that holds the list.
    Slot(n) = std::move(items);
  }
  void Struct(std::string_view n, StructAccess& s) override {
    // Starting from an object makes a record without fields come out as {} rather than null.
    // Inside it direct_ is false again, even when the record is a list element, because its own
    // fields have names.
    json fields = json::object();
    Nest(fields, false, [&] { s.Describe(*this); });
    Slot(n) = std::move(fields);
  }

 private:
  // List elements are visited with an empty name and fill the slot itself.
  json& Slot(std::string_view n) { return direct_ ? *target_ : (*target_)[std::string(n)]; }

  template <class F>
  void Nest(json& into, bool direct, F&& f) {
    // Both values are saved on the call stack, so lists of records of lists nest to any depth and
    // each level returns to the node it left.
    json* savedTarget = std::exchange(target_, &into);
    bool savedDirect = std::exchange(direct_, direct);
    f();
    target_ = savedTarget;
    direct_ = savedDirect;
  }

  json* target_;
  bool direct_ = false;
  RefCodec& refs_;
};

// A short description of what was found instead, for messages.
std::string Got(const json& j) {
  switch (j.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return j.get<bool>() ? "true" : "false";
    case json::value_t::string: return "the string " + j.dump();
    case json::value_t::array: return "an array of " + std::to_string(j.size());
    case json::value_t::object: return "an object";
    default: return j.dump();
  }
}

// Reads values through the same Describe the writer uses. A field is assigned after its JSON has
// passed the checks, and a key that is absent leaves the field untouched.
class Reader final : public FieldVisitor {
 public:
  Reader(RefCodec& refs, std::vector<FieldError>& errors) : refs_(refs), errors_(errors) {}

  // Reads the object `fields` through `describe`, then reports keys nobody asked for.
  template <class F>
  void ReadObject(const json& fields, const std::string& path, F&& describe) {
    // Describe fills this frame's asked list through Value. The frame is then taken off the stack
    // but kept, since the check for unknown keys can run only once all the names are known.
    frames_.push_back({&fields, false, path, {}});
    describe();
    Frame frame = std::move(frames_.back());
    frames_.pop_back();
    for (auto it = fields.begin(); it != fields.end(); ++it) {
      if (std::find(frame.asked.begin(), frame.asked.end(), it.key()) != frame.asked.end()) continue;
      std::string message = "unknown field '" + it.key() + "'";
      std::string close = ClosestName(it.key(), frame.asked);
      // A close name gives a hint. Otherwise the known fields are listed, and a type that asked
      // for none gets the bare message.
      if (!close.empty()) {
        message += " (did you mean '" + close + "'?)";
      } else if (!frame.asked.empty()) {
        message += " (known fields:";
        for (const auto& a : frame.asked) message += " " + a;
        message += ")";
      }
      errors_.push_back({Join(path, it.key()), std::move(message)});
    }
  }

  void Bool(std::string_view n, bool& v) override {
    Value(n, [&](const json& j, const std::string& path) {
      if (!j.is_boolean()) return Fail(path, "expected true or false, got " + Got(j));
      v = j.get<bool>();
    });
  }
  void Int(std::string_view n, int& v) override {
    Value(n, [&](const json& j, const std::string& path) { ReadInt(j, path, v); });
  }
  void Float(std::string_view n, float& v) override {
    Value(n, [&](const json& j, const std::string& path) { ReadFloat(j, path, v); });
  }
  void String(std::string_view n, std::string& v) override {
    Value(n, [&](const json& j, const std::string& path) {
      if (!j.is_string()) return Fail(path, "expected a string, got " + Got(j));
      v = j.get<std::string>();
    });
  }
  void Vector2(std::string_view n, Vec2& v) override {
    Value(n, [&](const json& j, const std::string& path) {
      // The numbers are read into a local array first, so a bad second one does not leave the
      // field half changed. The other vector-like readers do the same.
      float c[2];
      if (Numbers(j, path, c, 2, 2, "[x, y]")) v = {c[0], c[1]};
    });
  }
  void Vector3(std::string_view n, Vec3& v) override {
    Value(n, [&](const json& j, const std::string& path) {
      float c[3];
      if (Numbers(j, path, c, 3, 3, "[x, y, z]")) v = {c[0], c[1], c[2]};
    });
  }
  void Rotation(std::string_view n, Quat& v) override {
    Value(n, [&](const json& j, const std::string& path) {
      float c[3];
      if (Numbers(j, path, c, 3, 3, "Euler angles [x, y, z] in degrees")) v = Quat::Euler(c[0], c[1], c[2]);
    });
  }
  void Colour(std::string_view n, Color& v) override {
    Value(n, [&](const json& j, const std::string& path) {
      // Alpha starts at 1 and Numbers leaves it alone when three values are given: [0.2, 0.4, 0.6]
      // is read as opaque.
      float c[4] = {1, 1, 1, 1};
      if (Numbers(j, path, c, 3, 4, "[r, g, b] or [r, g, b, a]")) v = {c[0], c[1], c[2], c[3]};
    });
  }
  void Enum(std::string_view n, int& v, const EnumInfo& info) override {
    Value(n, [&](const json& j, const std::string& path) {
      if (j.is_string()) {
        const std::string name = j.get<std::string>();
        if (const EnumEntry* e = info.Find(name)) {
          v = e->value;
          return;
        }
        std::vector<std::string> names;
        for (const auto& e : info.entries) names.emplace_back(e.name);
        std::string message = "no " + std::string(info.typeName) + " named '" + name + "'";
        std::string close = ClosestName(name, names);
        if (!close.empty()) message += " (did you mean '" + close + "'?)";
        return Fail(path, std::move(message));
      }
      int value = 0;
      // A number is accepted if some entry has that value. When ReadInt refuses one, such as 2.5,
      // it has already reported it, so the last check below speaks up just for things that are not
      // numbers.
      if (j.is_number() && ReadInt(j, path, value)) {
        if (info.Find(value)) {
          v = value;
          return;
        }
        return Fail(path, "no " + std::string(info.typeName) + " has the value " + std::to_string(value));
      }
      if (!j.is_number()) Fail(path, "expected a " + std::string(info.typeName) + " name, got " + Got(j));
    });
  }
  void Object(std::string_view n, ObjRef& v) override {
    Value(n, [&](const json& j, const std::string& path) {
      // Null is settled here as "no reference", so the codec is not asked to decode it.
      if (j.is_null()) {
        v = nullptr;
        return;
      }
      std::string error;
      if (!refs_.DecodeObject(j, v, error)) Fail(path, std::move(error));
    });
  }
  void ComponentRef(std::string_view n, AnyRef& v, const ComponentTypeInfo& type) override {
    Value(n, [&](const json& j, const std::string& path) {
      if (j.is_null()) {
        v.handle = {};
        return;
      }
      std::string error;
      if (!refs_.DecodeComponent(j, v, type, error)) Fail(path, std::move(error));
    });
  }
  void List(std::string_view n, ListAccess& list) override {
    Value(n, [&](const json& j, const std::string& path) {
      if (!j.is_array()) return Fail(path, "expected an array, got " + Got(j));
      // The list takes the length of the array. A vector keeps its leading elements when resized,
      // so a record in the array that omits a field keeps what the default element at that index
      // held.
      list.Resize(j.size());
      for (std::size_t i = 0; i < j.size(); ++i) {
        // The element gets a direct frame, because it is visited with an empty name and there is
        // no key to look up. Its path carries the index, as in "moveSpeeds[2]".
        frames_.push_back({&j[i], true, path + "[" + std::to_string(i) + "]", {}});
        list.Element(i, *this);
        frames_.pop_back();
      }
    });
  }
  void Struct(std::string_view n, StructAccess& s) override {
    Value(n, [&](const json& j, const std::string& path) {
      if (!j.is_object()) return Fail(path, "expected an object, got " + Got(j));
      ReadObject(j, path, [&] { s.Describe(*this); });
    });
  }

 private:
  struct Frame {
    const json* node;
    bool direct;  // a list element: the node is the value itself
    std::string path;
    std::vector<std::string> asked;
  };

  static std::string Join(const std::string& path, std::string_view name) {
    return path.empty() ? std::string(name) : path + "." + std::string(name);
  }

  // Calls `read` with the JSON value of field `n`, if the data has one.
  template <class F>
  void Value(std::string_view n, F&& read) {
    // This reference holds until `read` runs: a nested list or record pushes onto frames_, which
    // may move the frames in memory. That is why the path is copied out first and the node is
    // reached through the document, which stays put.
    Frame& f = frames_.back();
    if (f.direct) {
      const json& node = *f.node;
      const std::string path = f.path;
      read(node, path);
      return;
    }
    // Noted even when the data lacks the key, so that the known fields in an error message are
    // complete.
    f.asked.emplace_back(n);
    auto it = f.node->find(n);
    if (it == f.node->end()) return;
    const std::string path = Join(f.path, n);
    read(*it, path);
  }

  void Fail(const std::string& path, std::string message) { errors_.push_back({path, std::move(message)}); }

  bool ReadInt(const json& j, const std::string& path, int& out) {
    if (j.is_number_integer()) {
      // Unsigned and signed values are compared in their own type before narrowing. 3000000000 is
      // above the largest int, 2147483647, and is refused instead of wrapping to a negative
      // number.
      bool fits = j.is_number_unsigned() ? j.get<unsigned long long>() <= static_cast<unsigned long long>(INT_MAX)
                                         : (j.get<long long>() >= INT_MIN && j.get<long long>() <= INT_MAX);
      if (!fits) {
        Fail(path, "the whole number " + j.dump() + " is out of range");
        return false;
      }
      out = j.get<int>();
      return true;
    }
    if (j.is_number_float()) {
      double d = j.get<double>();
      // 3.0 is taken as 3 while 2.5 is refused. The range test must come before the cast, since
      // casting a double that does not fit an int is undefined.
      if (d == std::floor(d) && d >= INT_MIN && d <= INT_MAX) {
        out = static_cast<int>(d);
        return true;
      }
      Fail(path, "expected a whole number, got " + j.dump());
      return false;
    }
    Fail(path, "expected a whole number, got " + Got(j));
    return false;
  }

  bool ReadFloat(const json& j, const std::string& path, float& out) {
    if (j.is_string()) {
      const std::string& word = j.get_ref<const std::string&>();
      // Any other string falls through to the "expected a number" error below.
      if (word == "inf" || word == "-inf") {
        out = word[0] == '-' ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
        return true;
      }
      if (word == "nan") {
        out = std::numeric_limits<float>::quiet_NaN();
        return true;
      }
    }
    if (!j.is_number()) {
      Fail(path, "expected a number, got " + Got(j));
      return false;
    }
    double d = j.get<double>();
    // A double such as 1e39 is finite but does not fit a float, and converting it would be
    // undefined, so it is refused here.
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) {
      Fail(path, "the number " + j.dump() + " is out of range");
      return false;
    }
    out = static_cast<float>(d);
    return true;
  }

  bool Numbers(const json& j, const std::string& path, float* out, std::size_t min, std::size_t max,
               const char* shape) {
    // On success, entries of `out` beyond the array's size keep what the caller put there. Reading
    // stops at the first bad number, which is reported with its index.
    if (!j.is_array() || j.size() < min || j.size() > max) {
      Fail(path, std::string("expected ") + shape + ", got " + Got(j));
      return false;
    }
    for (std::size_t i = 0; i < j.size(); ++i)
      if (!ReadFloat(j[i], path + "[" + std::to_string(i) + "]", out[i])) return false;
    return true;
  }

  RefCodec& refs_;
  std::vector<FieldError>& errors_;
  std::vector<Frame> frames_;
};

// Hands out each handle by reference, so the callback can rewrite it in place; the flag is true
// for component handles. Lists and records are entered to reach the references inside them, and
// plain values are skipped.
class RefWalker final : public FieldVisitor {
 public:
  explicit RefWalker(const std::function<void(Handle&, bool)>& f) : f_(f) {}
  void Bool(std::string_view, bool&) override {}
  void Int(std::string_view, int&) override {}
  void Float(std::string_view, float&) override {}
  void String(std::string_view, std::string&) override {}
  void Vector2(std::string_view, Vec2&) override {}
  void Vector3(std::string_view, Vec3&) override {}
  void Rotation(std::string_view, Quat&) override {}
  void Colour(std::string_view, Color&) override {}
  void Enum(std::string_view, int&, const EnumInfo&) override {}
  void Object(std::string_view, ObjRef& v) override { f_(v.handle, false); }
  void ComponentRef(std::string_view, AnyRef& v, const ComponentTypeInfo&) override { f_(v.handle, true); }
  void List(std::string_view, ListAccess& list) override {
    for (std::size_t i = 0; i < list.Size(); ++i) list.Element(i, *this);
  }
  void Struct(std::string_view, StructAccess& s) override { s.Describe(*this); }

 private:
  const std::function<void(Handle&, bool)>& f_;
};

}  // namespace

void WriteFields(Component& c, json& out, RefCodec& refs) {
  // An object passed in keeps the keys it has and gains the fields. Anything else, null included,
  // is replaced, so a component without fields still yields {}.
  if (!out.is_object()) out = json::object();
  Writer w(out, refs);
  c.Describe(w);
}

bool ReadFields(Component& c, const json& in, RefCodec& refs, std::vector<FieldError>& errors) {
  // `errors` may already hold entries from earlier calls, so success means that this call added
  // none. After a failure the component may still have taken the fields that were good.
  const std::size_t before = errors.size();
  if (!in.is_object()) {
    errors.push_back({"", "expected an object of fields, got " + Got(in)});
    return false;
  }
  Reader r(refs, errors);
  r.ReadObject(in, "", [&] { c.Describe(r); });
  return errors.size() == before;
}

void VisitRefs(Component& c, const std::function<void(Handle&, bool isComponent)>& f) {
  RefWalker w(f);
  c.Describe(w);
}

}  // namespace bistro
