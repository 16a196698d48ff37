#include "model/ModelTextWriter.h"

#include "platform/CodePage.h"

namespace vx {
namespace {

// Only a field that holds an apostrophe is written with tilde escapes (before
// each apostrophe and each tilde); any other field is written as it stands,
// tildes included. The reader tells the two apart by the shape of the records
// (QuotedFieldPlan.h).
bool needsEscapes(const std::u16string& field) { return field.find(u'\'') != std::u16string::npos; }

}  // namespace

std::u16string withoutDoubleQuotes(std::u16string_view field) {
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
  return rebuilt;
}

void writeQuotedField(TextBuilder& out, std::u16string& field) {
  if (field.find(u'"') != std::u16string::npos) field = withoutDoubleQuotes(field);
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
