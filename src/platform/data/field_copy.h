#pragma once
// Copying a component's authored fields onto another component of the same
// type, value for value. Template copies (the pool's pre-fill is most of the
// start-up) go through here rather than through JSON.
#include <cstddef>
#include <string>
#include <variant>
#include <vector>

#include "platform/data/fields.h"

namespace bistro {

// Where the handles of a copy point: into the copied hierarchy, or unchanged.
class HandleRemap {
 public:
  virtual Handle Object(Handle h) const = 0;
  virtual Handle Component(Handle h) const = 0;

 protected:
  ~HandleRemap() = default;
};

class FieldCopier {
 public:
  // `from` and `to` must be of the same type. `from` is only read; Describe
  // is not const, hence the signature.
  void Copy(Component& from, Component& to, const HandleRemap& remap);

 private:
  friend class FieldRecorder;
  friend class FieldPlayer;
  struct ObjectHandle {
    Handle h;
  };
  struct ComponentHandle {
    Handle h;
  };
  struct ListSize {
    std::size_t n;
  };
  struct StringAt {
    std::size_t i;
  };
  using Value = std::variant<bool, int, float, Vec2, Vec3, Quat, Color, ObjectHandle, ComponentHandle, ListSize,
                             StringAt>;

  // Both kept between copies, so that copying the same template again
  // reuses their storage.
  std::vector<Value> tape_;
  std::vector<std::string> strings_;
  std::size_t stringCount_ = 0;
};

}  // namespace bistro
