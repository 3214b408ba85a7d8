/*
 * Finds candidate pairs by ordering boxes by their lower edge on one axis and testing only those
 * whose spans meet there. Find picks the axis, brings order_ up to date, packs the boxes into
 * entries_ in that order and then sweeps them. The order and axis carry over between calls;
 * keeping each body at the same index makes the next sort cheap, but the result does not depend on
 * it.
 */
#include "platform/physics/broadphase.h"

#include <algorithm>

namespace bistro {

namespace {

float At(Vec3 v, int k) { return k == 0 ? v.x : (k == 1 ? v.y : v.z); }

}  // namespace

void SweepAndPrune::Reset() {
  order_.clear();
  resort_ = true;
}

bool SweepAndPrune::Before(std::span<const Bounds> boxes, uint32_t i, uint32_t j) const {
  float a = At(boxes[i].min, axis_), b = At(boxes[j].min, axis_);
  // The index breaks ties, so equal edges still have one definite order and both sorts below agree
  // on it.
  return a < b || (a == b && i < j);
}

void SweepAndPrune::ChooseAxis(std::span<const Bounds> boxes) {
  double sum[3] = {0, 0, 0}, sumSq[3] = {0, 0, 0};
  for (const Bounds& b : boxes) {
    Vec3 c = b.center();
    for (int k = 0; k < 3; ++k) {
      double v = At(c, k);
      sum[k] += v;
      sumSq[k] += v * v;
    }
  }
  double n = static_cast<double>(boxes.size());
  double var[3];
  // Variance as the mean of the squares less the square of the mean: centres at 0 and 10 give 50 -
  // 25 = 25. Find returns early below two boxes, so n is not zero here.
  for (int k = 0; k < 3; ++k) var[k] = sumSq[k] / n - (sum[k] / n) * (sum[k] / n);
  int best = axis_;
  for (int k = 0; k < 3; ++k)
    if (var[k] > var[best]) best = k;
  // Switch only for a clear gain: flipping re-sorts everything.
  if (best != axis_ && var[best] > 1.25 * var[axis_] + 1e-9) {
    axis_ = best;
    resort_ = true;
  }
}

void SweepAndPrune::Find(std::span<const Bounds> boxes, std::span<const uint8_t> flagged,
                         std::vector<IndexPair>& pairs) {
  pairs.clear();
  const std::size_t n = boxes.size();
  if (n < 2) {
    order_.clear();
    resort_ = true;
    return;
  }
  ChooseAxis(boxes);
  // While the count is unchanged, order_ still holds each index once and can be reused; otherwise
  // it could miss boxes or point past the end.
  if (order_.size() != n) {
    order_.resize(n);
    for (std::size_t i = 0; i < n; ++i) order_[i] = static_cast<uint32_t>(i);
    resort_ = true;
  }
  if (resort_) {
    std::sort(order_.begin(), order_.end(), [&](uint32_t i, uint32_t j) { return Before(boxes, i, j); });
    resort_ = false;
  } else {
    // Nearly sorted since the last step.
    for (std::size_t i = 1; i < n; ++i) {
      uint32_t v = order_[i];
      std::size_t j = i;
      while (j > 0 && Before(boxes, v, order_[j - 1])) {
        order_[j] = order_[j - 1];
        --j;
      }
      order_[j] = v;
    }
  }

  const int k1 = (axis_ + 1) % 3, k2 = (axis_ + 2) % 3;
  entries_.resize(n);
  flaggedAt_.clear();
  for (std::size_t k = 0; k < n; ++k) {
    const uint32_t i = order_[k];
    const Bounds& b = boxes[i];
    entries_[k] = {At(b.min, axis_), At(b.max, axis_), At(b.min, k1), At(b.max, k1),
                   At(b.min, k2),   At(b.max, k2),    i};
    // Positions are added in rising order, so flaggedAt_ is also sorted by lower edge, which the
    // early break in the sweep relies on.
    if (flagged[i]) flaggedAt_.push_back(static_cast<uint32_t>(k));
  }
  auto meet = [&](const Entry& a, const Entry& b) {
    // Strict comparisons let boxes that merely touch count as meeting. The sweep axis is left to
    // the callers.
    if (a.min1 > b.max1 || b.min1 > a.max1 || a.min2 > b.max2 || b.min2 > a.max2) return;
    pairs.push_back(a.index < b.index ? IndexPair{a.index, b.index} : IndexPair{b.index, a.index});
  };

  // Each pair is met from whichever of its two boxes comes first in sweep
  // order: a flagged box looks at everything starting within its span, an
  // unflagged one only at the flagged boxes starting within it.
  std::size_t nextFlagged = 0;  // first entry of flaggedAt_ after position k
  for (std::size_t k = 0; k < n; ++k) {
    const Entry& a = entries_[k];
    if (flagged[a.index]) {
      // Steps past this box itself. With flagged boxes at positions 1 and 4, an unflagged one at 2
      // starts its search at 4; its pair with 1 was already met from there.
      ++nextFlagged;
      for (std::size_t b = k + 1; b < n && entries_[b].min <= a.max; ++b) meet(a, entries_[b]);
    } else {
      for (std::size_t m = nextFlagged; m < flaggedAt_.size(); ++m) {
        const Entry& b = entries_[flaggedAt_[m]];
        if (b.min > a.max) break;
        meet(a, b);
      }
    }
  }
  // Pairs come out in sweep order, which changes with the axis and with movement; sorting by index
  // removes that dependence.
  std::sort(pairs.begin(), pairs.end(), [](IndexPair x, IndexPair y) {
    return x.first != y.first ? x.first < y.first : x.second < y.second;
  });
}

}  // namespace bistro
