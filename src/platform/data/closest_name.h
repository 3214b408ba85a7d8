#pragma once
// "Did you mean" hints: the known name a mistyped word most likely meant.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace bistro {

// Edits between two words: letters added, dropped or changed (Levenshtein),
// with two neighbouring letters swapped counting as one edit, the commonest
// slip of typing. Case counts.
std::size_t EditDistance(std::string_view a, std::string_view b);

// The one of `names` closest to `word` by edit distance, ignoring case, or
// empty when even that one is too far to be a slip: about one edit in three
// letters, and none for words of one or two letters, where any guess would
// be another word. On a tie the name listed first wins.
std::string ClosestName(std::string_view word, const std::vector<std::string>& names);

// " (did you mean 'NAME'?)" for the closest name, or empty.
std::string DidYouMean(std::string_view word, const std::vector<std::string>& names);

}  // namespace bistro
