/*
 * Finds the candidate name closest to a given name by a case-insensitive edit distance, for "did
 * you mean" suggestions. UTF-16 and narrow variants share the same templates. distance computes
 * the optimal string alignment distance, and nearest keeps the closest candidate within a limit
 * set by the name's length.
 */
#include "check/NearestName.h"

#include <algorithm>
#include <numeric>

namespace vx::check {
namespace {

template <class Char>
Char folded(Char c) noexcept {
  // Folds only ASCII capitals, so distance ignores their case but not the case of other letters.
  return c >= Char('A') && c <= Char('Z') ? static_cast<Char>(c - Char('A') + Char('a')) : c;
}

// Optimal string alignment: Levenshtein with the swap of two neighbours, on
// three rows of the table.
template <class Char>
std::size_t distance(std::basic_string_view<Char> a, std::basic_string_view<Char> b) {
  std::vector<std::size_t> beforeLast(b.size() + 1);
  std::vector<std::size_t> last(b.size() + 1);
  std::vector<std::size_t> row(b.size() + 1);
  // last starts as the row for an empty prefix of a. If a is empty, the result is b.size().
  std::iota(last.begin(), last.end(), std::size_t{0});
  for (std::size_t i = 1; i <= a.size(); ++i) {
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const bool same = folded(a[i - 1]) == folded(b[j - 1]);
      row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + (same ? 0 : 1)});
      if (i > 1 && j > 1 && folded(a[i - 1]) == folded(b[j - 2]) && folded(a[i - 2]) == folded(b[j - 1])) {
        // A swap of two neighbours costs one edit: "Nmae" to "Name" is 1, not 2.
        row[j] = std::min(row[j], beforeLast[j - 2] + 1);
      }
    }
    std::swap(beforeLast, last);
    std::swap(last, row);
  }
  return last[b.size()];
}

template <class Char>
std::optional<std::basic_string<Char>> nearest(std::basic_string_view<Char> name,
                                               const std::vector<std::basic_string<Char>>& candidates) {
  // The limit is a third of the name's length, and at least 1. A six-character name accepts
  // candidates up to distance 2.
  const std::size_t limit = std::max<std::size_t>(1, name.size() / 3);
  std::optional<std::basic_string<Char>> best;
  std::size_t bestDistance = limit + 1;
  for (const std::basic_string<Char>& candidate : candidates) {
    // Only exact equals are skipped, so a candidate differing only in ASCII case has distance 0
    // and wins. The strict comparison below keeps the first of equally near candidates.
    if (candidate == name) continue;
    const std::size_t d = distance(name, std::basic_string_view<Char>(candidate));
    if (d < bestDistance) {
      bestDistance = d;
      best = candidate;
    }
  }
  return best;
}

}  // namespace

std::size_t editDistance(std::u16string_view a, std::u16string_view b) { return distance(a, b); }
std::size_t editDistance(std::string_view a, std::string_view b) { return distance(a, b); }

std::optional<std::u16string> nearestName(std::u16string_view name, const std::vector<std::u16string>& candidates) {
  return nearest(name, candidates);
}
std::optional<std::string> nearestName(std::string_view name, const std::vector<std::string>& candidates) {
  return nearest(name, candidates);
}

}  // namespace vx::check
