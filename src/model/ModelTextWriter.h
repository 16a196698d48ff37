#pragma once
// Writing fields of the object model text (and of the link argument text).
#include <string>
#include <string_view>

#include "platform/TextBuilder.h"

namespace vx {

// Appends `field` as a quoted text. Double quotes are first removed from the
// field itself (the caller's stored text changes: peers keep the model text
// inside double-quoted attributes), except the byte after a double-byte lead
// byte of the system code page.
void writeQuotedField(TextBuilder& out, std::u16string& field);

// The field as writing leaves it: without its double quotes, except the
// character after a double-byte lead byte of the system code page.
std::u16string withoutDoubleQuotes(std::u16string_view field);

}  // namespace vx
