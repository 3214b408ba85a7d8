#pragma once
// How a lower layer reaches something that only a higher layer has. The lower
// layer declares an interface and asks Seam<Interface>::Find(); the higher
// layer, which implements it, says how to find its implementation with one
// Seam<Interface>::Provide in its own .cpp, set when the program starts. With
// nothing provided, Find() is none and the asker carries on without it.
namespace bistro {

template <class Interface>
class Seam {
 public:
  using Lookup = Interface* (*)();

  static Interface* Find() { return lookup_ ? lookup_() : nullptr; }

  struct Provide {
    explicit Provide(Lookup lookup) { lookup_ = lookup; }
  };

  // A test puts its own implementation in for as long as this lives.
  class Override {
   public:
    explicit Override(Lookup lookup) : saved_(lookup_) { lookup_ = lookup; }
    ~Override() { lookup_ = saved_; }
    Override(const Override&) = delete;
    Override& operator=(const Override&) = delete;

   private:
    Lookup saved_;
  };

 private:
  static inline Lookup lookup_ = nullptr;
};

}  // namespace bistro
