#pragma once
// The reader of the object model text (and of the link argument text): a small
// position-based tokenizer. Every failure answers E_FAIL and leaves the
// position where the failing token was expected (behind any white space).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "model/QuotedFieldPlan.h"
#include "platform/Status.h"

namespace vx {

// What a read met besides the objects, for a check of the text: where each
// record starts, and each code that is none of its vocabulary's and so reads
// as the default (lifetime 'Q' as page). Positions are UTF-16 offsets.
struct ModelTextTrace {
  struct Record {
    std::u16string keyword;
    std::size_t position;  // of the keyword
  };
  struct DefaultedCode {
    std::size_t position;            // of the field's opening apostrophe
    std::u16string code;             // as written, without apostrophes
    std::u16string_view vocabulary;  // "lifetime", "access" or "binding"
    std::u16string_view readAs;      // the default it reads as
  };
  std::vector<Record> records;
  std::vector<DefaultedCode> defaultedCodes;
  // When the reading failed: what it expected where it stopped ("')' closing
  // the record"); empty while it reads.
  std::u16string_view expected;
};

// "expected EXPECTED, found F" for a reading of `text` that stopped at
// `position`: F is the character there in apostrophes, or "the end of the
// text".
std::u16string describeReadStop(std::u16string_view text, std::size_t position, std::u16string_view expected);

class ModelTextReader {
 public:
  // Reads a copy of `text`, which holds records of `layout`: their shape
  // decides how each quoted text is read (QuotedFieldPlan.h).
  ModelTextReader(std::u16string_view text, RecordLayout layout)
      : text_(text), escapedFields_(planEscapedFields(text_, layout)) {}

  std::size_t position() const noexcept { return pos_; }
  // Keeps what the reading meets in `trace` from now on (null: nothing).
  void setTrace(ModelTextTrace* trace) noexcept { trace_ = trace; }
  // Skips white space and tells whether only white space was left.
  bool atEnd() noexcept;
  // Skips white space, takes the longest run of ASCII letters and digits
  // (possibly empty) into `keyword`, then requires "(".
  HRESULT keyword(std::u16string& keyword);
  HRESULT requireOpen() noexcept { return require(u'('); }
  HRESULT requireClose() noexcept { return require(u')'); }
  // A quoted field: an apostrophe, the characters, an apostrophe. A field
  // that the writer escaped (it holds an apostrophe) is read with "~'" as an
  // apostrophe and "~~" as a tilde; any other field as it stands, tildes
  // included. `target` is emptied first.
  HRESULT quotedText(std::u16string& target);
  // A quoted code mapped to its stored value; on failure `target` is unchanged.
  HRESULT lifetimeCode(std::u16string& target);
  HRESULT accessCode(std::u16string& target);
  HRESULT bindingCode(std::u16string& target);

 private:
  void skipWhiteSpace() noexcept;
  HRESULT require(char16_t c) noexcept;
  // Answers E_FAIL, keeping in the trace what was expected.
  HRESULT fail(std::u16string_view expected) noexcept;
  // A quoted code mapped by `fromCode`; a code that `codeFor` does not write
  // back as itself is one of no row, read as the default.
  HRESULT code(std::u16string& target, std::u16string_view vocabulary,
               std::u16string_view (*fromCode)(std::u16string_view) noexcept,
               std::u16string_view (*codeFor)(std::u16string_view) noexcept);

  std::u16string text_;
  // The opening apostrophes of the fields read with their escapes undone, and
  // the first of them not yet reached.
  std::vector<std::size_t> escapedFields_;
  std::size_t nextEscaped_ = 0;
  std::size_t pos_ = 0;
  ModelTextTrace* trace_ = nullptr;
};

}  // namespace vx
