#pragma once
// Whether a name can stand as an identifier in the generated code of a
// target: Java for JSP (fields and classes of the page), JavaScript for
// server JavaScript (variables of the page script).
#include <string>
#include <string_view>

#include "model/ScriptTarget.h"

namespace vx {

enum class IdentifierProblem {
  None,
  Empty,
  BadStart,      // the first character cannot start an identifier (a digit, a blank, punctuation)
  BadCharacter,  // a later character cannot stand in an identifier
  Reserved,      // a reserved word of the language (keyword or literal)
};

// Java: a letter, "$" or "_", then letters, digits, "$" and "_"; not a
// keyword, not true, false or null, not "_" alone. JavaScript: the same
// characters; not a reserved word of the language, including the words that
// older engines (such as the script server's) reserved for future use.
// Characters beyond ASCII are accepted: both languages take letters of every
// script, and the check does not classify them.
IdentifierProblem identifierProblem(std::u16string_view name, ScriptTarget target) noexcept;

// What is wrong, for a message: "is empty", "starts with '1'", "holds ' '",
// "is a reserved word of Java".
std::u16string describeIdentifierProblem(std::u16string_view name, ScriptTarget target, IdentifierProblem problem);

}  // namespace vx
