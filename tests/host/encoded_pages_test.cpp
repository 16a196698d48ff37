// Pages in legacy encodings and UTF-16 (tests/data/encodings, made by
// make-pages.sh there): each is found in its encoding, written back byte for
// byte, read through the page services as text, and edited in its encoding.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PageTreeTestSupport.h"
#include "host/EncodingSniffer.h"
#include "host/HtmlDocument.h"
#include "host/PageServices.h"
#include "host/Utf16Text.h"
#include "hostapi/HostInterfaces.h"

namespace vx {
namespace {

using testing::readFileBytes;
using testing::sameBytes;

struct EncodedPage {
  std::string file;
  std::string encoding;
  EncodingSource source;
  std::string phrase;  // UTF-8: the text of the P element and its title
};

const EncodedPage kPages[] = {
    {"windows-1252", "windows-1252", EncodingSource::Meta, "Crème brûlée, 5 € – “très” bien"},
    {"iso-8859-2", "ISO-8859-2", EncodingSource::Meta, "Łódź, Kraków, Gdańsk"},
    {"shift_jis", "Shift_JIS", EncodingSource::Meta, "ようこそ①、表示テスト"},
    {"euc-jp", "EUC-JP", EncodingSource::Meta, "ようこそ、表示テスト"},
    {"iso-2022-jp", "ISO-2022-JP", EncodingSource::Meta, "ようこそ、表示テスト"},
    {"gbk", "GBK", EncodingSource::Meta, "欢迎光临，谢谢"},
    {"big5", "Big5", EncodingSource::Meta, "歡迎光臨，謝謝"},
    {"euc-kr", "EUC-KR", EncodingSource::Meta, "어서 오세요, 감사합니다"},
    {"utf-16le", "UTF-16LE", EncodingSource::ByteOrderMark, "¡Bienvenido! ようこそ"},
    {"utf-16be", "UTF-16BE", EncodingSource::ByteOrderMark, "¡Bienvenido! ようこそ"},
};

std::string fixture(const std::string& name) {
  return readFileBytes(std::string(VX_TEST_DATA_DIR) + "/encodings/" + name + ".html");
}

HtmlDocument loadSniffed(const std::string& bytes, SniffedEncoding& found) {
  found = sniffEncoding(bytes, std::nullopt);
  HtmlDocument document;
  const HtmlParseResult result =
      document.load(std::make_unique<StringPageBytes>(bytes), found.encoding, found.byteOrderMarkLength);
  EXPECT_EQ(result.status, HtmlParseStatus::Ok);
  return document;
}

// The element of the first P tag, through the page services.
ComPtr<IHTMLElement> paragraph(const PageServices& page) {
  ComPtr<IHTMLNode> node;
  EXPECT_EQ(page.treeExpert->FindNode(BStr(u"P"), 0, node.put()), S_OK);
  ComPtr<IUnknown> element;
  ComPtr<IHTMLElement> typed;
  if (node && node->GetElement(element.put()) == S_OK && element) {
    element->QueryInterface(IHTMLElement::iid, typed.putVoid());
  }
  return typed;
}

TEST(EncodedPages, EachIsFoundInItsEncodingAndWrittenBackByteForByte) {
  for (const EncodedPage& page : kPages) {
    SCOPED_TRACE(page.file);
    const std::string bytes = fixture(page.file);
    ASSERT_FALSE(bytes.empty());
    SniffedEncoding found;
    const HtmlDocument document = loadSniffed(bytes, found);
    EXPECT_EQ(encodingName(found.encoding), page.encoding);
    EXPECT_EQ(found.source, page.source);
    EXPECT_EQ(document.encoding(), found.encoding);
    EXPECT_TRUE(sameBytes(bytes, document.toHtml()));
    // The tree sees the markup, not bytes of characters that look like it.
    EXPECT_TRUE(document.findElement("body").hasAttribute("RequestStart"));
    EXPECT_TRUE(document.findElement("h1").firstChild());
  }
}

TEST(EncodedPages, ServicesReadTextsAndWriteEditsInThePagesEncoding) {
  for (const EncodedPage& page : kPages) {
    SCOPED_TRACE(page.file);
    SniffedEncoding found;
    PageServices services = makePageServices(loadSniffed(fixture(page.file), found), u"page.html");
    const ComPtr<IHTMLElement> element = paragraph(services);
    ASSERT_TRUE(element);
    BStr title;
    ASSERT_EQ(element->GetAttribute(BStr(u"title"), &title), S_OK);
    EXPECT_EQ(title.str(), utf16FromUtf8(page.phrase));

    // U+1F600 has no place in a legacy encoding: it becomes &#128512;.
    ASSERT_EQ(element->SetAttribute(BStr(u"title"), BStr(utf16FromUtf8(page.phrase + " \xF0\x9F\x98\x80"))), S_OK);
    EXPECT_TRUE(sameBytes(fixture(page.file + ".edited"), services.html()));
  }
}

TEST(EncodedPages, AWrongLabelStillGivesEveryByteBack) {
  // Shift_JIS bytes under a UTF-8 label: read as UTF-8, shown with U+FFFD, kept.
  const std::string bytes = fixture("wrong-label");
  SniffedEncoding found;
  PageServices services = makePageServices(loadSniffed(bytes, found), u"page.html");
  EXPECT_EQ(found.encoding, TextEncoding::Utf8);
  EXPECT_EQ(found.source, EncodingSource::Meta);
  EXPECT_TRUE(sameBytes(bytes, services.html()));
  BStr title;
  ASSERT_EQ(paragraph(services)->GetAttribute(BStr(u"title"), &title), S_OK);
  EXPECT_NE(title.str().find(u'\uFFFD'), std::u16string::npos);
}

TEST(EncodedPages, ConvertedPagesKeepInvalidBytesAndModesAroundEdits) {
  // UTF-16LE with an unpaired surrogate in the text: kept as it was.
  const std::string utf16(std::string("<\0p\0>\0\x00\xD8x\0<\0/\0p\0>\0", 18));
  HtmlDocument document;
  ASSERT_EQ(document.load(utf16, TextEncoding::Utf16Le).status, HtmlParseStatus::Ok);
  EXPECT_TRUE(sameBytes(utf16, document.toHtml()));
  document.findElement("p").setAttribute("id", "\xC3\xA9");  // é, given in the tree's UTF-8
  EXPECT_TRUE(
      sameBytes(std::string("<\0p\0 \0i\0d\0=\0\"\0\xE9\0\"\0>\0\x00\xD8x\0<\0/\0p\0>\0", 32), document.toHtml()));

  // ISO-2022-JP: an edit after a run that ends in double-byte mode starts
  // with a return to ASCII; the run after it brings its own escape, and no two
  // escape sequences meet.
  const std::string jis = "<b>\x1B$B$\"\x1B(B</b>";  // <b>あ</b>
  ASSERT_EQ(document.load(jis, TextEncoding::Iso2022Jp).status, HtmlParseStatus::Ok);
  EXPECT_TRUE(sameBytes(jis, document.toHtml()));
  HtmlNode bold = document.findElement("b");
  bold.insertChild(bold.firstChild(), document.createText("x\xE3\x81\x84"));  // xい
  EXPECT_TRUE(sameBytes("<b>\x1B$B$\"\x1B(Bx\x1B$B$$\x1B(B</b>", document.toHtml()));
  bold.insertChild(HtmlNode(), document.createText("y"));
  EXPECT_TRUE(sameBytes("<b>y\x1B$B$\"\x1B(Bx\x1B$B$$\x1B(B</b>", document.toHtml()));

  // UTF-16 of an odd length is no UTF-16 at all.
  EXPECT_EQ(document.load(std::string("<\0p", 3), TextEncoding::Utf16Le).status, HtmlParseStatus::OddUtf16Length);
  EXPECT_FALSE(document.root().firstChild());
}

}  // namespace
}  // namespace vx
