// Encoding labels, and reading and writing text in an encoding.

#include "host/TextCodec.h"
#include "host/TextEncoding.h"
#include "host/Utf16Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PageTreeTestSupport.h"

namespace vx {
namespace {

using testing::sameBytes;

TEST(TextEncoding, LabelsNameTheStandardsEncodings) {
  const struct {
    std::string label;
    std::string name;
  } rows[] = {
      {"utf-8", "UTF-8"},
      {"UTF8", "UTF-8"},
      {" \t Shift_JIS\r\n", "Shift_JIS"},  // white space around a label is ignored
      {"x-sjis", "Shift_JIS"},
      {"windows-31j", "Shift_JIS"},
      {"iso-8859-1", "windows-1252"},  // browsers read Latin-1 as windows-1252
      {"latin1", "windows-1252"},
      {"us-ascii", "windows-1252"},
      {"iso-8859-9", "windows-1254"},
      {"gb2312", "GBK"},
      {"GB18030", "gb18030"},
      {"big5-hkscs", "Big5"},
      {"ks_c_5601-1987", "EUC-KR"},
      {"csiso2022jp", "ISO-2022-JP"},
      {"utf-16", "UTF-16LE"},
      {"unicodefffe", "UTF-16BE"},
      {"iso-2022-kr", "replacement"},
      {"logical", "ISO-8859-8-I"},
      {"x-mac-ukrainian", "x-mac-cyrillic"},
      {"koi8-ru", "KOI8-U"},
      {"tis-620", "windows-874"},
      {"x-user-defined", "x-user-defined"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.label);
    const std::optional<TextEncoding> encoding = encodingForLabel(row.label);
    ASSERT_TRUE(encoding.has_value());
    EXPECT_EQ(encodingName(*encoding), row.name);
  }
}

TEST(TextEncoding, UnknownLabelsNameNothing) {
  // Near misses of real labels: the standard matches labels exactly.
  for (const std::string label :
       {"", "   ", "utf_8", "latin-1", "shift jis", "iso-8859-1x", "utf-7", "cseucpkdfmtjapanese-and-more"}) {
    SCOPED_TRACE(label);
    EXPECT_FALSE(encodingForLabel(label).has_value());
  }
}

TEST(TextEncoding, EveryEncodingHasAConverterOrIsConvertedHere) {
  // Each encoding with an iconv name must open and carry "A" and U+00A0 or a
  // fallback back and forth: a misspelt table name would fail here.
  for (int i = 0; i <= static_cast<int>(TextEncoding::XUserDefined); ++i) {
    const auto encoding = static_cast<TextEncoding>(i);
    SCOPED_TRACE(std::string(encodingName(encoding)));
    if (encodingInfo(encoding).form == EncodingForm::Opaque) continue;
    TextCodec codec(encoding);
    const std::string bytes = codec.encode(u"<A \u3042>", Unmappable::CharacterReference);
    const std::u16string back = codec.decode(bytes);
    EXPECT_TRUE(back == u"<A \u3042>" || back == u"<A &#12354;>") << testing::visibleBytes(bytes);
  }
}

TEST(TextCodec, ReadsLegacyBytesAsBrowsersShowThem) {
  const struct {
    TextEncoding encoding;
    std::string bytes;
    std::u16string text;
  } rows[] = {
      {TextEncoding::Windows1252, "caf\xE9 \x80 \x93", u"caf\u00E9 \u20AC \u201C"},
      // The five bytes windows-1252 leaves undefined read as C1 controls.
      {TextEncoding::Windows1252, "\x81\x8D\x8F\x90\x9D", u"\u0081\u008D\u008F\u0090\u009D"},
      {TextEncoding::ShiftJis, "\x82\xA0\x87\x40", u"\u3042\u2460"},
      {TextEncoding::EucKr, "\xC7\xD1", u"\uD55C"},
      {TextEncoding::Big5, "\xA4\xA4", u"\u4E2D"},
      {TextEncoding::Gbk, "\xD6\xD0", u"\u4E2D"},
      {TextEncoding::EucJp, "\xA4\xA2", u"\u3042"},
      {TextEncoding::Iso2022Jp, "a\x1B$B$\"\x1B(Bb", u"a\u3042b"},
      {TextEncoding::Utf16Le, std::string("\x42\x30\x3D\xD8\x00\xDE", 6), u"\u3042\U0001F600"},
      {TextEncoding::Utf16Be, std::string("\x30\x42", 2), u"\u3042"},
      {TextEncoding::XUserDefined, "a\x80\xFF", u"a\uF780\uF7FF"},
      {TextEncoding::Replacement, "anything at all", u"\uFFFD"},
      // Bytes that are not valid read as U+FFFD, and reading goes on behind them.
      {TextEncoding::ShiftJis,
       "a\xA0"
       "b",
       u"a\uFFFDb"},
      {TextEncoding::Utf8,
       "a\xFF"
       "b",
       u"a\uFFFDb"},
      {TextEncoding::Utf16Le, std::string("\x00\xD8\x41\x00", 4), u"\uFFFDA"},  // an unpaired surrogate
      {TextEncoding::Iso2022Jp, "\x1B$Bx", u"\uFFFD"},                          // a double-byte character cut off
      // An unassigned pair, which the converter steps over before it reports
      // it: one U+FFFD, and what follows is read, at the end as in the middle.
      {TextEncoding::EucKr, "\xA2\xE8", u"\uFFFD"},
      {TextEncoding::EucKr,
       "a\xA2\xE8"
       "bc",
       u"a\uFFFDbc"},
      {TextEncoding::EucKr, "\xA2\xE8\xC7\xD1", u"\uFFFD\uD55C"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(encodingName(row.encoding)) + " " + testing::visibleBytes(row.bytes));
    TextCodec codec(row.encoding);
    EXPECT_EQ(codec.decode(row.bytes), row.text);
  }
}

TEST(TextCodec, WritesWhatTheEncodingCannotHoldAsAFallback) {
  const struct {
    TextEncoding encoding;
    std::u16string text;
    Unmappable fallback;
    std::string bytes;
  } rows[] = {
      {TextEncoding::Windows1252, u"\u00E9\u3042", Unmappable::CharacterReference, "\xE9&#12354;"},
      {TextEncoding::Windows1252, u"\u00E9\u3042", Unmappable::JavaEscape, "\xE9\\u3042"},
      {TextEncoding::ShiftJis, u"\u3042\U0001F600", Unmappable::CharacterReference, "\x82\xA0&#128512;"},
      {TextEncoding::ShiftJis, u"\U0001F600", Unmappable::JavaEscape, "\\ud83d\\ude00"},
      // A stateful encoding returns to ASCII before the fallback and at the end.
      {TextEncoding::Iso2022Jp, u"\u3042\U0001F600\u3042", Unmappable::CharacterReference,
       "\x1B$B$\"\x1B(B&#128512;\x1B$B$\"\x1B(B"},
      {TextEncoding::Utf16Be, u"A\U0001F600", Unmappable::CharacterReference,
       std::string("\x00"
                   "A\xD8\x3D\xDE\x00",
                   6)},
      {TextEncoding::XUserDefined, u"a\uF7FF\u00E9", Unmappable::CharacterReference, "a\xFF&#233;"},
      // Half a surrogate pair is no character: no reference names it.
      {TextEncoding::Windows1252, u"\xD800", Unmappable::CharacterReference, "&#65533;"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(encodingName(row.encoding)));
    TextCodec codec(row.encoding);
    EXPECT_TRUE(sameBytes(row.bytes, codec.encode(row.text, row.fallback)));
  }
}

// The conversions copy a leading ASCII run directly; what follows it must
// still be converted, repaired where it is not valid.
TEST(Utf16Text, ConvertsWhatFollowsALeadingAsciiRun) {
  const struct {
    std::u16string utf16;
    std::string utf8;
  } rows[] = {
      {u"", ""},
      {u"VXSERVERSCRIPTABLE", "VXSERVERSCRIPTABLE"},
      {u"caf\u00e9 \u20ac", "caf\xC3\xA9 \xE2\x82\xAC"},
      {u"\u00e9a",
       "\xC3\xA9"
       "a"},
      {u"x\U0001F600y", "x\xF0\x9F\x98\x80y"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(utf8FromUtf16(row.utf16), row.utf8);
    EXPECT_EQ(utf16FromUtf8(row.utf8), row.utf16);
  }
  // An unpaired surrogate and a broken sequence after ASCII become U+FFFD.
  EXPECT_EQ(utf8FromUtf16(std::u16string(u"ab") + char16_t(0xD800) + u"c"),
            "ab\xEF\xBF\xBD"
            "c");
  EXPECT_EQ(utf16FromUtf8("ab\xC3(c"), u"ab\uFFFD(c");
}

}  // namespace
}  // namespace vx
