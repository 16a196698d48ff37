/*
 * Checks lookupHtmlTag against a table of known tag names. Each name must find the HtmlTag at its
 * position in the table, whether written in lower, upper or mixed case. Names not in the table
 * must give Unknown. The table must follow the enum's order, and a compile-time check ties its
 * length to Xmp's value.
 */
#include "host/HtmlTagRules.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

namespace vx {
namespace {

// Every known tag name, in the order of the HtmlTag values (Unknown excluded).
constexpr std::array<std::string_view, 85> kAllNames = {
    "address",   "applet",   "area",     "article",  "aside",  "base",     "basefont", "bgsound",    "blockquote",
    "body",      "br",       "button",   "caption",  "center", "col",      "colgroup", "dd",         "details",
    "dialog",    "dir",      "div",      "dl",       "dt",     "embed",    "fieldset", "figcaption", "figure",
    "footer",    "form",     "frame",    "frameset", "h1",     "h2",       "h3",       "h4",         "h5",
    "h6",        "head",     "header",   "hgroup",   "hr",     "html",     "iframe",   "img",        "input",
    "keygen",    "li",       "link",     "listing",  "main",   "marquee",  "menu",     "meta",       "nav",
    "noembed",   "noframes", "noscript", "object",   "ol",     "optgroup", "option",   "p",          "param",
    "plaintext", "pre",      "script",   "section",  "select", "source",   "style",    "summary",    "table",
    "tbody",     "td",       "template", "textarea", "tfoot",  "th",       "thead",    "title",      "tr",
    "track",     "ul",       "wbr",      "xmp",
};
// The test maps index i to HtmlTag(i + 1), so Xmp, the last name, must have the value 85, which is
// the table's length. If a name is dropped here, or an enum value is inserted before Xmp, the
// build stops.
static_assert(kAllNames.size() == static_cast<std::size_t>(HtmlTag::Xmp));

// Uppercases ASCII letters only, by offset arithmetic, and leaves every other byte as it is. It
// does not consult the locale.
std::string upper(std::string_view name) {
  std::string result(name);
  for (char& c : result) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  return result;
}

TEST(HtmlTagRules, EveryKnownNameFindsItsTagInAnyCase) {
  for (std::size_t i = 0; i < kAllNames.size(); ++i) {
    // The + 1 follows the enum numbering, in which the first named tag comes right after the value
    // the table leaves out.
    const auto expected = static_cast<HtmlTag>(i + 1);
    const std::string_view name = kAllNames[i];
    EXPECT_EQ(lookupHtmlTag(name), expected) << name;
    EXPECT_EQ(lookupHtmlTag(upper(name)), expected) << upper(name);
    std::string mixed(name);
    // Only the last character is uppercased, so "div" becomes "diV". For "h1" through "h6" the
    // last character is a digit and stays as it is, so their mixed form is the same as the
    // lower-case one.
    mixed[mixed.size() - 1] = upper(name.substr(name.size() - 1))[0];
    EXPECT_EQ(lookupHtmlTag(mixed), expected) << mixed;
  }
}

TEST(HtmlTagRules, NamesOutsideTheTableAreUnknown) {
  // Covers real HTML names missing from the table ("a", "abbr") and prefixes ("tabl", "h"). Also
  // covers longer words ("tablex", "addresses"), an out-of-range heading ("h7"), a leading digit
  // or symbol, embedded whitespace and the empty string.
  for (std::string_view name : {"", "a", "abbr", "addresses", "h7", "h", "tablex", "tabl", "zz", "1h", "@div",
                                "blockquotes", "figcaptions", "x", "spa n", "div\n", "\xc3\xa4"}) {
    EXPECT_EQ(lookupHtmlTag(name), HtmlTag::Unknown) << name;
  }
}

}  // namespace
}  // namespace vx
