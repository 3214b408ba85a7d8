/*
 * Stores a callable inside the object and reaches it through a table of three functions, made for
 * its type when it is constructed. The type itself is then forgotten: ops_ is the only record of
 * what storage_ holds, and null means empty. Moving hands over both the callable and the table,
 * leaving the source empty.
 */
#pragma once
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace bistro {

// A move-only callable stored inline, so scheduled calls and tween callbacks
// never touch the heap. A capture that does not fit is a compile error.
template <class Sig, std::size_t Capacity = 48>
class InplaceFunction;

template <class R, class... Args, std::size_t Capacity>
class InplaceFunction<R(Args...), Capacity> {
 public:
  InplaceFunction() = default;
  InplaceFunction(std::nullptr_t) {}

  // The condition keeps this template from taking an InplaceFunction as a callable to wrap, which
  // would otherwise compete with the move constructor.
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, InplaceFunction>>>
  InplaceFunction(F&& f) {  // NOLINT: implicit like std::function
    using Fn = std::decay_t<F>;
    static_assert(sizeof(Fn) <= Capacity, "capture too large for InplaceFunction");
    static_assert(alignof(Fn) <= alignof(std::max_align_t));
    new (storage_) Fn(std::forward<F>(f));
    ops_ = &OpsFor<Fn>::ops;
  }

  InplaceFunction(InplaceFunction&& o) noexcept { MoveFrom(o); }
  InplaceFunction& operator=(InplaceFunction&& o) noexcept {
    // Without this check, a self-move would destroy the callable before moving it.
    if (this != &o) {
      Reset();
      MoveFrom(o);
    }
    return *this;
  }
  InplaceFunction(const InplaceFunction&) = delete;
  InplaceFunction& operator=(const InplaceFunction&) = delete;
  ~InplaceFunction() { Reset(); }

  explicit operator bool() const { return ops_ != nullptr; }
  // Must not be called while empty, as ops_ is null then; test with operator bool first.
  R operator()(Args... args) const { return ops_->call(storage_, std::forward<Args>(args)...); }

  void Reset() {
    if (ops_) ops_->destroy(storage_);
    ops_ = nullptr;
  }

 private:
  struct Ops {
    R (*call)(const void*, Args&&...);
    void (*move)(void*, void*);
    void (*destroy)(void*);
  };
  template <class Fn>
  struct OpsFor {
    static R Call(const void* s, Args&&... a) {
      // The cast, with storage_ being mutable, lets a const InplaceFunction call a lambda that
      // changes its captures.
      return (*const_cast<Fn*>(static_cast<const Fn*>(s)))(std::forward<Args>(a)...);
    }
    static void Move(void* dst, void* src) {
      new (dst) Fn(std::move(*static_cast<Fn*>(src)));
      // The source is destroyed here, so MoveFrom clears its ops_ to keep Reset from destroying it
      // twice.
      static_cast<Fn*>(src)->~Fn();
    }
    static void Destroy(void* s) { static_cast<Fn*>(s)->~Fn(); }
    static constexpr Ops ops{&Call, &Move, &Destroy};
  };

  // Expects this object to be empty: a callable still held would be overwritten without its
  // destructor running.
  void MoveFrom(InplaceFunction& o) {
    if (o.ops_) {
      o.ops_->move(storage_, o.storage_);
      ops_ = o.ops_;
      o.ops_ = nullptr;
    }
  }

  alignas(std::max_align_t) mutable unsigned char storage_[Capacity];
  const Ops* ops_ = nullptr;
};

}  // namespace bistro
