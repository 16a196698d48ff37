/*
 * Implements the tokenizer over the copied text. Each reading method skips white space and checks
 * the token at the current position. It then either advances past the token or records what it
 * expected and answers E_FAIL. quotedText consults the planned escaped-field positions in
 * ascending order. The code readers map a quoted field through a vocabulary and note in the trace
 * any code that does not write back as itself.
 */
#include "model/ModelTextReader.h"

#include "model/ModelVocabulary.h"

namespace vx {
namespace {

// Compared by value in describeReadStop: a field missing its closing apostrophe is reported as
// meeting the end of the text, though the position stays at its opening apostrophe.
constexpr std::u16string_view kClosingApostrophe = u"the closing apostrophe of the field that starts here";

}  // namespace

void ModelTextReader::skipWhiteSpace() noexcept {
  while (pos_ < text_.size()) {
    const char16_t c = text_[pos_];
    // The same six characters as C isspace in the default locale; other Unicode spaces stop the
    // skip.
    if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\v' && c != u'\f' && c != u'\r') break;
    ++pos_;
  }
}

bool ModelTextReader::atEnd() noexcept {
  skipWhiteSpace();
  return pos_ >= text_.size();
}

std::u16string describeReadStop(std::u16string_view text, std::size_t position, std::u16string_view expected) {
  std::u16string found;
  if (position >= text.size() || expected == kClosingApostrophe) {
    found = u"the end of the text";
  } else {
    std::size_t length = 1;
    // A high surrogate with a unit behind it is shown together with that unit, so the report
    // quotes the whole character.
    if (text[position] >= 0xD800 && text[position] < 0xDC00 && position + 1 < text.size()) length = 2;
    // An apostrophe is spelled out, since quoting it would print three apostrophes in a row.
    found = text[position] == u'\'' ? std::u16string(u"an apostrophe")
                                    : u"'" + std::u16string(text.substr(position, length)) + u"'";
  }
  return u"expected " + std::u16string(expected.empty() ? u"a record" : expected) + u", found " + found;
}

HRESULT ModelTextReader::fail(std::u16string_view expected) noexcept {
  if (trace_) trace_->expected = expected;
  return E_FAIL;
}

HRESULT ModelTextReader::require(char16_t c) noexcept {
  skipWhiteSpace();
  if (pos_ >= text_.size() || text_[pos_] != c) {
    return fail(c == u'(' ? u"'(' opening a record" : u"')' closing the record");
  }
  ++pos_;
  return S_OK;
}

HRESULT ModelTextReader::keyword(std::u16string& keyword) {
  skipWhiteSpace();
  const std::size_t start = pos_;
  // Logged before the keyword is read, so a record whose '(' is missing still appears, with the
  // keyword read so far.
  if (trace_) trace_->records.push_back({std::u16string(), start});
  while (pos_ < text_.size()) {
    const char16_t c = text_[pos_];
    const bool alnum = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
    if (!alnum) break;
    ++pos_;
  }
  keyword.assign(text_, start, pos_ - start);
  if (trace_) trace_->records.back().keyword = keyword;
  if (failed(require(u'('))) {
    // Replaces the message that require left in the trace with one that tells an empty keyword
    // from a missing '('.
    return fail(keyword.empty() ? u"a record: a keyword such as var and its '('" : u"'(' after the record's keyword");
  }
  return S_OK;
}

HRESULT ModelTextReader::quotedText(std::u16string& target) {
  skipWhiteSpace();
  target.clear();
  if (pos_ >= text_.size() || text_[pos_] != u'\'') return fail(u"a field in apostrophes");
  while (nextEscaped_ < escapedFields_.size() && escapedFields_[nextEscaped_] < pos_) ++nextEscaped_;
  const bool escaped = nextEscaped_ < escapedFields_.size() && escapedFields_[nextEscaped_] == pos_;
  const std::size_t first = pos_ + 1;
  if (!escaped) {
    const std::size_t close = text_.find(u'\'', first);
    // No closing apostrophe: the position stays at the opening one, where the bad field starts.
    if (close == std::u16string::npos) return fail(kClosingApostrophe);
    target.assign(text_, first, close - first);
    pos_ = close + 1;
    return S_OK;
  }
  // The plan chose this reading because it has its closing apostrophe.
  ++nextEscaped_;
  for (std::size_t p = first; p < text_.size(); ++p) {
    const char16_t c = text_[p];
    if (c == u'\'') {
      pos_ = p + 1;
      return S_OK;
    }
    // A tilde takes the next unit as it stands. A tilde as the last unit is kept as itself before
    // the read fails.
    if (c == u'~' && p + 1 < text_.size()) ++p;
    target.push_back(text_[p]);
  }
  return fail(kClosingApostrophe);
}

HRESULT ModelTextReader::code(std::u16string& target, std::u16string_view vocabulary,
                              std::u16string_view (*fromCode)(std::u16string_view) noexcept,
                              std::u16string_view (*codeFor)(std::u16string_view) noexcept) {
  std::u16string code;
  skipWhiteSpace();
  const std::size_t start = pos_;
  if (HRESULT hr = quotedText(code); failed(hr)) return hr;
  target = fromCode(code);
  if (trace_) {
    const std::u16string_view written = codeFor(target);  // apostrophes included
    // Example: lifetime 'Q' reads as page, and page writes back as a different code. The size or
    // the middle then differs, so 'Q' is logged.
    if (written.size() != code.size() + 2 || written.substr(1, code.size()) != code) {
      trace_->defaultedCodes.push_back({start, code, vocabulary, fromCode(code)});
    }
  }
  return S_OK;
}

HRESULT ModelTextReader::lifetimeCode(std::u16string& target) {
  return code(target, u"lifetime", &lifetimeFromCode, &lifetimeCodeFor);
}

HRESULT ModelTextReader::accessCode(std::u16string& target) {
  return code(target, u"access", &accessFromCode, &accessCodeFor);
}

HRESULT ModelTextReader::bindingCode(std::u16string& target) {
  return code(target, u"binding", &bindingFromCode, &bindingCodeFor);
}

}  // namespace vx
