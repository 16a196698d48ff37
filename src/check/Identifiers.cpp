/*
 * Decides whether a name can be an identifier in the generated Java (for JSP) or JavaScript, and
 * words the reason for a message. identifierProblem tests, in order: emptiness, the first
 * character, the remaining characters, then the target's reserved-word table.
 * describeIdentifierProblem turns that result back into text for the same name.
 */
#include "check/Identifiers.h"

#include <algorithm>
#include <iterator>

namespace vx {
namespace {

// Java's keywords (the reserved ones; contextual words such as var, record
// and yield may name fields) and its three literals.
constexpr std::u16string_view kJavaReserved[] = {
    u"abstract", u"assert",       u"boolean",  u"break",     u"byte",   u"case",      u"catch",    u"char",
    u"class",    u"const",        u"continue", u"default",   u"do",     u"double",    u"else",     u"enum",
    u"extends",  u"final",        u"finally",  u"float",     u"for",    u"goto",      u"if",       u"implements",
    u"import",   u"instanceof",   u"int",      u"interface", u"long",   u"native",    u"new",      u"package",
    u"private",  u"protected",    u"public",   u"return",    u"short",  u"static",    u"strictfp", u"super",
    u"switch",   u"synchronized", u"this",     u"throw",     u"throws", u"transient", u"try",      u"void",
    u"volatile", u"while",        u"_",        u"true",      u"false",  u"null",
};

// JavaScript's keywords, the words reserved for future use (in every edition,
// strict mode's included: the script server is an older engine), and its
// literals.
constexpr std::u16string_view kJavaScriptReserved[] = {
    u"await",     u"break",     u"case",     u"catch",      u"class",     u"const",      u"continue", u"debugger",
    u"default",   u"delete",    u"do",       u"else",       u"enum",      u"export",     u"extends",  u"finally",
    u"for",       u"function",  u"if",       u"import",     u"in",        u"instanceof", u"new",      u"return",
    u"super",     u"switch",    u"this",     u"throw",      u"try",       u"typeof",     u"var",      u"void",
    u"while",     u"with",      u"yield",    u"implements", u"interface", u"let",        u"package",  u"private",
    u"protected", u"public",    u"static",   u"abstract",   u"boolean",   u"byte",       u"char",     u"double",
    u"final",     u"float",     u"goto",     u"int",        u"long",      u"native",     u"short",    u"synchronized",
    u"throws",    u"transient", u"volatile", u"null",       u"true",      u"false",
};

// Any code unit from 0x80 up counts as a letter, so non-ASCII names pass whatever characters they
// hold. "$" and "_" also count as letters.
bool isLetter(char16_t c) noexcept {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c == u'$' || c >= 0x80;
}
bool isDigit(char16_t c) noexcept { return c >= u'0' && c <= u'9'; }

std::u16string_view languageName(ScriptTarget target) noexcept {
  return target == ScriptTarget::Jsp ? u"Java" : u"JavaScript";
}

}  // namespace

// Example: "1x" gives BadStart, "a b" gives BadCharacter, and "class" gives Reserved for both
// targets. "_" alone is Reserved only for Java, since the JavaScript table does not list it.
IdentifierProblem identifierProblem(std::u16string_view name, ScriptTarget target) noexcept {
  if (name.empty()) return IdentifierProblem::Empty;
  if (!isLetter(name.front())) return IdentifierProblem::BadStart;
  if (!std::all_of(name.begin(), name.end(), [](char16_t c) { return isLetter(c) || isDigit(c); })) {
    return IdentifierProblem::BadCharacter;
  }
  const auto reserved = [&](const auto& words) {
    return std::find(std::begin(words), std::end(words), name) != std::end(words);
  };
  // The lookup is case-sensitive, so "Class" passes for both targets.
  if (target == ScriptTarget::Jsp ? reserved(kJavaReserved) : reserved(kJavaScriptReserved)) {
    return IdentifierProblem::Reserved;
  }
  return IdentifierProblem::None;
}

// Expects problem to be what identifierProblem returned for this same name. BadStart reads
// name.front(), and BadCharacter dereferences the first character that is neither a letter nor a
// digit.
std::u16string describeIdentifierProblem(std::u16string_view name, ScriptTarget target, IdentifierProblem problem) {
  switch (problem) {
    case IdentifierProblem::None: return {};
    case IdentifierProblem::Empty: return u"is empty";
    case IdentifierProblem::BadStart: return u"starts with '" + std::u16string(1, name.front()) + u"'";
    case IdentifierProblem::BadCharacter: {
      const auto bad = std::find_if(name.begin(), name.end(), [](char16_t c) { return !isLetter(c) && !isDigit(c); });
      return u"holds '" + std::u16string(1, *bad) + u"'";
    }
    case IdentifierProblem::Reserved: return u"is a reserved word of " + std::u16string(languageName(target));
  }
  // Reached only for a value outside the enumerators.
  return {};
}

}  // namespace vx
