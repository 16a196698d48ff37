#pragma once
// The page-wide set of object names in use. Names compare exactly
// (case-sensitive). Owned by the server page control; the collections reach it
// through their owner. A read model may hold two objects of one name (and
// writing it may make two names one, by removing double quotes): the registry
// counts the objects that bear a name, and the name stays in use until the
// last of them lets it go.
//
// A page may hold a hundred thousand objects, and every add, read and removal
// asks the registry, so it is laid out for that: the names sit back to back in
// one character store (each behind its length), and an open-addressing table
// of 8-byte slots (32 bits of hash, position in the store) finds them. A
// lookup touches one or two slots and, only when the hash bits match, the
// name itself; nothing is allocated per name, and the objects'
// own memory stays free of registry nodes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vx {

class NameRegistry {
 public:
  bool isFree(std::u16string_view name) const noexcept;
  // Counts one more object bearing the name; answers whether the name was free.
  bool enter(std::u16string_view name);
  // Counts one object fewer bearing the name (if any does); the name is free
  // again when none is left. Never allocates, so it cannot fail: it runs while
  // objects are destroyed.
  void takeOut(std::u16string_view name) noexcept;
  // The first of prefix_0, prefix_1, ... that is free. Not entered.
  std::u16string numberedName(std::u16string_view prefix);
  void clear() noexcept;
  // Starts loading the memory that entering or looking up this name will
  // touch, so that work done in between hides the wait. Changes nothing.
  void prefetch(std::u16string_view name) const noexcept;
  // The names in use (a name borne by several objects counts once).
  std::size_t size() const noexcept { return live_; }

 private:
  struct Slot {
    std::uint32_t hash;    // 32 bits of the name's hash; its low bits pick the slot
    std::uint32_t offset;  // of the name's length in chars_, or one of the two marks below
  };
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;
  static constexpr std::uint32_t kRemoved = 0xFFFFFFFEu;  // a removed name: probing goes on past it
  static constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);

  static std::uint32_t hashOf(std::u16string_view name) noexcept;
  // A stored name is its length in two characters (low half first), then its characters.
  static constexpr std::size_t kLengthChars = 2;
  std::size_t lengthAt(std::uint32_t offset) const noexcept {
    return static_cast<std::size_t>(chars_[offset]) | (static_cast<std::size_t>(chars_[offset + 1]) << 16);
  }
  std::u16string_view nameAt(std::uint32_t offset) const noexcept {
    return std::u16string_view(chars_).substr(offset + kLengthChars, lengthAt(offset));
  }

  // The slot holding the name, or kNotFound.
  std::size_t find(std::u16string_view name, std::uint32_t hash) const noexcept;
  // Makes room for one more name: a larger table (or the same size without
  // the removed marks) and, when most of it is dead, a compacted character store.
  void growForOneMore(std::size_t extraChars);
  void rebuild(std::size_t slotCount, bool compact);
  void resetStorage() noexcept;

  std::vector<Slot> slots_;  // a power of two in size, or empty
  std::u16string chars_;     // every entered name, back to back; removed ones stay until compaction
  std::size_t live_ = 0;
  std::size_t removed_ = 0;    // slots marked kRemoved
  std::size_t deadChars_ = 0;  // characters (lengths included) of removed names still in chars_

  // Hashes texts and views alike, so that names and prefixes are found without a copy.
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::u16string_view name) const noexcept { return std::hash<std::u16string_view>{}(name); }
  };
  // Names borne by more than one object: how many bear it beyond the first.
  // Rare, so kept aside from the table.
  std::unordered_map<std::u16string, std::size_t, TextHash, std::equal_to<>> extraBearers_;
  // For each prefix asked for, a number below which every numbered name is
  // known to be in use, so that adding many unnamed objects stays linear.
  // Taking out a numbered name lowers its prefix's mark again.
  std::unordered_map<std::u16string, unsigned long long, TextHash, std::equal_to<>> firstMaybeFree_;
};

}  // namespace vx
