#pragma once

#include <cstdint>

namespace vx {

struct HtmlNodeStore;

enum class HtmlParseStatus {
  Ok,
  InputTooLarge,   // the page does not fit 31-bit offsets; the document is left empty
  OddUtf16Length,  // UTF-16 with an odd number of bytes; the document is left empty
};

struct HtmlParseResult {
  HtmlParseStatus status = HtmlParseStatus::Ok;
  std::uint32_t offset = 0;  // where parsing stopped: the page's size on success
};

// Builds the tree of `store.source` into `store`, whose node arrays hold only
// the document node. Any byte sequence parses: every byte ends up in exactly
// one token, so writing the untouched tree gives the source back. The
// structure follows what browsers build for tag soup, without inventing
// elements the page does not contain:
//  - SCRIPT, STYLE, TEXTAREA, TITLE, XMP, IFRAME, NOEMBED, NOFRAMES and
//    PLAINTEXT hold their content as one text node;
//  - void tags (BR, INPUT, IMG ...) take no content; "/>" ends other tags only
//    when their name has a colon (server-side custom tags such as JSP tags);
//  - end tags that HTML lets authors leave out are implied (P, LI, DT, DD,
//    OPTION, OPTGROUP, TR, TD, TH, THEAD, TBODY, TFOOT, HEAD);
//  - an end tag closes the nearest open element of its name unless a
//    structural boundary lies between them; one that closes nothing is kept as
//    a stray end tag node;
//  - an unterminated tag makes the rest of the source one text node, an
//    unterminated comment, declaration or server block runs to the end.
// A page in the opaque "replacement" encoding is one text node.
void buildHtmlTree(HtmlNodeStore& store);

}  // namespace vx
