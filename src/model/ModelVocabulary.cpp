/*
 * Maps each stored vocabulary value to the code written in the object model text, and a read code
 * back to a stored value, with one constant table per vocabulary. Writing looks up the stored
 * column and answers the written column. Reading strips the apostrophes from each written code and
 * answers the readBack column, so a value that shares its code with an earlier row reads back as
 * that row's value.
 */
#include "model/ModelVocabulary.h"

#include <array>
#include <utility>

namespace vx {
namespace {

// One row per stored value; readBack is what reading its code gives, and it differs from stored
// only where two values share a code.
struct CodeRow {
  std::u16string_view stored;
  std::u16string_view written;  // with its apostrophes
  std::u16string_view readBack;
};

constexpr std::array kLifetimes = {
    CodeRow{lifetime::kPage, u"'P'", lifetime::kPage},
    CodeRow{lifetime::kSession, u"'S'", lifetime::kSession},
};

constexpr std::array kAccessModes = {
    CodeRow{access::kNone, u"'N'", access::kNone},
    CodeRow{access::kReadOnly, u"'RO'", access::kReadOnly},
    CodeRow{access::kReadWrite, u"'RW'", access::kReadWrite},
};

// "Page Variable" shares the code of "Variable" and so reads back as "Variable".
constexpr std::array kBindings = {
    CodeRow{binding::kConstant, u"'C'", binding::kConstant},
    CodeRow{binding::kPageParameter, u"'P'", binding::kPageParameter},
    CodeRow{binding::kVariable, u"'V'", binding::kVariable},
    CodeRow{binding::kPageVariable, u"'V'", binding::kVariable},
    CodeRow{binding::kSessionVariable, u"'S'", binding::kSessionVariable},
    CodeRow{binding::kExpression, u"'E'", binding::kExpression},
    CodeRow{binding::kControl, u"'T'", binding::kControl},
    CodeRow{binding::kComponentProperty, u"'X'", binding::kComponentProperty},
    CodeRow{binding::kNone, u"'N'", binding::kNone},
};

template <std::size_t N>
std::u16string_view codeFor(const std::array<CodeRow, N>& rows, std::u16string_view stored) noexcept {
  // A linear, exact, case-sensitive search: bindingCodeFor(u"Page Variable") answers u"'V'", while
  // lifetimeCodeFor(u"Page") matches no row and falls to the first row's u"'P'".
  for (const CodeRow& row : rows) {
    if (row.stored == stored) return row.written;
  }
  return rows[0].written;
}

template <std::size_t N>
std::u16string_view fromCode(const std::array<CodeRow, N>& rows, std::u16string_view code) noexcept {
  // The first row whose code matches wins: bindingFromCode(u"V") stops at the "Variable" row
  // before reaching the "Page Variable" one.
  for (const CodeRow& row : rows) {
    // The written code without its apostrophes.
    if (row.written.substr(1, row.written.size() - 2) == code) return row.readBack;
  }
  return rows[0].readBack;
}

}  // namespace

std::u16string_view lifetimeCodeFor(std::u16string_view stored) noexcept { return codeFor(kLifetimes, stored); }
std::u16string_view accessCodeFor(std::u16string_view stored) noexcept { return codeFor(kAccessModes, stored); }
std::u16string_view bindingCodeFor(std::u16string_view stored) noexcept { return codeFor(kBindings, stored); }
std::u16string_view lifetimeFromCode(std::u16string_view code) noexcept { return fromCode(kLifetimes, code); }
std::u16string_view accessFromCode(std::u16string_view code) noexcept { return fromCode(kAccessModes, code); }
std::u16string_view bindingFromCode(std::u16string_view code) noexcept { return fromCode(kBindings, code); }

}  // namespace vx
