#include "hostapi/MarkupEscaping.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace vx {
namespace {

struct Row {
  std::u16string_view input;
  std::u16string_view expected;
};

// Shows UTF-16 text as ASCII with every other code unit as <XXXX>, so a failing
// row is readable whatever it holds.
std::string show(std::u16string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char16_t c : text) {
    if (c >= 0x20 && c < 0x7F) {
      out.push_back(static_cast<char>(c));
    } else {
      out += '<';
      for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kHex[(c >> shift) & 0xF]);
      out += '>';
    }
  }
  return out;
}

void expectRows(std::u16string (*fn)(std::u16string_view), std::initializer_list<Row> rows) {
  for (const Row& row : rows) {
    SCOPED_TRACE("input: " + show(row.input));
    EXPECT_EQ(show(fn(row.input)), show(row.expected));
  }
}

TEST(MarkupUnescape, DecodesNamedReferences) {
  expectRows(unescapeAttributeValue, {
                                         {u"", u""},
                                         {u"plain text", u"plain text"},
                                         {u"&amp;&lt;&gt;&quot;", u"&<>\""},
                                         {u"a&nbsp;b", u"a\u00A0b"},
                                         {u"caf&eacute; &Eacute;", u"caf\u00E9 \u00C9"},
                                         {u"&hellip;&euro;&mdash;", u"\u2026\u20AC\u2014"},
                                         // First and last names of the sorted table, and the longest name.
                                         {u"&AElig;&zwnj;&thetasym;", u"\u00C6\u200C\u03D1"},
                                         {u"&sup2;&sup;&sube;", u"\u00B2\u2283\u2286"},
                                         // One pass only: a decoded '&' does not start a new reference.
                                         {u"&amp;lt;", u"&lt;"},
                                         {u"x=&quot;\u00E9&quot;", u"x=\"\u00E9\""},
                                     });
}

TEST(MarkupUnescape, DecodesNumericReferences) {
  expectRows(unescapeAttributeValue, {
                                         {u"&#233;", u"\u00E9"},
                                         {u"&#xE9;&#XE9;&#xe9;", u"\u00E9\u00E9\u00E9"},
                                         {u"&#0065;&#x0041;", u"AA"},
                                         {u"&#8364; &#x20AC;", u"\u20AC \u20AC"},
                                         // Above U+FFFF: a surrogate pair.
                                         {u"&#128512;", u"\U0001F600"},
                                         {u"&#x10FFFF;", u"\U0010FFFF"},
                                         {u"&#xFFFF;", u"\uFFFF"},
                                     });
}

TEST(MarkupUnescape, LeavesIncompleteOrInvalidReferencesAsTheyStand) {
  expectRows(unescapeAttributeValue, {
                                         {u"&", u"&"},                          // '&' alone at the end
                                         {u"a & b", u"a & b"},                  // '&' not followed by a name
                                         {u"&amp", u"&amp"},                    // no closing semicolon
                                         {u"&amp b;", u"&amp b;"},              // name interrupted before ';'
                                         {u"&foo;", u"&foo;"},                  // unknown name
                                         {u"&AMP;&EACUTE;", u"&AMP;&EACUTE;"},  // names are case-sensitive
                                         {u"&apos;", u"&apos;"},                // not an HTML 4 name
                                         {u"&thetasyms;", u"&thetasyms;"},      // longer than any name
                                         {u"&;", u"&;"},                        // empty name
                                         {u"&#;", u"&#;"},                      // no digits
                                         {u"&#x;", u"&#x;"},                    // no hex digits
                                         {u"&#65", u"&#65"},                    // numeric without ';'
                                         {u"&#12a;", u"&#12a;"},                // non-digit in a decimal reference
                                         {u"&#xG1;", u"&#xG1;"},                // non-hex digit
                                         {u"&#0;&#x0;", u"&#0;&#x0;"},          // code point 0
                                         {u"&#xD800;&#57343;", u"&#xD800;&#57343;"},  // surrogate code points
                                         {u"&#x110000;", u"&#x110000;"},              // above U+10FFFF
                                         {u"&#99999999999999999999;", u"&#99999999999999999999;"},  // would overflow
                                         {u"&&amp;", u"&&"},          // the first '&' is literal, the second decodes
                                         {u"&\u00E9;", u"&\u00E9;"},  // non-ASCII name
                                     });
}

using EscapeFn = std::u16string (*)(std::u16string_view);

struct NamedEscape {
  const char* name;
  EscapeFn fn;
};

constexpr NamedEscape kEscapes[] = {
    {"escapeUnicodeValue", escapeUnicodeValue},
    {"escapeUnicodeValueOnlyDigit", escapeUnicodeValueOnlyDigit},
    {"escapeMbcsValue", escapeMbcsValue},
    {"escapeMbcsValueOnlyDigit", escapeMbcsValueOnlyDigit},
};

constexpr Row kEscapeRows[] = {
    {u"", u""},
    // ASCII, including controls, quotes and backslash, is left for the
    // string-literal escaping done elsewhere.
    {u"a\"b\\c\r\n\t\u007F", u"a\"b\\c\r\n\t\u007F"},
    {u"\u0080", u"\\u0080"},
    {u"caf\u00E9", u"caf\\u00e9"},
    {u"\u20AC5 \uFFFF", u"\\u20ac5 \\uffff"},
    // Outside the BMP: each surrogate escaped.
    {u"\U0001F600", u"\\ud83d\\ude00"},
    // Lone surrogates are escaped as they are.
    {u"\xD800x\xDC00", u"\\ud800x\\udc00"},
};

TEST(MarkupEscape, WritesNonAsciiAsJavaUnicodeEscapes) {
  for (const NamedEscape& escape : kEscapes) {
    SCOPED_TRACE(escape.name);
    for (const Row& row : kEscapeRows) {
      SCOPED_TRACE("input: " + show(row.input));
      EXPECT_EQ(show(escape.fn(row.input)), show(row.expected));
    }
  }
}

TEST(MarkupEscape, SecondOfAPairFindsNothingLeft) {
  for (const NamedEscape& first : kEscapes) {
    for (const NamedEscape& second : kEscapes) {
      SCOPED_TRACE(std::string(second.name) + " after " + first.name);
      for (const Row& row : kEscapeRows) {
        SCOPED_TRACE("input: " + show(row.input));
        const std::u16string once = first.fn(row.input);
        EXPECT_EQ(show(second.fn(once)), show(once));
      }
    }
  }
}

}  // namespace
}  // namespace vx
