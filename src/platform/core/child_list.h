#pragma once
// An object's children (or a scene's roots) in sibling order, linked through
// the objects themselves. Taking an object out of its parent and putting it
// at the end of another is constant time however many siblings it has: the
// pool moves objects in and out of sub-pools of thousands all frame long.
//
// Indexed access walks from the nearer end, or from the last index asked
// for, so the usual patterns (the first or last child, every child in turn)
// are constant time per step too.
#include <cstddef>
#include <iterator>

namespace bistro {

template <class T>
struct SiblingLinks {
  T* prev = nullptr;
  T* next = nullptr;
};

// T keeps a `SiblingLinks<T> siblings_` member that this list may reach.
template <class T>
class ChildList {
 public:
  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T*;
    using difference_type = std::ptrdiff_t;
    using pointer = T* const*;
    using reference = T* const&;

    iterator() = default;
    explicit iterator(T* at) : at_(at) {}
    T* const& operator*() const { return at_; }
    iterator& operator++() {
      at_ = at_->siblings_.next;
      return *this;
    }
    iterator operator++(int) {
      iterator was = *this;
      ++*this;
      return was;
    }
    friend bool operator==(const iterator&, const iterator&) = default;

   private:
    T* at_ = nullptr;
  };

  ChildList() = default;
  ChildList(const ChildList&) = delete;
  ChildList& operator=(const ChildList&) = delete;

  iterator begin() const { return iterator(head_); }
  iterator end() const { return iterator(); }
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  T* front() const { return head_; }
  T* back() const { return tail_; }

  T* at(std::size_t i) const {
    if (i == 0) return head_;
    if (i + 1 == count_) return tail_;
    // Start from whichever known place is nearest.
    std::size_t from = 0;
    T* node = head_;
    std::size_t best = i;
    if (count_ - 1 - i < best) {
      from = count_ - 1;
      node = tail_;
      best = count_ - 1 - i;
    }
    if (cursor_) {
      std::size_t d = cursorIndex_ > i ? cursorIndex_ - i : i - cursorIndex_;
      if (d < best) {
        from = cursorIndex_;
        node = cursor_;
      }
    }
    for (; from < i; ++from) node = node->siblings_.next;
    for (; from > i; --from) node = node->siblings_.prev;
    cursor_ = node;
    cursorIndex_ = i;
    return node;
  }

  T* operator[](std::size_t i) const { return at(i); }

  // Position of `node`, which must be in this list.
  std::size_t indexOf(const T* node) const {
    std::size_t i = 0;
    for (const T* n = head_; n && n != node; n = n->siblings_.next) ++i;
    return i;
  }

  void push_back(T* node) {
    node->siblings_.prev = tail_;
    node->siblings_.next = nullptr;
    if (tail_) tail_->siblings_.next = node;
    else head_ = node;
    tail_ = node;
    ++count_;
  }

  // Puts `node` at position `i` (clamped to the end).
  void insert(std::size_t i, T* node) {
    if (i >= count_) {
      push_back(node);
      return;
    }
    T* before = at(i);
    node->siblings_.next = before;
    node->siblings_.prev = before->siblings_.prev;
    if (before->siblings_.prev) before->siblings_.prev->siblings_.next = node;
    else head_ = node;
    before->siblings_.prev = node;
    ++count_;
    cursor_ = nullptr;
  }

  // `node` must be in this list.
  void erase(T* node) {
    SiblingLinks<T>& l = node->siblings_;
    if (l.prev) l.prev->siblings_.next = l.next;
    else head_ = l.next;
    if (l.next) l.next->siblings_.prev = l.prev;
    else tail_ = l.prev;
    l = {};
    --count_;
    cursor_ = nullptr;
  }

  // Forgets every node without touching them.
  void reset() {
    head_ = tail_ = nullptr;
    count_ = 0;
    cursor_ = nullptr;
  }

 private:
  T* head_ = nullptr;
  T* tail_ = nullptr;
  std::size_t count_ = 0;
  mutable T* cursor_ = nullptr;  // the node at cursorIndex_, when set
  mutable std::size_t cursorIndex_ = 0;
};

}  // namespace bistro
