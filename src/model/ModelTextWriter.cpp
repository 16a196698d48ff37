#include "model/ModelTextWriter.h"

#include "platform/CodePage.h"

namespace vx {
namespace {

void removeDoubleQuotes(std::u16string& field) {
  if (field.find(u'"') == std::u16string::npos) return;
  std::u16string rebuilt;
  rebuilt.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    const char16_t c = field[i];
    if (isDbcsLeadByte(static_cast<std::uint8_t>(c & 0xFF))) {
      // A lead byte takes its trail with it, whatever the trail is.
      rebuilt.push_back(c);
      if (i + 1 < field.size()) rebuilt.push_back(field[++i]);
    } else if (c != u'"') {
      rebuilt.push_back(c);
    }
  }
  field = std::move(rebuilt);
}

// A field is written with tilde escapes only when the reader could not read it
// back otherwise: when it holds an apostrophe, two tildes in a row, or ends
// with a tilde. Any other field is written unchanged, as older texts were.
bool needsEscapes(const std::u16string& field) {
  return field.find(u'\'') != std::u16string::npos || field.find(u"~~") != std::u16string::npos ||
         (!field.empty() && field.back() == u'~');
}

}  // namespace

void writeQuotedField(TextBuilder& out, std::u16string& field) {
  removeDoubleQuotes(field);
  out.append(u'\'');
  if (needsEscapes(field)) {
    for (char16_t c : field) {
      if (c == u'\'' || c == u'~') out.append(u'~');
      out.append(c);
    }
  } else {
    out.append(field);
  }
  out.append(u'\'');
}

}  // namespace vx
