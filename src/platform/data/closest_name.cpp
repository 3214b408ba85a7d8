/*
 * Finds the known name nearest to a mistyped word and wraps it as a hint. DidYouMean asks
 * ClosestName, which lowers both sides and scores names of similar length with EditDistance.
 * Without a match, empty text comes back.
 */
#include "platform/data/closest_name.h"

#include <algorithm>
#include <cctype>

namespace bistro {

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::size_t EditDistance(std::string_view a, std::string_view b) {
  // Three rows of the usual table are enough: a swap looks two rows back.
  const std::size_t w = b.size() + 1;
  std::vector<std::size_t> before(w), above(w), row(w);
  for (std::size_t j = 0; j < w; ++j) above[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    row[0] = i;
    for (std::size_t j = 1; j < w; ++j) {
      std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      std::size_t best = std::min({above[j] + 1, row[j - 1] + 1, above[j - 1] + cost});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) best = std::min(best, before[j - 2] + 1);
      row[j] = best;
    }
    // This row becomes above, the old above becomes before, and the oldest is overwritten next.
    // For "ab" against "ba", before[0] is 0 in the second pass, so the swap costs 1, not 2.
    std::swap(before, above);
    std::swap(above, row);
  }
  return above[b.size()];
}

std::string ClosestName(std::string_view word, const std::vector<std::string>& names) {
  const std::string w = Lower(word);
  // Five letters allow 1 edit and nine allow 3; with a limit of 0, a name differing only in case
  // still matches.
  const std::size_t limit = w.size() < 3 ? 0 : std::max<std::size_t>(1, w.size() / 3);
  std::string best;
  std::size_t bestDistance = limit + 1;
  for (const auto& n : names) {
    // A name longer or shorter by more than the limit cannot be within it.
    std::size_t gap = n.size() > w.size() ? n.size() - w.size() : w.size() - n.size();
    // Names that could at best tie are skipped too, as bestDistance shrinks.
    if (gap >= bestDistance) continue;
    std::size_t d = EditDistance(w, Lower(n));
    if (d < bestDistance) {
      bestDistance = d;
      best = n;
    }
  }
  return best;
}

std::string DidYouMean(std::string_view word, const std::vector<std::string>& names) {
  std::string close = ClosestName(word, names);
  return close.empty() ? std::string{} : " (did you mean '" + close + "'?)";
}

}  // namespace bistro
