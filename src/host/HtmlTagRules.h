#pragma once

#include <cstdint>
#include <string_view>

namespace vx {

// The tags whose parsing rules differ from a plain container. Every other tag
// name is Unknown: it opens an element that ends at its own end tag or at its
// parent's end.
enum class HtmlTag : std::uint8_t {
  Unknown = 0,
  // The tags as a packed list, in alphabetical order.
  // clang-format off
  Address, Applet, Area, Article, Aside, Base, Basefont, Bgsound, Blockquote,
  Body, Br, Button, Caption, Center, Col, Colgroup, Dd, Details, Dialog, Dir,
  Div, Dl, Dt, Embed, Fieldset, Figcaption, Figure, Footer, Form, Frame,
  Frameset, H1, H2, H3, H4, H5, H6, Head, Header, Hgroup, Hr, Html, Iframe,
  Img, Input, Keygen, Li, Link, Listing, Main, Marquee, Menu, Meta, Nav,
  Noembed, Noframes, Noscript, Object, Ol, Optgroup, Option, P, Param,
  Plaintext, Pre, Script, Section, Select, Source, Style, Summary, Table,
  Tbody, Td, Template, Textarea, Tfoot, Th, Thead, Title, Tr, Track, Ul, Wbr,
  Xmp,
  // clang-format on
};

// Properties of a tag that the tree builder and the writer consult.
enum HtmlTagProperty : std::uint16_t {
  kVoidTag = 1 << 0,            // never has content or an end tag (BR, INPUT ...)
  kRawTextTag = 1 << 1,         // content is text up to the matching end tag (SCRIPT, TEXTAREA ...)
  kSpecialTag = 1 << 2,         // a structural tag: stray end tags of inline tags stop at it
  kClosesParagraph = 1 << 3,    // its start tag ends an open P
  kScopeBarrier = 1 << 4,       // end tags of block tags do not close elements outside it
  kTableScopeBarrier = 1 << 5,  // table-part tags do not close elements outside it
  kHeadContent = 1 << 6,        // may stand in HEAD; any other start tag ends an open HEAD
  kHeading = 1 << 7,            // H1 to H6
};

// The tag for a name, compared without regard to ASCII case; Unknown for any
// name that is not in the table.
HtmlTag lookupHtmlTag(std::string_view name) noexcept;

// The properties of a tag (0 for Unknown).
std::uint16_t htmlTagProperties(HtmlTag tag) noexcept;

inline bool hasTagProperty(HtmlTag tag, HtmlTagProperty property) noexcept {
  return (htmlTagProperties(tag) & property) != 0;
}

// ASCII case-insensitive equality, the comparison used for tag and attribute names.
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) noexcept;

}  // namespace vx
