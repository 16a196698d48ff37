#pragma once
// A counted UTF-16 string as it crosses the automation boundary. Unlike a plain
// std::u16string it tells a null string from an empty one: some members treat
// them differently (a null page name asks the host for one, a null attribute
// value is a bare attribute).
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace vx {

class BStr {
 public:
  BStr() = default;  // null
  BStr(std::u16string text) : value_(std::move(text)) {}
  BStr(std::u16string_view text) : value_(std::u16string(text)) {}
  BStr(const char16_t* text) {  // nullptr gives the null string
    if (text) value_.emplace(text);
  }
  static BStr null() { return {}; }

  bool isNull() const noexcept { return !value_.has_value(); }
  // True for the null string and for the empty text.
  bool empty() const noexcept { return !value_ || value_->empty(); }
  std::size_t length() const noexcept { return value_ ? value_->size() : 0; }

  // The text; the null string reads as the empty text.
  const std::u16string& str() const noexcept { return value_ ? *value_ : emptyText(); }
  std::u16string_view view() const noexcept { return str(); }
  operator std::u16string_view() const noexcept { return str(); }

  // Moves the text out, leaving a null string behind.
  std::u16string release() {
    std::u16string out = value_ ? std::move(*value_) : std::u16string();
    value_.reset();
    return out;
  }

  friend bool operator==(const BStr& a, const BStr& b) { return a.value_ == b.value_; }

 private:
  static const std::u16string& emptyText() noexcept {
    static const std::u16string empty;
    return empty;
  }
  std::optional<std::u16string> value_;
};

}  // namespace vx
