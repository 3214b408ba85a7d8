#pragma once
// One description of a component's authored fields serves scene loading,
// validation, dumping and copying templates. A component lists its fields in
// Describe(); visitors walk that list.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace bistro {

class Component;
class GameObject;
class FieldVisitor;

struct EnumEntry {
  std::string_view name;
  int value;
};

struct EnumInfo {
  std::string_view typeName;
  std::span<const EnumEntry> entries;
  const EnumEntry* Find(std::string_view name) const;
  const EnumEntry* Find(int value) const;
};

// Specialise for every enum used as a field:
//   template <> struct EnumTraits<PoolTypes> { static constexpr std::string_view name = "PoolTypes";
//     static constexpr EnumEntry entries[] = {...}; };
template <class E>
struct EnumTraits;

template <class E>
const EnumInfo& EnumInfoOf() {
  static const EnumInfo info{EnumTraits<E>::name, std::span<const EnumEntry>(EnumTraits<E>::entries)};
  return info;
}
template <class E>
std::string_view EnumName(E value) {
  const EnumEntry* e = EnumInfoOf<E>().Find(static_cast<int>(value));
  return e ? e->name : std::string_view{};
}

// What a component reference field needs to resolve itself on an object.
struct ComponentTypeInfo {
  std::string_view name;
  Component* (*findOn)(GameObject&);
};

class ListAccess {
 public:
  virtual ~ListAccess() = default;
  virtual std::size_t Size() const = 0;
  virtual void Resize(std::size_t n) = 0;
  // Visits element i as a field with an empty name.
  virtual void Element(std::size_t i, FieldVisitor& v) = 0;
};

class StructAccess {
 public:
  virtual ~StructAccess() = default;
  virtual void Describe(FieldVisitor& v) = 0;
};

struct ObjRef;
struct AnyRef;

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  virtual void Bool(std::string_view name, bool& v) = 0;
  virtual void Int(std::string_view name, int& v) = 0;
  virtual void Float(std::string_view name, float& v) = 0;
  virtual void String(std::string_view name, std::string& v) = 0;
  virtual void Vector2(std::string_view name, Vec2& v) = 0;
  virtual void Vector3(std::string_view name, Vec3& v) = 0;
  // Authored and dumped as Euler degrees.
  virtual void Rotation(std::string_view name, Quat& v) = 0;
  virtual void Colour(std::string_view name, Color& v) = 0;
  virtual void Enum(std::string_view name, int& v, const EnumInfo& info) = 0;
  virtual void Object(std::string_view name, ObjRef& v) = 0;
  virtual void ComponentRef(std::string_view name, AnyRef& v, const ComponentTypeInfo& type) = 0;
  virtual void List(std::string_view name, ListAccess& list) = 0;
  virtual void Struct(std::string_view name, StructAccess& s) = 0;
};

inline void Field(FieldVisitor& v, std::string_view n, bool& x) { v.Bool(n, x); }
inline void Field(FieldVisitor& v, std::string_view n, int& x) { v.Int(n, x); }
inline void Field(FieldVisitor& v, std::string_view n, float& x) { v.Float(n, x); }
inline void Field(FieldVisitor& v, std::string_view n, std::string& x) { v.String(n, x); }
inline void Field(FieldVisitor& v, std::string_view n, Vec2& x) { v.Vector2(n, x); }
inline void Field(FieldVisitor& v, std::string_view n, Vec3& x) { v.Vector3(n, x); }
inline void Field(FieldVisitor& v, std::string_view n, Quat& x) { v.Rotation(n, x); }
inline void Field(FieldVisitor& v, std::string_view n, Color& x) { v.Colour(n, x); }

template <class E>
  requires std::is_enum_v<E>
void Field(FieldVisitor& v, std::string_view n, E& e) {
  int i = static_cast<int>(e);
  v.Enum(n, i, EnumInfoOf<E>());
  e = static_cast<E>(i);
}

// Plain records authored inside a component: give them a Describe(FieldVisitor&).
template <class S>
concept DescribedStruct = requires(S s, FieldVisitor& v) { s.Describe(v); } && !std::is_base_of_v<Component, S>;

template <DescribedStruct S>
void Field(FieldVisitor& v, std::string_view n, S& s) {
  struct Access final : StructAccess {
    S& s;
    explicit Access(S& x) : s(x) {}
    void Describe(FieldVisitor& fv) override { s.Describe(fv); }
  } a{s};
  v.Struct(n, a);
}

template <class T>
void Field(FieldVisitor& v, std::string_view n, std::vector<T>& list) {
  static_assert(!std::is_same_v<T, bool>, "use std::vector<int> for flags");
  struct Access final : ListAccess {
    std::vector<T>& l;
    explicit Access(std::vector<T>& x) : l(x) {}
    std::size_t Size() const override { return l.size(); }
    void Resize(std::size_t k) override { l.resize(k); }
    void Element(std::size_t i, FieldVisitor& fv) override { Field(fv, std::string_view{}, l[i]); }
  } a{list};
  v.List(n, a);
}

}  // namespace bistro
