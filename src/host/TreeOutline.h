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
// breaks and tabs written as \r \n \t and cut to 60 bytes. Text that is only
// white space and hidden nodes (kind 6) are left out.

#include <ostream>

#include "host/HtmlDocument.h"

namespace vx {

void writeTreeOutline(const HtmlDocument& document, std::ostream& out);

}  // namespace vx
