#pragma once

// A readable outline of a page tree, one node per line, indented two spaces
// per level:
//
//   HTML
//     BODY bgcolor=#FFFFFF onLoad="init()"
//       INPUT TYPE="text" NAME="a" VXSERVERSCRIPTABLE
//       #text "Some text, cut after sixty characters..."
//       #comment "<!-- note -->"
//
// Elements show their tag name and attributes as they stand (name="value",
// a bare attribute as its name alone); other nodes show their kind (#text,
// #comment, #declaration, #server, #stray) and their text, quoted, with line
// breaks and tabs written as \r \n \t and cut to 60 bytes (at a character).
// Text that is only white space and hidden nodes (kind 6) are left out.
// Indentation stops growing at 64 levels: a deeper line starts with the
// indentation of level 64 and its depth in parentheses, "(depth 65) DIV", so
// the outline of a deeply nested page stays as small as the page.
//
// The outline is UTF-8 whatever the page's encoding, and it is written line by
// line as the tree is walked.

#include "host/HtmlDocument.h"
#include "host/HtmlSerializer.h"

namespace vx {

void writeTreeOutline(const HtmlDocument& document, HtmlSink& out);

}  // namespace vx
