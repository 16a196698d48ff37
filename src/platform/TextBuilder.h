#pragma once
// The output builder that generated text is appended to, with a small typed
// formatter for templates holding %s (a text) and %d (an integer). A template
// is checked at compile time: the number and kinds of its placeholders must
// match the arguments. "%%" stands for one percent sign.
#include <algorithm>
#include <charconv>
#include <cstddef>
#include <limits>
#include <new>
#include <stdexcept>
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

// The name of a named placeholder, given as a template argument: u"member".
template <std::size_t N>
struct PlaceholderName {
  char16_t chars[N]{};
  consteval PlaceholderName(const char16_t (&name)[N]) {
    for (std::size_t i = 0; i < N; ++i) chars[i] = name[i];
  }
  constexpr std::u16string_view view() const { return {chars, N - 1}; }
};

// A template with named placeholders, for texts where a list of %s would be
// hard to follow (several values, each used more than once, or rows of a
// table that use different values): "%{member}" stands for the value given
// for the name `member`, "%%" for one percent sign. Checked at compile time:
// every placeholder must be one of Names, and no other mark may follow a %.
// A template need not use every name, so that the rows of a table can share
// one type.
template <PlaceholderName... Names>
class NamedFormatString {
 public:
  template <std::size_t N>
  consteval NamedFormatString(const char16_t (&text)[N]) : text_(text, N - 1) {
    for (std::size_t i = 0; i < text_.size(); ++i) {
      if (text_[i] != u'%') continue;
      if (i + 1 >= text_.size()) throw "template ends with a lone %";
      if (text_[++i] == u'%') continue;
      if (text_[i] != u'{') throw "unknown placeholder (only %{name} and %%)";
      const std::size_t close = text_.find(u'}', i);
      if (close == std::u16string_view::npos) throw "placeholder without closing brace";
      if (indexOf(text_.substr(i + 1, close - i - 1)) < 0) throw "placeholder name not declared";
      i = close;
    }
  }
  constexpr std::u16string_view text() const { return text_; }
  // The position of `name` among Names; -1 when it is none of them.
  static constexpr int indexOf(std::u16string_view name) {
    int index = 0;
    int found = -1;
    ((found = found < 0 && Names.view() == name ? index : found, ++index), ...);
    return found;
  }

 private:
  std::u16string_view text_;
};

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

  // A named template, with one text per name in the order the names are
  // declared (not the order they appear in the text).
  template <PlaceholderName... Names, class... Texts>
  TextBuilder& format(const NamedFormatString<Names...>& templ, const Texts&... values) {
    static_assert(sizeof...(Texts) == sizeof...(Names), "one text per placeholder name, in declaration order");
    static_assert((std::is_convertible_v<const Texts&, std::u16string_view> && ...), "values must be texts");
    const std::u16string_view texts[] = {std::u16string_view(values)...};
    const std::u16string_view t = templ.text();
    std::size_t start = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
      if (t[i] != u'%') continue;
      append(t.substr(start, i - start));
      if (t[i + 1] == u'%') {
        append(u'%');
        start = i + 2;
      } else {
        const std::size_t close = t.find(u'}', i);
        append(texts[NamedFormatString<Names...>::indexOf(t.substr(i + 2, close - i - 2))]);
        start = close + 1;
      }
      i = start - 1;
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
