/*
 * Copies one component's authored fields onto another by running Describe twice. The recorder
 * appends each value it meets to a tape of variants; the player then walks the destination and
 * takes the values back in the same order. Position alone pairs a value with its field and names
 * are ignored, which works because both components are of one type. References pass through the
 * HandleRemap on their way out. The tape and the string slots live in the FieldCopier, so one
 * copier can run one copy at a time.
 */
#include "platform/data/field_copy.h"

#include <stdexcept>

#include "platform/core/scene.h"

namespace bistro {

// The source's fields in Describe order, lists as their size then their
// elements. Values rather than addresses: enum fields and records are visited
// through temporaries.
class FieldRecorder final : public FieldVisitor {
 public:
  explicit FieldRecorder(FieldCopier& c) : c_(c) {}
  void Bool(std::string_view, bool& v) override { c_.tape_.emplace_back(v); }
  void Int(std::string_view, int& v) override { c_.tape_.emplace_back(v); }
  void Float(std::string_view, float& v) override { c_.tape_.emplace_back(v); }
  void String(std::string_view, std::string& v) override {
    // The text goes into a slot of strings_ and the tape holds the slot's index. Slots left from
    // an earlier copy are assigned over, so their buffers can be reused: after a copy with 3
    // strings, one with 2 fills slots 0 and 1 and leaves slot 2 unreferenced.
    std::size_t i = c_.stringCount_++;
    if (i < c_.strings_.size()) c_.strings_[i] = v;
    else c_.strings_.push_back(v);
    c_.tape_.emplace_back(FieldCopier::StringAt{i});
  }
  void Vector2(std::string_view, Vec2& v) override { c_.tape_.emplace_back(v); }
  void Vector3(std::string_view, Vec3& v) override { c_.tape_.emplace_back(v); }
  void Rotation(std::string_view, Quat& v) override { c_.tape_.emplace_back(v); }
  void Colour(std::string_view, Color& v) override { c_.tape_.emplace_back(v); }
  void Enum(std::string_view, int& v, const EnumInfo&) override { c_.tape_.emplace_back(v); }
  void Object(std::string_view, ObjRef& v) override { c_.tape_.emplace_back(FieldCopier::ObjectHandle{v.handle}); }
  void ComponentRef(std::string_view, AnyRef& v, const ComponentTypeInfo&) override {
    c_.tape_.emplace_back(FieldCopier::ComponentHandle{v.handle});
  }
  void List(std::string_view, ListAccess& list) override {
    const std::size_t n = list.Size();
    c_.tape_.emplace_back(FieldCopier::ListSize{n});
    for (std::size_t i = 0; i < n; ++i) list.Element(i, *this);
  }
  void Struct(std::string_view, StructAccess& s) override { s.Describe(*this); }

 private:
  FieldCopier& c_;
};

// Walks the destination's fields in the same order, taking each value off
// the tape.
class FieldPlayer final : public FieldVisitor {
 public:
  FieldPlayer(const FieldCopier& c, const HandleRemap& remap) : c_(c), remap_(remap) {}
  void Bool(std::string_view, bool& v) override { v = Next<bool>(); }
  void Int(std::string_view, int& v) override { v = Next<int>(); }
  void Float(std::string_view, float& v) override { v = Next<float>(); }
  void String(std::string_view, std::string& v) override { v = c_.strings_[Next<FieldCopier::StringAt>().i]; }
  void Vector2(std::string_view, Vec2& v) override { v = Next<Vec2>(); }
  void Vector3(std::string_view, Vec3& v) override { v = Next<Vec3>(); }
  void Rotation(std::string_view, Quat& v) override { v = Next<Quat>(); }
  void Colour(std::string_view, Color& v) override { v = Next<Color>(); }
  void Enum(std::string_view, int& v, const EnumInfo&) override { v = Next<int>(); }
  void Object(std::string_view, ObjRef& v) override { v.handle = remap_.Object(Next<FieldCopier::ObjectHandle>().h); }
  void ComponentRef(std::string_view, AnyRef& v, const ComponentTypeInfo&) override {
    v.handle = remap_.Component(Next<FieldCopier::ComponentHandle>().h);
  }
  void List(std::string_view, ListAccess& list) override {
    const std::size_t n = Next<FieldCopier::ListSize>().n;
    // The elements must exist before Element can visit them. A list of 4 and 7 sits on the tape as
    // ListSize 2, then 4, then 7.
    list.Resize(n);
    for (std::size_t i = 0; i < n; ++i) list.Element(i, *this);
  }
  void Struct(std::string_view, StructAccess& s) override { s.Describe(*this); }

 private:
  template <class T>
  const T& Next() {
    // Null both past the end of the tape and at a value of another type. The copy then stops with
    // an exception, and fields already played stay written.
    const T* v = at_ < c_.tape_.size() ? std::get_if<T>(&c_.tape_[at_]) : nullptr;
    if (!v) throw std::logic_error("a component type described different fields for two of its objects");
    ++at_;
    return *v;
  }

  const FieldCopier& c_;
  const HandleRemap& remap_;
  std::size_t at_ = 0;
};

void FieldCopier::Copy(Component& from, Component& to, const HandleRemap& remap) {
  // Clearing keeps the tape's capacity; strings_ keeps its entries and is just counted from 0
  // again.
  tape_.clear();
  stringCount_ = 0;
  FieldRecorder recorder(*this);
  from.Describe(recorder);
  FieldPlayer player(*this, remap);
  to.Describe(player);
}

}  // namespace bistro
