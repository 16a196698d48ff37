#include "model/QuotedFieldPlan.h"

#include <cstdint>
#include <unordered_set>

namespace vx {
namespace {

constexpr std::size_t kNoEnd = QuotedTextEnds::kNoEnd;

bool isWhiteSpace(char16_t c) noexcept {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

bool isKeywordCharacter(char16_t c) noexcept {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

// Where the reading stands: between records (fields == 0), or in a record
// with `fields` fields of which `field` are read. The last field of a "var"
// record may be missing.
struct Cursor {
  std::size_t position = 0;
  std::uint8_t field = 0;
  std::uint8_t fields = 0;
  bool lastFieldOptional = false;

  std::uint64_t key() const noexcept {
    return (static_cast<std::uint64_t>(position) << 9) | (static_cast<std::uint64_t>(field) << 5) |
           (static_cast<std::uint64_t>(fields) << 1) | (lastFieldOptional ? 1 : 0);
  }
};

// The record readers' shapes (PageParam, PageVar, PageTarnObj, LinkArg).
void startRecord(Cursor& cursor, std::u16string_view keyword) noexcept {
  cursor.field = 0;
  cursor.lastFieldOptional = false;
  if (keyword == u"param") {
    cursor.fields = 2;
  } else if (keyword == u"var") {
    cursor.fields = 6;
    cursor.lastFieldOptional = true;
  } else if (keyword == u"tarn") {
    cursor.fields = 10;
  } else {
    cursor.fields = 0;
  }
}

class Planner {
 public:
  Planner(std::u16string_view text, RecordLayout layout) : text_(text), layout_(layout) {}

  std::vector<std::size_t> run() {
    Cursor cursor;
    for (;;) {
      const Step step = advance(cursor);
      if (step.kind == Step::Done) return escapedOnPath();
      if (step.kind == Step::Choice) {
        if (!failed_.contains(cursor.key())) {
          path_.push_back(ChoicePoint{cursor, step.ends.unescaped, false});
          cursor.position = step.ends.asWritten;
          ++cursor.field;
          continue;
        }
      } else if (cursor.position >= furthest_) {
        furthest_ = cursor.position;
        furthestPlan_ = escapedOnPath();
      }
      // Back to the latest choice with a reading not yet tried.
      for (;;) {
        if (path_.empty()) return furthestPlan_;
        ChoicePoint& latest = path_.back();
        if (!latest.unescapedTaken) {
          latest.unescapedTaken = true;
          cursor = latest.at;
          cursor.position = latest.unescapedEnd;
          ++cursor.field;
          break;
        }
        failed_.insert(latest.at.key());
        path_.pop_back();
      }
    }
  }

 private:
  struct Step {
    enum Kind { Done, Failed, Choice } kind;
    QuotedTextEnds ends;
  };
  struct ChoicePoint {
    Cursor at;  // at the field's opening apostrophe
    std::size_t unescapedEnd;
    bool unescapedTaken;
  };

  void skipWhiteSpace(Cursor& cursor) const noexcept {
    while (cursor.position < text_.size() && isWhiteSpace(text_[cursor.position])) ++cursor.position;
  }
  bool at(const Cursor& cursor, char16_t c) const noexcept {
    return cursor.position < text_.size() && text_[cursor.position] == c;
  }

  // Reads on as the readers do until the text ends after a whole record
  // (Done), a token is missing (Failed, the cursor where it was expected) or
  // a field can be read both ways (Choice, the cursor at its apostrophe).
  Step advance(Cursor& cursor) const noexcept {
    for (;;) {
      skipWhiteSpace(cursor);
      if (cursor.fields == 0) {
        if (cursor.position >= text_.size()) return {Step::Done, {}};
        if (layout_ == RecordLayout::LinkArguments) {
          if (!at(cursor, u'(')) return {Step::Failed, {}};
          ++cursor.position;
          cursor.field = 0;
          cursor.fields = 3;
          cursor.lastFieldOptional = false;
          continue;
        }
        const std::size_t start = cursor.position;
        while (cursor.position < text_.size() && isKeywordCharacter(text_[cursor.position])) ++cursor.position;
        const std::u16string_view keyword = text_.substr(start, cursor.position - start);
        skipWhiteSpace(cursor);
        if (!at(cursor, u'(')) return {Step::Failed, {}};
        ++cursor.position;
        startRecord(cursor, keyword);  // an unknown keyword reads nothing more
        continue;
      }
      if (cursor.field == cursor.fields) {
        if (!at(cursor, u')')) return {Step::Failed, {}};
        ++cursor.position;
        cursor.fields = 0;
        continue;
      }
      if (!at(cursor, u'\'')) {
        if (cursor.lastFieldOptional && cursor.field + 1 == cursor.fields) {
          cursor.field = cursor.fields;
          continue;
        }
        return {Step::Failed, {}};
      }
      const QuotedTextEnds ends = quotedTextEnds(text_, cursor.position);
      if (ends.asWritten != kNoEnd && ends.unescaped != kNoEnd) return {Step::Choice, ends};
      if (ends.asWritten == kNoEnd && ends.unescaped == kNoEnd) return {Step::Failed, {}};
      cursor.position = ends.asWritten != kNoEnd ? ends.asWritten : ends.unescaped;
      ++cursor.field;
    }
  }

  std::vector<std::size_t> escapedOnPath() const {
    std::vector<std::size_t> escaped;
    for (const ChoicePoint& choice : path_) {
      if (choice.unescapedTaken) escaped.push_back(choice.at.position);
    }
    return escaped;
  }

  std::u16string_view text_;
  RecordLayout layout_;
  std::vector<ChoicePoint> path_;
  // Choices from which no reading reaches the end: met again on another
  // path, they fail at once, so each is explored once.
  std::unordered_set<std::uint64_t> failed_;
  std::size_t furthest_ = 0;
  std::vector<std::size_t> furthestPlan_;
};

}  // namespace

QuotedTextEnds quotedTextEnds(std::u16string_view text, std::size_t open) noexcept {
  QuotedTextEnds ends;
  const std::size_t close = text.find(u'\'', open + 1);
  if (close == std::u16string_view::npos) return ends;  // neither reading has an end
  ends.asWritten = close + 1;
  // Only a field that holds an apostrophe was escaped, and in it every
  // apostrophe and tilde: so a tilde before the first apostrophe is where
  // an escaped reading must begin to differ.
  if (close == open + 1 || text[close - 1] != u'~') return ends;
  bool undidApostrophe = false;
  for (std::size_t p = open + 1; p < text.size(); ++p) {
    const char16_t c = text[p];
    if (c == u'\'') {
      if (undidApostrophe) ends.unescaped = p + 1;
      return ends;
    }
    if (c != u'~') continue;
    if (p + 1 >= text.size() || (text[p + 1] != u'\'' && text[p + 1] != u'~')) return ends;  // a lone tilde
    undidApostrophe = undidApostrophe || text[p + 1] == u'\'';
    ++p;
  }
  return ends;
}

std::vector<std::size_t> planEscapedFields(std::u16string_view text, RecordLayout layout) {
  // Without "~'" no field has a second reading.
  if (text.find(u"~'") == std::u16string_view::npos) return {};
  return Planner(text, layout).run();
}

}  // namespace vx
