#include "model/NameRegistry.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <new>

namespace vx {
namespace {

std::u16string numbered(std::u16string_view prefix, unsigned long long n) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  std::u16string name(prefix);
  name.push_back(u'_');
  for (const char* p = digits; p != end; ++p) name.push_back(static_cast<char16_t>(*p));
  return name;
}

}  // namespace

std::uint32_t NameRegistry::hashOf(std::u16string_view name) noexcept {
  return static_cast<std::uint32_t>(std::hash<std::u16string_view>{}(name));
}

std::size_t NameRegistry::find(std::u16string_view name, std::uint32_t hash) const noexcept {
  if (slots_.empty()) return kNotFound;
  const std::size_t mask = slots_.size() - 1;
  // At most half the slots are in use or removed, so an empty one ends every probe.
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.offset == kEmpty) return kNotFound;
    if (slot.offset != kRemoved && slot.hash == hash && nameAt(slot.offset) == name) return i;
  }
}

bool NameRegistry::isFree(std::u16string_view name) const noexcept { return find(name, hashOf(name)) == kNotFound; }

bool NameRegistry::enter(std::u16string_view name) {
  const std::uint32_t hash = hashOf(name);
  if (find(name, hash) != kNotFound) {
    auto [extra, added] = extraBearers_.try_emplace(std::u16string(name), 0);
    ++extra->second;
    return false;
  }
  growForOneMore(kLengthChars + name.size());
  const std::size_t needed = chars_.size() + kLengthChars + name.size();
  // Room for the characters comes first (growing geometrically): if that
  // fails, nothing has changed, and the appends below cannot fail.
  if (needed > chars_.capacity()) chars_.reserve(std::max(needed, chars_.capacity() * 2));
  const auto offset = static_cast<std::uint32_t>(chars_.size());
  const char16_t length[kLengthChars] = {static_cast<char16_t>(name.size() & 0xFFFF),
                                         static_cast<char16_t>(name.size() >> 16)};
  chars_.append(length, kLengthChars).append(name);
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = hash & mask;
  while (slots_[i].offset != kEmpty && slots_[i].offset != kRemoved) i = (i + 1) & mask;
  if (slots_[i].offset == kRemoved) --removed_;
  slots_[i] = Slot{hash, offset};
  ++live_;
  return true;
}

void NameRegistry::growForOneMore(std::size_t extraChars) {
  // Positions in the character store are 32-bit, below the two slot marks.
  if (chars_.size() + extraChars >= kRemoved) {
    if (deadChars_ > 0) rebuild(slots_.size(), true);
    if (chars_.size() + extraChars >= kRemoved) throw std::bad_alloc();
  }
  if (!slots_.empty() && (live_ + removed_ + 1) * 2 <= slots_.size()) return;
  // Sweeping out removed marks at the same size costs the whole table, so it
  // is done only when they fill an eighth of it; otherwise the table doubles.
  // (Sweeping for a handful would rebuild the table on nearly every add when a
  // page hovers at the limit, adding and removing names.)
  std::size_t slotCount = std::max<std::size_t>(16, std::bit_ceil((live_ + 1) * 2));
  if (slotCount <= slots_.size()) slotCount = removed_ >= slots_.size() / 8 ? slots_.size() : slots_.size() * 2;
  rebuild(slotCount, deadChars_ > chars_.size() / 2);
}

void NameRegistry::rebuild(std::size_t slotCount, bool compact) {
  // Everything is built aside and swapped in at the end, so a failed
  // allocation leaves the registry as it was.
  std::vector<Slot> fresh(slotCount, Slot{0, kEmpty});
  std::u16string packed;
  if (compact) packed.reserve(chars_.size() - deadChars_);
  const std::size_t mask = slotCount - 1;
  for (const Slot& slot : slots_) {
    if (slot.offset == kEmpty || slot.offset == kRemoved) continue;
    Slot moved = slot;
    if (compact) {
      moved.offset = static_cast<std::uint32_t>(packed.size());
      packed.append(chars_, slot.offset, kLengthChars + lengthAt(slot.offset));
    }
    std::size_t i = slot.hash & mask;
    while (fresh[i].offset != kEmpty) i = (i + 1) & mask;
    fresh[i] = moved;
  }
  slots_.swap(fresh);
  removed_ = 0;
  if (compact) {
    chars_.swap(packed);
    deadChars_ = 0;
  }
}

void NameRegistry::resetStorage() noexcept {
  std::fill(slots_.begin(), slots_.end(), Slot{0, kEmpty});
  chars_.clear();
  live_ = 0;
  removed_ = 0;
  deadChars_ = 0;
}

void NameRegistry::prefetch(std::u16string_view name) const noexcept {
  if (!slots_.empty()) __builtin_prefetch(&slots_[hashOf(name) & (slots_.size() - 1)]);
}

void NameRegistry::takeOut(std::u16string_view name) noexcept {
  if (live_ == 0) return;  // e.g. a model cleared at once, whose objects are now let go
  const std::size_t found = find(name, hashOf(name));
  if (found == kNotFound) return;
  if (!extraBearers_.empty()) {
    const auto extra = extraBearers_.find(name);  // no allocation: removal cannot fail
    if (extra != extraBearers_.end()) {
      if (--extra->second == 0) extraBearers_.erase(extra);
      return;
    }
  }
  Slot& slot = slots_[found];
  deadChars_ += kLengthChars + lengthAt(slot.offset);
  slot.offset = kRemoved;
  --live_;
  ++removed_;
  // When the last name goes, start again from clean slots; only when enough
  // were removed to pay for the sweep.
  if (live_ == 0 && removed_ * 8 >= slots_.size()) resetStorage();

  if (firstMaybeFree_.empty()) return;
  // A name of the form prefix_N, N written as numberedName writes it, frees number N of prefix.
  const auto underscore = name.rfind(u'_');
  if (underscore == std::u16string_view::npos) return;
  const std::u16string_view digits = name.substr(underscore + 1);
  if (digits.empty() || digits.size() > 19 || (digits.size() > 1 && digits[0] == u'0')) return;
  unsigned long long n = 0;
  for (char16_t c : digits) {
    if (c < u'0' || c > u'9') return;
    n = n * 10 + static_cast<unsigned long long>(c - u'0');
  }
  const auto mark = firstMaybeFree_.find(name.substr(0, underscore));  // no allocation: removal cannot fail
  if (mark != firstMaybeFree_.end() && n < mark->second) mark->second = n;
}

std::u16string NameRegistry::numberedName(std::u16string_view prefix) {
  auto mark = firstMaybeFree_.find(prefix);
  if (mark == firstMaybeFree_.end()) mark = firstMaybeFree_.emplace(std::u16string(prefix), 0).first;
  unsigned long long& n = mark->second;
  for (;; ++n) {
    std::u16string candidate = numbered(prefix, n);
    if (isFree(candidate)) {
      // Unnamed objects tend to come in runs (a script adding many): the next
      // one will ask for the following number, so start fetching its place.
      prefetch(numbered(prefix, n + 1));
      return candidate;
    }
  }
}

void NameRegistry::clear() noexcept {
  resetStorage();
  extraBearers_.clear();
  firstMaybeFree_.clear();
}

}  // namespace vx
