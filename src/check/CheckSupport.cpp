/*
 * Supports the page checks. A table gives each finding code its severity; Findings::add looks it
 * up for every finding it records, and literal and checkIdentifier build their messages and pass
 * them through add. The other helpers name the script targets and their languages, find characters
 * that would break a generated string literal, and scan a script for a top-level return statement.
 * findingCodes hands out a copy of the table.
 */
#include "check/CheckSupport.h"

#include <algorithm>
#include <utility>

#include "check/Identifiers.h"

namespace vx::check {
namespace {

// severityOf searches this table in order, and findingCodes returns the rows in this same order.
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
    {kNamesDifferOnlyByQuotes, Severity::Error},
    {kVariableWithoutType, Severity::Error},
    {kServerActionNeverRuns, Severity::Warning},
};

Severity severityOf(std::u16string_view code) noexcept {
  for (const FindingCode& row : kCodes) {
    if (row.code == code) return row.severity;
  }
  // Any code that is not in the table counts as an error.
  return Severity::Error;
}

}  // namespace

// JSP always comes first, so when checkIdentifier collects failures for both targets, they are in
// that order.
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

// Answers for the first hazardous character only; for the text a\b" that is the backslash. The
// phrase is made to run on into the sentence that Findings::literal builds. Answers empty when
// nothing in the text is a hazard.
std::u16string_view literalHazard(std::u16string_view text) noexcept {
  for (const char16_t c : text) {
    if (c == u'"') return u"a double quote, which ends";
    if (c == u'\\') return u"a backslash, which starts an escape sequence in";
    if (c == u'\r' || c == u'\n') return u"a line break, which cannot stand in";
  }
  return {};
}

namespace {

// Every code unit from 0x80 up counts, so any non-ASCII character continues a word.
bool isIdentifierCharacter(char16_t c) noexcept {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'$' ||
         c >= 0x80;
}

// For example, "iffy" does not start with the word "if", but "if(" and "if" do.
bool startsWithWord(std::u16string_view text, std::u16string_view word) noexcept {
  return text.starts_with(word) && (text.size() == word.size() || !isIdentifierCharacter(text[word.size()]));
}

std::u16string_view trimmed(std::u16string_view text) noexcept {
  const auto space = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

// A statement that governs the one after it: "else", "do", or a loop or if
// header that ends with its parenthesised condition.
bool isBareHeader(std::u16string_view statement) noexcept {
  statement = trimmed(statement);
  if (statement == u"else" || statement == u"do") return true;
  for (const std::u16string_view keyword : {u"if", u"for", u"while", u"with"}) {
    if (!startsWithWord(statement, keyword)) continue;
    const std::u16string_view rest = trimmed(statement.substr(keyword.size()));
    // Only the first keyword that matches is tried, so "if x" answers false without trying the
    // others.
    if (rest.empty() || rest.front() != u'(' || rest.back() != u')') return false;
    // The parentheses must close only at the end.
    int depth = 0;
    for (std::size_t i = 0; i < rest.size(); ++i) {
      if (rest[i] == u'(') ++depth;
      // For "(a)(b)", depth returns to zero at index 2, before the end, so this is not one
      // condition; "(f(x))" reaches zero only at its last character.
      if (rest[i] == u')' && --depth == 0 && i + 1 != rest.size()) return false;
    }
    return true;
  }
  return false;
}

}  // namespace

// Tracks the depth of brackets and skips strings and comments. Answers true at the first "return"
// that begins a top-level statement, unless the statement before it is a bare header such as "if
// (x)" or "else", which would govern it.
bool scriptReturnsAtTopLevel(std::u16string_view script) noexcept {
  int depth = 0;              // of (), [] and {}
  std::size_t statement = 0;  // where the current top-level statement starts
  std::size_t previous = 0;   // where the one before it started
  std::size_t previousEnd = 0;
  bool hasPrevious = false;
  // A blank statement does not replace the previous one. So in "if (x)\n\nreturn", the return is
  // still seen as governed by the if.
  const auto endStatement = [&](std::size_t end) {
    if (!trimmed(script.substr(statement, end - statement)).empty()) {
      previous = statement;
      previousEnd = end;
      hasPrevious = true;
    }
    statement = end + 1;
  };
  for (std::size_t i = 0; i < script.size(); ++i) {
    const char16_t c = script[i];
    if (depth == 0 && startsWithWord(script.substr(i), u"return") &&
        trimmed(script.substr(statement, i - statement)).empty() &&
        !(hasPrevious && isBareHeader(script.substr(previous, previousEnd - previous)))) {
      return true;
    }
    switch (c) {
      case u'\'':
      case u'"':
      case u'`':
        // Stops on the closing quote, so the outer ++i steps past it. A backslash skips the next
        // code unit, so an escaped quote does not end the string. An unclosed string runs to the
        // end of the script.
        for (++i; i < script.size() && script[i] != c; ++i) {
          if (script[i] == u'\\') ++i;
        }
        break;
      case u'/':
        if (i + 1 < script.size() && script[i + 1] == u'/') {
          while (i < script.size() && script[i] != u'\n') ++i;
          // The newline that ends the comment also ends the statement here; the outer ++i then
          // steps over it, so the '\n' case never sees it.
          if (depth == 0 && i < script.size()) endStatement(i);
        } else if (i + 1 < script.size() && script[i + 1] == u'*') {
          const std::size_t end = script.find(u"*/", i + 2);
          i = end == std::u16string_view::npos ? script.size() : end + 1;
        }
        break;
      case u'(':
      case u'[':
      case u'{': ++depth; break;
      case u')':
      case u']':
        // Depth never drops below zero, so a stray closer cannot hide a later top-level return.
        if (depth > 0) --depth;
        break;
      case u'}':
        // Closing a top-level block ends a statement, so a return after "}" on the same line is
        // still found.
        if (depth > 0 && --depth == 0) endStatement(i);
        break;
      case u';':
      case u'\n':
        if (depth == 0) endStatement(i);
        break;
      default: break;
    }
  }
  return false;
}

std::u16string quoted(std::u16string_view text) { return u"'" + std::u16string(text) + u"'"; }

void Findings::add(std::u16string_view code, FindingPlace place, std::optional<std::size_t> offset,
                   std::u16string message) {
  findings_.push_back(Finding{severityOf(code), code, place, offset, std::move(message)});
}

void Findings::literal(FindingPlace place, std::optional<std::size_t> offset, std::u16string_view what,
                       std::u16string_view text, std::u16string_view language) {
  const std::u16string_view hazard = literalHazard(text);
  // Adds nothing when the text has no hazard.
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
  // When both targets give the same reason, the two failures merge into one finding naming "JSP or
  // server JavaScript".
  if (failures.size() == 2 && failures[0].second == failures[1].second) {
    failures = {{failures[0].first + u" or " + failures[1].first, failures[0].second}};
  }
  for (const auto& [target, reason] : failures) {
    findings.add(kInvalidIdentifier, place, offset,
                 what + u" cannot name a page object of " + target + u": it " + reason);
  }
}

}  // namespace vx::check

namespace vx {

std::vector<FindingCode> findingCodes() {
  return std::vector<FindingCode>(std::begin(check::kCodes), std::end(check::kCodes));
}

}  // namespace vx
