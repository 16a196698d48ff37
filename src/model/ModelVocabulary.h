#pragma once
// The stored vocabularies of the object model (lifetimes, client access modes,
// binding kinds) and their one- or two-letter codes in the object model text.
// All comparisons are exact and case-sensitive.
#include <string_view>

namespace vx {

namespace lifetime {
inline constexpr std::u16string_view kPage = u"page";
inline constexpr std::u16string_view kSession = u"session";
}  // namespace lifetime

namespace access {
inline constexpr std::u16string_view kNone = u"NONE";
inline constexpr std::u16string_view kReadOnly = u"Read Only";
inline constexpr std::u16string_view kReadWrite = u"Read/ Write";  // with the blank after the slash
}  // namespace access

namespace binding {
inline constexpr std::u16string_view kConstant = u"Constant";
inline constexpr std::u16string_view kPageParameter = u"Page Parameter";
inline constexpr std::u16string_view kVariable = u"Variable";
inline constexpr std::u16string_view kPageVariable = u"Page Variable";
inline constexpr std::u16string_view kSessionVariable = u"Session Variable";
inline constexpr std::u16string_view kExpression = u"Expression";
inline constexpr std::u16string_view kControl = u"Control";
inline constexpr std::u16string_view kComponentProperty = u"Component Property";
inline constexpr std::u16string_view kNone = u"NONE";
}  // namespace binding

// The written code of a stored value, apostrophes included ('P', 'RW', ...).
// Unknown values take the first row's code.
std::u16string_view lifetimeCodeFor(std::u16string_view stored) noexcept;
std::u16string_view accessCodeFor(std::u16string_view stored) noexcept;
std::u16string_view bindingCodeFor(std::u16string_view stored) noexcept;

// The stored value a read code stands for; unknown codes give the default
// ("page", "NONE", "Constant").
std::u16string_view lifetimeFromCode(std::u16string_view code) noexcept;
std::u16string_view accessFromCode(std::u16string_view code) noexcept;
std::u16string_view bindingFromCode(std::u16string_view code) noexcept;

}  // namespace vx
