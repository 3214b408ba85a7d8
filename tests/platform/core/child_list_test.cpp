/*
 * Checks an intrusive list, whose links sit inside its nodes, against a plain vector of pointers
 * that gets the same edits. The first test drives both with a fixed pseudo-random sequence and
 * compares them after each step, mixing edits with indexed reads so that a position cached by one
 * read meets the next edit. The second moves an erased node into another list, which works only if
 * erasing releases its links.
 */
#include "platform/core/child_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace bistro {
namespace {

struct Node {
  int id = 0;
  SiblingLinks<Node> siblings_;
};

std::vector<int> Ids(const ChildList<Node>& list) {
  std::vector<int> out;
  for (Node* n : list) out.push_back(n->id);
  return out;
}

// Random pushes, inserts and erases anywhere, checked after every one
// against a plain vector: order, size, both ends, indexed access in every
// pattern the cursor has to survive (forwards, backwards, jumps).
TEST(ChildListTest, KeepsTheOrderOfAPlainVectorThroughAnyEdits) {
  std::vector<Node> nodes(64);
  for (int i = 0; i < 64; ++i) nodes[static_cast<std::size_t>(i)].id = i;
  ChildList<Node> list;
  std::vector<Node*> model;
  uint32_t seed = 7;
  // Unsigned wraparound makes this a generator modulo 2^32, and the fixed seed makes a failure
  // repeat exactly. The shift drops the low bits, which have short periods in such a generator.
  auto rnd = [&seed](uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  for (int step = 0; step < 4000; ++step) {
    Node* n = &nodes[rnd(64)];
    auto in = std::find(model.begin(), model.end(), n);
    // A node has a single set of links, so one already in the list is erased here and never linked
    // twice.
    if (in != model.end()) {
      list.erase(n);
      model.erase(in);
    } else if (rnd(2) == 0) {
      list.push_back(n);
      model.push_back(n);
    } else {
      // With three nodes this draws 0 to 4, so both 3 and 4 append; the vector needs the clamp
      // because an iterator beyond its end is undefined.
      std::size_t at = rnd(static_cast<uint32_t>(model.size() + 2));  // past the end appends
      list.insert(at, n);
      model.insert(model.begin() + static_cast<std::ptrdiff_t>(std::min(at, model.size())), n);
    }
    ASSERT_EQ(list.size(), model.size());
    ASSERT_EQ(list.front(), model.empty() ? nullptr : model.front());
    ASSERT_EQ(list.back(), model.empty() ? nullptr : model.back());
    if (model.empty()) continue;
    for (std::size_t i = 0; i < model.size(); ++i) ASSERT_EQ(list.at(i), model[i]) << "forwards at " << i;
    for (std::size_t i = model.size(); i-- > 0;) ASSERT_EQ(list.at(i), model[i]) << "backwards at " << i;
    for (int k = 0; k < 8; ++k) {
      std::size_t i = rnd(static_cast<uint32_t>(model.size()));
      ASSERT_EQ(list.at(i), model[i]) << "jump to " << i;
      ASSERT_EQ(list.indexOf(model[i]), i);
    }
  }
}

TEST(ChildListTest, AnErasedNodeCanJoinAnotherList) {
  Node a, b, c;
  a.id = 1;
  b.id = 2;
  c.id = 3;
  ChildList<Node> one, two;
  one.push_back(&a);
  one.push_back(&b);
  one.push_back(&c);
  EXPECT_EQ(one.at(1), &b);  // leaves the cursor on b
  one.erase(&b);
  two.push_back(&b);
  EXPECT_EQ(Ids(one), (std::vector<int>{1, 3}));
  EXPECT_EQ(Ids(two), (std::vector<int>{2}));
  EXPECT_EQ(one.at(1), &c) << "the cursor does not point at a node that left";
}

}  // namespace
}  // namespace bistro
