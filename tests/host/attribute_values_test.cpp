// Attribute values as a browser reads them (character references decoded as
// the HTML standard's tokenizer decodes them in attribute values) and as an
// edit writes them (encoded so that they read back as given).

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "host/HtmlAttributeValues.h"
#include "host/HtmlNamedCharacterReferences.h"
#include "model/ModelTestSupport.h"

namespace vx {
namespace {

using testing::visibleText;

TEST(AttributeValues, DecodeAsTheTokenizerDoesInAttributes) {
  struct Row {
    std::u16string_view raw;
    std::u16string_view decoded;
  };
  const Row rows[] = {
      {u"&lt;Page Variable&gt;", u"<Page Variable>"},
      {u"a&amp;b", u"a&b"},
      {u"go(&quot;a.jsp&quot;)", u"go(\"a.jsp\")"},
      {u"&apos;&#39;&#x27;&#X27;", u"''''"},
      // Legacy names stand without ";", unless "=" or a letter or digit follows.
      {u"a&amp b", u"a& b"},
      {u"&copy;&copy &copy", u"\u00A9\u00A9 \u00A9"},
      {u"?x=1&copy=2", u"?x=1&copy=2"},
      {u"&notit; &notin; &not", u"&notit; \u2209 \u00AC"},
      {u"&ampx", u"&ampx"},
      // Names that need their ";" are text without it; unknown names are text.
      {u"&hellip &hellip;", u"&hellip \u2026"},
      {u"&nosuch; & &; &#; &#x; &#xZ", u"&nosuch; & &; &#; &#x; &#xZ"},
      // Two code points, and one beyond the BMP.
      {u"&NotEqualTilde;", u"\u2242\u0338"},
      {u"&fopf;&#x1D546;", u"\U0001D557\U0001D546"},
      // Numbers: ";" may be missing; 0, surrogates and too large give U+FFFD;
      // the C1 range reads as windows-1252 where that has a character.
      {u"&#65&#x42;C", u"ABC"},
      {u"&#0;&#xD800;&#x110000;&#99999999999;", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {u"&#x80;&#150;&#x81;", u"\u20AC\u2013\u0081"},
      // Server constructs are copied as they stand.
      {u"<%= q(\"&amp;\") %>&amp;", u"<%= q(\"&amp;\") %>&"},
      {u"<!--EVALUATE EXPR=\"a&amp;b\" -->&lt;", u"<!--EVALUATE EXPR=\"a&amp;b\" --><"},
      {u"<% unclosed &amp;", u"<% unclosed &"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(visibleText(row.raw));
    EXPECT_EQ(visibleText(decodeAttributeValue(row.raw)), visibleText(row.decoded));
  }
}

TEST(AttributeValues, TheTableIsSortedAndHoldsTheLegacyNames) {
  const auto table = namedCharacterReferences();
  ASSERT_EQ(table.size(), 2231u);
  for (std::size_t i = 1; i < table.size(); ++i) ASSERT_LT(table[i - 1].name, table[i].name) << table[i].name;
  std::size_t legacy = 0;
  for (const NamedCharacterReference& row : table) legacy += row.name.back() != ';';
  EXPECT_EQ(legacy, 106u);
}

// Whatever a value holds, its encoded form decodes to it; only "&" and the
// double quote are written anew, and server constructs not at all.
TEST(AttributeValues, EncodedValuesDecodeToThemselves) {
  struct Row {
    std::u16string_view value;
    std::u16string_view encoded;
  };
  const Row rows[] = {
      {u"return confirm(\"Sure?\")", u"return confirm(&quot;Sure?&quot;)"},
      {u"a&amp;b's <x>", u"a&amp;amp;b's <x>"},
      {u"<!--EVALUATE EXPR=\"n.GetValueAttribute()\" -->", u"<!--EVALUATE EXPR=\"n.GetValueAttribute()\" -->"},
      {u"\"<%= vxPage.n.getValueAsString() %>\"", u"&quot;<%= vxPage.n.getValueAsString() %>&quot;"},
      {u"a <!-- b <% c", u"a &lt;!-- b &lt;% c"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(visibleText(row.value));
    EXPECT_EQ(encodeAttributeValue(row.value), row.encoded);
    EXPECT_EQ(decodeAttributeValue(row.encoded), row.value);
  }
  // Random values from the characters that matter.
  const std::u16string pieces[] = {u"&", u"\"", u"'", u"a",  u";",  u"#",    u"x",   u"1", u"amp", u"lt", u"quot",
                                   u"<", u"%",  u">", u"<%", u"%>", u"<!--", u"-->", u"-", u"!",   u"=",  u" "};
  std::mt19937 random(20);
  for (int i = 0; i < 20000; ++i) {
    std::u16string value;
    for (int n = random() % 12; n > 0; --n) value += pieces[random() % std::size(pieces)];
    ASSERT_EQ(decodeAttributeValue(encodeAttributeValue(value)), value) << visibleText(value);
  }
}

}  // namespace
}  // namespace vx
