// Finding a page's encoding: byte order mark, the user's choice, the meta
// prescan, UTF-8, a guess; and a META beyond the prescan that changes an
// encoding that was only assumed.

#include "host/EncodingSniffer.h"

#include <gtest/gtest.h>

#include <string>

#include "PageTreeTestSupport.h"
#include "host/PageLoader.h"

namespace vx {
namespace {

std::string nameOf(std::optional<TextEncoding> encoding) {
  return encoding ? std::string(encodingName(*encoding)) : "(none)";
}

TEST(EncodingSniffer, PrescanFindsTheMetaDeclaration) {
  const std::string padding(1000, ' ');
  const struct {
    std::string page;
    std::string expected;  // the encoding's name, "(none)" when none is found
  } rows[] = {
      {"<meta charset=\"shift_jis\">", "Shift_JIS"},
      {"<META CHARSET='Big5'>", "Big5"},
      {"<meta charset=euc-kr>", "EUC-KR"},
      {"<meta/charset=gbk>", "GBK"},
      {"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-2\">", "ISO-8859-2"},
      // Attribute order does not matter; the pragma may follow the content.
      {"<meta content=\"text/html; charset=koi8-r\" http-equiv=\"content-type\">", "KOI8-R"},
      {"<meta content='text/html;charset=\"windows-1251\"' http-equiv=Content-Type>", "windows-1251"},
      {"<meta content=\"text/html; charset = 'euc-jp'\" http-equiv=\"Content-Type\">", "EUC-JP"},
      // A content attribute without the pragma declares nothing.
      {"<meta content=\"text/html; charset=euc-jp\">", "(none)"},
      // Only the first attribute of a name counts.
      {"<meta charset=big5 charset=euc-kr>", "Big5"},
      // charset= wins over a content attribute seen before it.
      {"<meta http-equiv=content-type content='charset=euc-jp' charset=gbk>", "GBK"},
      // UTF-16 labels in a meta read as UTF-8; x-user-defined as windows-1252.
      {"<meta charset=utf-16>", "UTF-8"},
      {"<meta charset=utf-16be>", "UTF-8"},
      {"<meta charset=x-user-defined>", "windows-1252"},
      // Unknown labels declare nothing, and the prescan looks on.
      {"<meta charset=klingon><meta charset=latin1>", "windows-1252"},
      // Comments, other tags and their attribute values are stepped over.
      {"<!-- <meta charset=big5> --><meta charset=gbk>", "GBK"},
      {"<!--><meta charset=big5>", "Big5"},  // "<!-->" is a whole comment
      {"<title a='<meta charset=big5>'><meta charset=euc-kr>", "EUC-KR"},
      {"<!DOCTYPE html><?xml version='1.0' encoding='big5'?><meta charset=euc-kr>", "EUC-KR"},
      {"<p title=\"x\"><meta charset=gbk>", "GBK"},
      // Not a META tag.
      {"<metadata charset=big5>", "(none)"},
      {"<!-- <meta charset=big5>", "(none)"},  // an unclosed comment hides the rest
      // Only the first 1024 bytes are looked at.
      {padding + "<meta charset=big5>", "Big5"},
      {padding + "<meta charset=\"big5-hkscs\"     >", "(none)"},  // runs past byte 1024
      {padding + padding + "<meta charset=big5>", "(none)"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.page.size() > 200
                     ? "(" + std::to_string(row.page.size()) + " bytes) " + row.page.substr(row.page.size() - 40)
                     : row.page);
    EXPECT_EQ(nameOf(prescanForMetaCharset(row.page)), row.expected);
  }
}

TEST(EncodingSniffer, StepsComeInTheStandardsOrder) {
  const std::string meta = "<meta charset=euc-kr>caf\xC3\xA9";
  const struct {
    std::string bytes;
    std::optional<TextEncoding> option;
    std::string name;
    EncodingSource source;
    std::size_t byteOrderMark;
  } rows[] = {
      {"\xEF\xBB\xBF" + meta, TextEncoding::ShiftJis, "UTF-8", EncodingSource::ByteOrderMark, 3},
      {std::string("\xFF\xFE<\0", 4), std::nullopt, "UTF-16LE", EncodingSource::ByteOrderMark, 2},
      {std::string("\xFE\xFF\0<", 4), TextEncoding::Big5, "UTF-16BE", EncodingSource::ByteOrderMark, 2},
      {meta, TextEncoding::ShiftJis, "Shift_JIS", EncodingSource::Option, 0},
      {meta, std::nullopt, "EUC-KR", EncodingSource::Meta, 0},
      {"caf\xC3\xA9 cr\xC3\xA8me", std::nullopt, "UTF-8", EncodingSource::Utf8, 0},
      {"plain ASCII", std::nullopt, "UTF-8", EncodingSource::Utf8, 0},
      {"", std::nullopt, "UTF-8", EncodingSource::Utf8, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::visibleBytes(row.bytes));
    const SniffedEncoding found = sniffEncoding(row.bytes, row.option);
    EXPECT_EQ(encodingName(found.encoding), row.name);
    EXPECT_EQ(found.source, row.source);
    EXPECT_EQ(found.byteOrderMarkLength, row.byteOrderMark);
  }
}

TEST(EncodingSniffer, GuessesAPageThatDeclaresNothingAndIsNotUtf8) {
  std::string eucJp;
  for (int i = 0; i < 40; ++i)
    eucJp += "\xC6\xFC\xCB\xDC\xB8\xEC\xA4\xCE\xA5\xDA\xA1\xBC\xA5\xB8\xA4\xC7\xA4\xB9\xA1\xA3";
  const struct {
    std::string bytes;
    std::string name;
  } rows[] = {
      {"<p>Le caf\xE9 cr\xE8me est tr\xE8s bon, et la cr\xE8me br\xFBl\xE9\x65 aussi. Voil\xE0 le menu.</p>",
       "windows-1252"},
      {"<p>" + eucJp + "</p>", "EUC-JP"},
      // Nothing the detector recognises: windows-1252, as browsers fall back to.
      {"\x80\x81\x82", "windows-1252"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const SniffedEncoding found = sniffEncoding(row.bytes, std::nullopt);
    EXPECT_EQ(found.source, EncodingSource::Guess);
    EXPECT_EQ(encodingName(found.encoding), row.name);
  }
}

TEST(EncodingSniffer, TellsUtf8FromLookAlikes) {
  const struct {
    std::string bytes;
    bool valid;
  } rows[] = {
      {"", true},
      {"ascii only, longer than eight bytes", true},
      {"\xC3\xA9\xE3\x81\x82\xF0\x9F\x98\x80", true},
      {"\xC0\xAF", false},          // an overlong form of '/'
      {"\xED\xA0\x80", false},      // a surrogate
      {"\xF4\x90\x80\x80", false},  // above U+10FFFF
      {"abc\xE3\x81", false},       // cut off
      {"\x80", false},              // a continuation byte alone
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::visibleBytes(row.bytes));
    EXPECT_EQ(isValidUtf8(row.bytes), row.valid);
  }
}

// Pages whose META stands behind a comment longer than the prescan reads:
// while the encoding is only assumed, the first META that names one decides,
// and the page is read again in it.
TEST(EncodingSniffer, LateMetaChangesAnAssumedEncoding) {
  const std::string comment = "<!--" + std::string(1100, '-') + "-->";
  const std::string latin2Text = "<p>\xB1\xE6</p>";  // a and c with ogonek and acute in ISO-8859-2
  struct Row {
    std::string page;
    std::optional<TextEncoding> option;
    std::string encoding;  // what the page is read in
    EncodingSource source;
  };
  const Row rows[] = {
      // ASCII, so valid UTF-8 first.
      {comment + "<meta charset=\"iso-8859-2\">", std::nullopt, "ISO-8859-2", EncodingSource::Meta},
      {comment + "<META HTTP-EQUIV=Content-Type CONTENT=\"text/html; CHARSET=windows-1251\">", std::nullopt,
       "windows-1251", EncodingSource::Meta},
      // A guess, and the META names another encoding: read again in it.
      {comment + "<meta charset=iso-8859-2>" + latin2Text, std::nullopt, "ISO-8859-2", EncodingSource::Meta},
      // Only the first META that names an encoding counts; unknown labels name none.
      {comment + "<meta charset=nonsense><meta charset=koi8-r><meta charset=iso-8859-2>", std::nullopt, "KOI8-R",
       EncodingSource::Meta},
      // A UTF-16 label reads as UTF-8, so the same encoding as assumed: the META is the source.
      {comment + "<meta charset=utf-16le>", std::nullopt, "UTF-8", EncodingSource::Meta},
      // Character references in the value are decoded as the tokenizer does.
      {comment + "<meta charset=\"iso-8859-&#50;\">", std::nullopt, "ISO-8859-2", EncodingSource::Meta},
      // A META in a comment or a script is no element; the page stays as assumed.
      {comment + "<!--<meta charset=iso-8859-2>--><script>'<meta charset=iso-8859-2>'</script>", std::nullopt, "UTF-8",
       EncodingSource::Utf8},
      // Named by the user: certain, the META does not change it.
      {comment + "<meta charset=iso-8859-2>", TextEncoding::Windows1252, "windows-1252", EncodingSource::Option},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::visibleBytes(row.page.substr(comment.size())));
    SniffedEncoding sniffed = sniffEncoding(row.page, row.option);
    HtmlDocument tree;
    ASSERT_EQ(loadSniffedPage(tree, std::make_unique<StringPageBytes>(row.page), sniffed).status, HtmlParseStatus::Ok);
    EXPECT_EQ(encodingName(sniffed.encoding), row.encoding);
    EXPECT_EQ(sniffed.source, row.source);
    EXPECT_EQ(tree.encoding(), sniffed.encoding);
    EXPECT_TRUE(testing::sameBytes(row.page, tree.toHtml()));  // read again, still written back byte for byte
  }
  // The text of a page read again is read in the named encoding.
  const std::string page = comment + "<meta charset=iso-8859-2>" + latin2Text;
  SniffedEncoding sniffed = sniffEncoding(page, std::nullopt);
  ASSERT_EQ(sniffed.source, EncodingSource::Guess);
  HtmlDocument tree;
  ASSERT_EQ(loadSniffedPage(tree, std::make_unique<StringPageBytes>(page), sniffed).status, HtmlParseStatus::Ok);
  const HtmlNode paragraph = tree.findElement("p");
  ASSERT_TRUE(paragraph.firstChild());
  EXPECT_EQ(paragraph.firstChild().text(), "\xB1\xE6");
  EXPECT_EQ(tree.textEncoding(), TextEncoding::Iso8859_2);
}

}  // namespace
}  // namespace vx
