#pragma once
// What the page check's parts share: the codes of the findings, how a finding
// is added, and the test for text that breaks out of a string literal.
#include <string>
#include <string_view>
#include <vector>

#include "check/PageCheck.h"
#include "model/ScriptTarget.h"

namespace vx::check {

// The codes, one place each; findingCodes() lists them with their severity.
inline constexpr std::u16string_view kPageWithoutBody = u"page-without-body";
inline constexpr std::u16string_view kModelUnreadable = u"model-unreadable";
inline constexpr std::u16string_view kModelCodeDefaulted = u"model-code-defaulted";
inline constexpr std::u16string_view kInvalidIdentifier = u"invalid-identifier";
inline constexpr std::u16string_view kDuplicateModelName = u"duplicate-model-name";
inline constexpr std::u16string_view kUnsafeStringLiteral = u"unsafe-string-literal";
inline constexpr std::u16string_view kControlWithoutName = u"control-without-name";
inline constexpr std::u16string_view kDuplicateControlName = u"duplicate-control-name";
inline constexpr std::u16string_view kControlNameClash = u"control-name-clashes-with-model";
inline constexpr std::u16string_view kBindingToMissingComponent = u"binding-to-missing-component";
inline constexpr std::u16string_view kBindingToMissingMember = u"binding-to-missing-page-member";
inline constexpr std::u16string_view kUnknownBindingDataType = u"unknown-binding-data-type";
inline constexpr std::u16string_view kLinkArgsUnreadable = u"link-arguments-unreadable";
inline constexpr std::u16string_view kLinkArgumentUnknownName = u"link-argument-names-nothing";
inline constexpr std::u16string_view kLinkArgumentKindNotHandled = u"link-argument-kind-not-handled";
inline constexpr std::u16string_view kUnsupportedEvent = u"unsupported-event";
inline constexpr std::u16string_view kTabulaWithoutCreate = u"tabula-without-create";
inline constexpr std::u16string_view kNamesDifferOnlyByQuotes = u"model-names-differ-only-by-double-quotes";
inline constexpr std::u16string_view kVariableWithoutType = u"variable-without-type";
inline constexpr std::u16string_view kServerActionNeverRuns = u"server-action-never-runs";

// The targets a check runs for, as a list.
std::vector<ScriptTarget> targetsOf(const CheckTargets& targets);
std::u16string_view targetName(ScriptTarget target) noexcept;    // "JSP", "server JavaScript"
std::u16string_view languageName(ScriptTarget target) noexcept;  // "Java", "JavaScript"

// What in `text` breaks out of, or changes the meaning of, a string literal
// it is placed in as it stands ("a backslash, which starts an escape sequence
// in"); empty when nothing does.
std::u16string_view literalHazard(std::u16string_view text) noexcept;

// Whether a click script returns before anything appended to it can run: a
// "return" stands as a statement of its own at its top level (not inside a
// block, a function or parentheses, and not governed by an if, else or loop
// header). Strings, template literals and comments are passed over.
bool scriptReturnsAtTopLevel(std::u16string_view script) noexcept;

// "'text'" for a message.
std::u16string quoted(std::u16string_view text);

class Findings {
 public:
  void add(std::u16string_view code, FindingPlace place, std::optional<std::size_t> offset, std::u16string message);
  // An unsafe-string-literal warning when `text` holds a hazard: "WHAT holds
  // HAZARD the string literal of the generated LANGUAGE code it is placed in
  // as it stands".
  void literal(FindingPlace place, std::optional<std::size_t> offset, std::u16string_view what,
               std::u16string_view text, std::u16string_view language);

  std::vector<Finding>& all() noexcept { return findings_; }

 private:
  std::vector<Finding> findings_;
};

// An invalid-identifier error for each target whose language cannot take
// `name` (one for both when the reason is the same): "WHAT cannot name a
// page object of TARGET: it REASON".
void checkIdentifier(const CheckTargets& targets, Findings& findings, FindingPlace place,
                     std::optional<std::size_t> offset, const std::u16string& what, std::u16string_view name);

}  // namespace vx::check
