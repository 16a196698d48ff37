#include "check/CheckSupport.h"

#include <algorithm>
#include <utility>

#include "check/Identifiers.h"

namespace vx::check {
namespace {

constexpr FindingCode kCodes[] = {
    {kPageWithoutBody, Severity::Error},
    {kModelUnreadable, Severity::Error},
    {kModelCodeDefaulted, Severity::Warning},
    {kInvalidIdentifier, Severity::Error},
    {kDuplicateModelName, Severity::Error},
    {kUnsafeStringLiteral, Severity::Warning},
    {kControlWithoutName, Severity::Warning},
    {kDuplicateControlName, Severity::Error},
    {kControlNameClash, Severity::Error},
    {kBindingToMissingComponent, Severity::Error},
    {kBindingToMissingMember, Severity::Error},
    {kUnknownBindingDataType, Severity::Warning},
    {kLinkArgsUnreadable, Severity::Warning},
    {kLinkArgumentUnknownName, Severity::Warning},
    {kLinkArgumentKindNotHandled, Severity::Warning},
    {kUnsupportedEvent, Severity::Warning},
    {kTabulaWithoutCreate, Severity::Error},
};

Severity severityOf(std::u16string_view code) noexcept {
  for (const FindingCode& row : kCodes) {
    if (row.code == code) return row.severity;
  }
  return Severity::Error;
}

}  // namespace

std::vector<ScriptTarget> targetsOf(const CheckTargets& targets) {
  std::vector<ScriptTarget> list;
  if (targets.jsp) list.push_back(ScriptTarget::Jsp);
  if (targets.javaScript) list.push_back(ScriptTarget::JavaScript);
  return list;
}

std::u16string_view targetName(ScriptTarget target) noexcept {
  return target == ScriptTarget::Jsp ? u"JSP" : u"server JavaScript";
}

std::u16string_view languageName(ScriptTarget target) noexcept {
  return target == ScriptTarget::Jsp ? u"Java" : u"JavaScript";
}

std::u16string_view literalHazard(std::u16string_view text) noexcept {
  for (const char16_t c : text) {
    if (c == u'"') return u"a double quote, which ends";
    if (c == u'\\') return u"a backslash, which starts an escape sequence in";
    if (c == u'\r' || c == u'\n') return u"a line break, which cannot stand in";
  }
  return {};
}

std::u16string quoted(std::u16string_view text) { return u"'" + std::u16string(text) + u"'"; }

void Findings::add(std::u16string_view code, FindingPlace place, std::optional<std::size_t> offset,
                   std::u16string message) {
  findings_.push_back(Finding{severityOf(code), code, place, offset, std::move(message)});
}

void Findings::literal(FindingPlace place, std::optional<std::size_t> offset, std::u16string_view what,
                       std::u16string_view text, std::u16string_view language) {
  const std::u16string_view hazard = literalHazard(text);
  if (hazard.empty()) return;
  add(kUnsafeStringLiteral, place, offset,
      std::u16string(what) + u" holds " + std::u16string(hazard) + u" the string literal of the generated " +
          std::u16string(language) + u" code it is placed in as it stands");
}

void checkIdentifier(const CheckTargets& targets, Findings& findings, FindingPlace place,
                     std::optional<std::size_t> offset, const std::u16string& what, std::u16string_view name) {
  std::vector<std::pair<std::u16string, std::u16string>> failures;  // target, reason
  for (const ScriptTarget target : targetsOf(targets)) {
    const IdentifierProblem problem = identifierProblem(name, target);
    if (problem != IdentifierProblem::None) {
      failures.emplace_back(std::u16string(targetName(target)), describeIdentifierProblem(name, target, problem));
    }
  }
  if (failures.size() == 2 && failures[0].second == failures[1].second) {
    failures = {{failures[0].first + u" or " + failures[1].first, failures[0].second}};
  }
  for (const auto& [target, reason] : failures) {
    findings.add(kInvalidIdentifier, place, offset, what + u" cannot name a page object of " + target + u": it " + reason);
  }
}

}  // namespace vx::check

namespace vx {

std::vector<FindingCode> findingCodes() {
  return std::vector<FindingCode>(std::begin(check::kCodes), std::end(check::kCodes));
}

}  // namespace vx
