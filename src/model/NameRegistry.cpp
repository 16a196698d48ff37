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

bool NameRegistry::isFree(std::u16string_view name) const { return !names_.contains(name); }

bool NameRegistry::enter(std::u16string_view name) { return names_.emplace(name).second; }

void NameRegistry::takeOut(std::u16string_view name) {
  const auto found = names_.find(name);
  if (found == names_.end()) return;
  names_.erase(found);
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
    if (isFree(candidate)) return candidate;
  }
}

void NameRegistry::clear() {
  names_.clear();
  firstMaybeFree_.clear();
}

}  // namespace vx
