#pragma once
// "Did you mean": the known name nearest to a misspelt one, for messages that
// name something that does not exist (a binding target, a subcommand).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx::check {

// The edit distance between two texts (insertions, deletions, substitutions
// and swaps of two neighbours each count one), ASCII letters compared without
// regard to case.
std::size_t editDistance(std::u16string_view a, std::u16string_view b);
std::size_t editDistance(std::string_view a, std::string_view b);

// The candidate nearest to `name` when it is near enough to be a slip: at
// most a third of the name's length away (at least one edit). A candidate
// equal to `name` is no suggestion; of two as near, the first is taken.
std::optional<std::u16string> nearestName(std::u16string_view name, const std::vector<std::u16string>& candidates);
std::optional<std::string> nearestName(std::string_view name, const std::vector<std::string>& candidates);

}  // namespace vx::check
