#pragma once
// The page-wide set of object names in use. Names compare exactly
// (case-sensitive). Owned by the server page control; the collections reach it
// through their owner.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace vx {

class NameRegistry {
 public:
  bool isFree(std::u16string_view name) const;
  // Enters the name when it is free and answers whether it did.
  bool enter(std::u16string_view name);
  // Removes the name if it is there.
  void takeOut(std::u16string_view name);
  // The first of prefix_0, prefix_1, ... that is free. Not entered.
  std::u16string numberedName(std::u16string_view prefix);
  void clear();
  std::size_t size() const noexcept { return names_.size(); }

 private:
  // Hashes texts and views alike, so that lookups and removal need no copy of
  // the name (removal must not fail: it runs while objects are destroyed).
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::u16string_view name) const noexcept {
      return std::hash<std::u16string_view>{}(name);
    }
  };
  std::unordered_set<std::u16string, NameHash, std::equal_to<>> names_;
  // For each prefix asked for, a number below which every numbered name is
  // known to be in use, so that adding many unnamed objects stays linear.
  // Taking out a numbered name lowers its prefix's mark again.
  std::unordered_map<std::u16string, unsigned long long, NameHash, std::equal_to<>> firstMaybeFree_;
};

}  // namespace vx
