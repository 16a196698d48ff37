#pragma once
// Where the quoted fields of an object model text (or a link argument text)
// end. The writer escapes a field with tildes only when the field holds an
// apostrophe ("it's" is written 'it~'s'); any other field is written as it
// stands, tildes included ('a~' stays 'a~'). So a quoted text can be read in
// two ways: as written, up to the next apostrophe, or with its escapes undone
// ("~'" an apostrophe, "~~" a tilde) up to an apostrophe that no tilde
// escapes, which counts only when it undid at least one "~'". Where both
// readings exist, the shape of the records decides: every field is followed
// by the record's next field or its ")", every record by the next record or
// the end. For the texts the writer makes exactly one choice of readings
// reads the whole text, and the plan names it.
#include <cstddef>
#include <string_view>
#include <vector>

namespace vx {

// The records a text holds.
enum class RecordLayout {
  // "param" (2 fields), "var" (5, and a sixth when one follows) and "tarn"
  // (10), each a keyword and "("; any other keyword is followed by nothing.
  ObjectModel,
  // "(" and three fields, for each link argument.
  LinkArguments,
};

// The two ends of the quoted text whose opening apostrophe stands at `open`:
// the position behind its closing apostrophe when read as written, and when
// read with its escapes undone; kNoEnd where that reading does not exist.
struct QuotedTextEnds {
  static constexpr std::size_t kNoEnd = static_cast<std::size_t>(-1);
  std::size_t asWritten = kNoEnd;
  std::size_t unescaped = kNoEnd;
};
QuotedTextEnds quotedTextEnds(std::u16string_view text, std::size_t open) noexcept;

// The opening apostrophes (positions, ascending) of the fields that are read
// with their escapes undone; every other field is read as written. When no
// choice reads the whole text, the choice that reads furthest.
std::vector<std::size_t> planEscapedFields(std::u16string_view text, RecordLayout layout);

}  // namespace vx
