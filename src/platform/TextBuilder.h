#pragma once
// The output builder that generated text is appended to, with a small typed
// formatter for templates holding %s (a text) and %d (an integer). A template
// is checked at compile time: the number and kinds of its placeholders must
// match the arguments. "%%" stands for one percent sign.
#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <cstddef>
#include <limits>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/BStr.h"

namespace vx {

namespace detail {

template <class T>
consteval char placeholderFor() {
  using U = std::remove_cvref_t<T>;
  if constexpr (std::is_integral_v<U> && !std::is_same_v<U, bool> && !std::is_same_v<U, char16_t>) {
    return 'd';
  } else if constexpr (std::is_convertible_v<const U&, std::u16string_view>) {
    return 's';
  } else {
    static_assert(sizeof(U) == 0, "a template argument must be a text or an integer");
    return 0;
  }
}

}  // namespace detail

template <class... Args>
class FormatString {
 public:
  template <std::size_t N>
  consteval FormatString(const char16_t (&text)[N]) : text_(text, N - 1) {
    constexpr char kinds[] = {detail::placeholderFor<Args>()..., 0};
    std::size_t used = 0;
    for (std::size_t i = 0; i < text_.size(); ++i) {
      if (text_[i] != u'%') continue;
      if (i + 1 >= text_.size()) throw "template ends with a lone %";
      const char16_t mark = text_[++i];
      if (mark == u'%') continue;
      if (mark != u's' && mark != u'd') throw "unknown placeholder (only %s, %d and %%)";
      if (used >= sizeof...(Args)) throw "more placeholders than arguments";
      if (static_cast<char16_t>(kinds[used]) != mark) throw "placeholder does not match its argument's kind";
      ++used;
    }
    if (used != sizeof...(Args)) throw "fewer placeholders than arguments";
  }
  constexpr std::u16string_view text() const { return text_; }

 private:
  std::u16string_view text_;
};

// String-literal escaping of a text placed between double quotes in generated
// code: line feed becomes \n, carriage return \r, a double quote \" and a
// backslash \\; every other character is copied. Both targets use it where
// their templates say "escaped".
inline std::u16string escapeStringLiteral(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (const char16_t c : text) {
    switch (c) {
      case u'\n': out += u"\\n"; break;
      case u'\r': out += u"\\r"; break;
      case u'"': out += u"\\\""; break;
      case u'\\': out += u"\\\\"; break;
      default: out += c; break;
    }
  }
  return out;
}

// Raised when the generated text can grow no further. Generators catch it to
// return the text built so far; elsewhere it counts as running out of memory.
struct OutputExhausted : std::bad_alloc {
  const char* what() const noexcept override { return "generated text exhausted memory"; }
};

class TextBuilder {
 public:
  // Appending past `limit` characters raises OutputExhausted, as an exhausted
  // heap would; lets tests exercise the out-of-memory paths.
  void setLimit(std::size_t limit) noexcept { limit_ = limit; }
  // Makes room for about `expected` characters at once when the caller can
  // tell, sparing the copies of a text of megabytes growing step by step.
  // Only a hint: without the memory the text grows as it would have.
  void expectLength(std::size_t expected) noexcept {
    if (expected <= text_.capacity() || expected > limit_) return;
    try {
      text_.reserve(expected);
    } catch (...) {
    }
  }

  TextBuilder& append(std::u16string_view piece) {
    reserveFor(piece.size());
    text_.append(piece);
    return *this;
  }
  TextBuilder& append(char16_t c) {
    reserveFor(1);
    text_.push_back(c);
    return *this;
  }
  TextBuilder& append(const char16_t* piece) { return append(std::u16string_view(piece)); }
  TextBuilder& appendNumber(long long value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    reserveFor(static_cast<std::size_t>(end - digits));
    for (const char* p = digits; p != end; ++p) text_.push_back(static_cast<char16_t>(*p));
    return *this;
  }

  template <class... Args>
  TextBuilder& format(FormatString<std::type_identity_t<Args>...> templ, const Args&... args) {
    const std::u16string_view t = templ.text();
    std::size_t start = 0;
    auto next = [&](auto&& write) {
      // Copies the literal run up to the next placeholder, then writes the argument.
      for (std::size_t i = start; i < t.size(); ++i) {
        if (t[i] != u'%') continue;
        if (t[i + 1] == u'%') {
          append(t.substr(start, i + 1 - start));
          start = i + 2;
          i = start - 1;
          continue;
        }
        append(t.substr(start, i - start));
        start = i + 2;
        write();
        return;
      }
    };
    (next([&] { writeArg(args); }), ...);
    (void)next;
    // The tail, with any "%%" after the last placeholder.
    for (std::size_t i = start; i < t.size(); ++i) {
      if (t[i] == u'%' && t[i + 1] == u'%') {
        append(t.substr(start, i + 1 - start));
        start = i + 2;
        i = start - 1;
      }
    }
    append(t.substr(start));
    return *this;
  }

  const std::u16string& text() const noexcept { return text_; }
  std::size_t size() const noexcept { return text_.size(); }
  std::u16string release() noexcept { return std::move(text_); }

 private:
  template <class T>
  void writeArg(const T& value) {
    if constexpr (detail::placeholderFor<T>() == 'd') {
      appendNumber(static_cast<long long>(value));
    } else {
      append(std::u16string_view(value));
    }
  }
  // Makes room for `extra` more characters, so that the append itself cannot fail.
  void reserveFor(std::size_t extra) {
    if (extra > limit_ || text_.size() > limit_ - extra) throw OutputExhausted();
    const std::size_t needed = text_.size() + extra;
    if (needed <= text_.capacity()) return;
    try {
      text_.reserve(std::max(needed, text_.capacity() * 2));
    } catch (const std::bad_alloc&) {
      throw OutputExhausted();
    } catch (const std::length_error&) {
      throw OutputExhausted();
    }
  }

  std::u16string text_;
  std::size_t limit_ = std::numeric_limits<std::size_t>::max();
};

}  // namespace vx
