#include "model/ModelTextReader.h"

#include "model/ModelVocabulary.h"

namespace vx {

void ModelTextReader::skipWhiteSpace() noexcept {
  while (pos_ < text_.size()) {
    const char16_t c = text_[pos_];
    if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\v' && c != u'\f' && c != u'\r') break;
    ++pos_;
  }
}

bool ModelTextReader::atEnd() noexcept {
  skipWhiteSpace();
  return pos_ >= text_.size();
}

HRESULT ModelTextReader::require(char16_t c) noexcept {
  skipWhiteSpace();
  if (pos_ >= text_.size() || text_[pos_] != c) return E_FAIL;
  ++pos_;
  return S_OK;
}

HRESULT ModelTextReader::keyword(std::u16string& keyword) {
  skipWhiteSpace();
  const std::size_t start = pos_;
  if (trace_) trace_->records.push_back({std::u16string(), start});
  while (pos_ < text_.size()) {
    const char16_t c = text_[pos_];
    const bool alnum = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
    if (!alnum) break;
    ++pos_;
  }
  keyword.assign(text_, start, pos_ - start);
  if (trace_) trace_->records.back().keyword = keyword;
  return require(u'(');
}

HRESULT ModelTextReader::quotedText(std::u16string& target) {
  skipWhiteSpace();
  target.clear();
  if (pos_ >= text_.size() || text_[pos_] != u'\'') return E_FAIL;
  // Most fields hold no tilde escape: take them in one piece.
  const std::size_t first = pos_ + 1;
  std::size_t p = first;
  while (p < text_.size() && text_[p] != u'\'' && text_[p] != u'~') ++p;
  if (p < text_.size() && text_[p] == u'\'') {
    target.assign(text_, first, p - first);
    pos_ = p + 1;
    return S_OK;
  }
  target.assign(text_, first, p - first);
  while (p < text_.size()) {
    const char16_t c = text_[p];
    if (c == u'\'') {
      pos_ = p + 1;
      return S_OK;
    }
    // The writer puts a tilde before an apostrophe or a tilde when a field
    // could not be read back otherwise; undo that here.
    if (c == u'~' && p + 1 < text_.size() && (text_[p + 1] == u'\'' || text_[p + 1] == u'~')) {
      target.push_back(text_[p + 1]);
      p += 2;
      continue;
    }
    target.push_back(c);
    ++p;
  }
  // No closing apostrophe: the position stays at the opening one, where the bad field starts.
  return E_FAIL;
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
