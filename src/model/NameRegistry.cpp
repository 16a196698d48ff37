#include "model/NameRegistry.h"

#include <charconv>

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

bool NameRegistry::isFree(std::u16string_view name) const { return !names_.contains(std::u16string(name)); }

bool NameRegistry::enter(std::u16string_view name) { return names_.emplace(name).second; }

void NameRegistry::takeOut(std::u16string_view name) {
  if (names_.erase(std::u16string(name)) == 0 || firstMaybeFree_.empty()) return;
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
  const auto mark = firstMaybeFree_.find(std::u16string(name.substr(0, underscore)));
  if (mark != firstMaybeFree_.end() && n < mark->second) mark->second = n;
}

std::u16string NameRegistry::numberedName(std::u16string_view prefix) {
  unsigned long long& n = firstMaybeFree_[std::u16string(prefix)];
  for (;; ++n) {
    std::u16string candidate = numbered(prefix, n);
    if (isFree(candidate)) return candidate;
  }
}

void NameRegistry::clear() {
  names_.clear();
  firstMaybeFree_.clear();
}

}  // namespace vx
