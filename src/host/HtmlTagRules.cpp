/*
 * Maps tag names to HtmlTag values and their property bits, all from one alphabetically sorted
 * table. At compile time the table is turned into two lookups: an array of properties indexed by
 * enum value, and the run of table entries for each first letter a-z. A name lookup lowercases the
 * first byte to pick that letter's run, then compares only entries of equal length. The
 * static_assert on order keeps each letter's entries adjacent, which the run lookup depends on, so
 * a new tag must be inserted in its alphabetical place.
 */
#include "host/HtmlTagRules.h"

#include <array>

namespace vx {
namespace {

// properties is an OR of HtmlTagProperty bits; a tag with no row here, Unknown included, reads as
// 0.
struct TagEntry {
  std::string_view name;  // lower case; the table is sorted by it
  HtmlTag tag;
  std::uint16_t properties;
};

// One-letter aliases for the property bits, used in the table rows: S | V | H, as on BASE, LINK
// and META, marks a special, void tag that may stand in HEAD.
constexpr std::uint16_t V = kVoidTag;
constexpr std::uint16_t R = kRawTextTag;
constexpr std::uint16_t S = kSpecialTag;
constexpr std::uint16_t P = kClosesParagraph;
constexpr std::uint16_t B = kScopeBarrier;
constexpr std::uint16_t T = kTableScopeBarrier;
constexpr std::uint16_t H = kHeadContent;
constexpr std::uint16_t N = kHeading;

// Names must be lower case and begin with a-z, because makeRangesByFirstLetter indexes by name[0]
// - 'a' and the lookup compares a lowercased input against them. OPTGROUP and OPTION carry no
// bits, so they are neither special nor paragraph-closing.
constexpr std::array kTags = {
    TagEntry{"address", HtmlTag::Address, S | P},
    TagEntry{"applet", HtmlTag::Applet, S | B},
    TagEntry{"area", HtmlTag::Area, S | V},
    TagEntry{"article", HtmlTag::Article, S | P},
    TagEntry{"aside", HtmlTag::Aside, S | P},
    TagEntry{"base", HtmlTag::Base, S | V | H},
    TagEntry{"basefont", HtmlTag::Basefont, S | V | H},
    TagEntry{"bgsound", HtmlTag::Bgsound, S | V | H},
    TagEntry{"blockquote", HtmlTag::Blockquote, S | P},
    TagEntry{"body", HtmlTag::Body, S},
    TagEntry{"br", HtmlTag::Br, S | V},
    TagEntry{"button", HtmlTag::Button, S},
    TagEntry{"caption", HtmlTag::Caption, S | B},
    TagEntry{"center", HtmlTag::Center, S | P},
    TagEntry{"col", HtmlTag::Col, S | V},
    TagEntry{"colgroup", HtmlTag::Colgroup, S},
    TagEntry{"dd", HtmlTag::Dd, S | P},
    TagEntry{"details", HtmlTag::Details, S | P},
    TagEntry{"dialog", HtmlTag::Dialog, P},
    TagEntry{"dir", HtmlTag::Dir, S | P},
    TagEntry{"div", HtmlTag::Div, S | P},
    TagEntry{"dl", HtmlTag::Dl, S | P},
    TagEntry{"dt", HtmlTag::Dt, S | P},
    TagEntry{"embed", HtmlTag::Embed, S | V},
    TagEntry{"fieldset", HtmlTag::Fieldset, S | P},
    TagEntry{"figcaption", HtmlTag::Figcaption, S | P},
    TagEntry{"figure", HtmlTag::Figure, S | P},
    TagEntry{"footer", HtmlTag::Footer, S | P},
    TagEntry{"form", HtmlTag::Form, S | P},
    TagEntry{"frame", HtmlTag::Frame, S | V},
    TagEntry{"frameset", HtmlTag::Frameset, S},
    TagEntry{"h1", HtmlTag::H1, S | P | N},
    TagEntry{"h2", HtmlTag::H2, S | P | N},
    TagEntry{"h3", HtmlTag::H3, S | P | N},
    TagEntry{"h4", HtmlTag::H4, S | P | N},
    TagEntry{"h5", HtmlTag::H5, S | P | N},
    TagEntry{"h6", HtmlTag::H6, S | P | N},
    TagEntry{"head", HtmlTag::Head, S},
    TagEntry{"header", HtmlTag::Header, S | P},
    TagEntry{"hgroup", HtmlTag::Hgroup, S | P},
    TagEntry{"hr", HtmlTag::Hr, S | V | P},
    TagEntry{"html", HtmlTag::Html, S | B | T},
    TagEntry{"iframe", HtmlTag::Iframe, S | R},
    TagEntry{"img", HtmlTag::Img, S | V},
    TagEntry{"input", HtmlTag::Input, S | V},
    TagEntry{"keygen", HtmlTag::Keygen, S | V},
    TagEntry{"li", HtmlTag::Li, S | P},
    TagEntry{"link", HtmlTag::Link, S | V | H},
    TagEntry{"listing", HtmlTag::Listing, S | P},
    TagEntry{"main", HtmlTag::Main, S | P},
    TagEntry{"marquee", HtmlTag::Marquee, S | B},
    TagEntry{"menu", HtmlTag::Menu, S | P},
    TagEntry{"meta", HtmlTag::Meta, S | V | H},
    TagEntry{"nav", HtmlTag::Nav, S | P},
    TagEntry{"noembed", HtmlTag::Noembed, S | R},
    TagEntry{"noframes", HtmlTag::Noframes, S | R | H},
    TagEntry{"noscript", HtmlTag::Noscript, S | H},
    TagEntry{"object", HtmlTag::Object, S | B},
    TagEntry{"ol", HtmlTag::Ol, S | P},
    TagEntry{"optgroup", HtmlTag::Optgroup, 0},
    TagEntry{"option", HtmlTag::Option, 0},
    TagEntry{"p", HtmlTag::P, S | P},
    TagEntry{"param", HtmlTag::Param, S | V},
    TagEntry{"plaintext", HtmlTag::Plaintext, S | R | P},
    TagEntry{"pre", HtmlTag::Pre, S | P},
    TagEntry{"script", HtmlTag::Script, S | R | H},
    TagEntry{"section", HtmlTag::Section, S | P},
    TagEntry{"select", HtmlTag::Select, S},
    TagEntry{"source", HtmlTag::Source, S | V},
    TagEntry{"style", HtmlTag::Style, S | R | H},
    TagEntry{"summary", HtmlTag::Summary, S | P},
    TagEntry{"table", HtmlTag::Table, S | B | T},
    TagEntry{"tbody", HtmlTag::Tbody, S},
    TagEntry{"td", HtmlTag::Td, S | B},
    TagEntry{"template", HtmlTag::Template, S | B | T | H},
    TagEntry{"textarea", HtmlTag::Textarea, S | R},
    TagEntry{"tfoot", HtmlTag::Tfoot, S},
    TagEntry{"th", HtmlTag::Th, S | B},
    TagEntry{"thead", HtmlTag::Thead, S},
    TagEntry{"title", HtmlTag::Title, S | R | H},
    TagEntry{"tr", HtmlTag::Tr, S},
    TagEntry{"track", HtmlTag::Track, S | V},
    TagEntry{"ul", HtmlTag::Ul, S | P},
    TagEntry{"wbr", HtmlTag::Wbr, S | V},
    TagEntry{"xmp", HtmlTag::Xmp, S | R | P},
};

// The strict < also rejects duplicate names, and the check runs at compile time.
constexpr bool tableIsSorted() {
  for (std::size_t i = 1; i < kTags.size(); ++i) {
    if (!(kTags[i - 1].name < kTags[i].name)) return false;
  }
  return true;
}
static_assert(tableIsSorted(),
              "the tag table must stay sorted: the lookup takes the entries of a first letter as one run");

// One properties slot per HtmlTag value, built from the table.
constexpr std::array<std::uint16_t, static_cast<std::size_t>(HtmlTag::Xmp) + 1> makePropertiesByTag() {
  // Value-initialized to zero, so an enum value without a table row has no properties.
  std::array<std::uint16_t, static_cast<std::size_t>(HtmlTag::Xmp) + 1> byTag{};
  for (const TagEntry& entry : kTags) byTag[static_cast<std::size_t>(entry.tag)] = entry.properties;
  return byTag;
}
constexpr auto kPropertiesByTag = makePropertiesByTag();

// Only A-Z are folded; any other byte, including non-ASCII, passes unchanged, so such names never
// match a table entry.
constexpr char toLowerAscii(char c) noexcept { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The run of the sorted table whose names start with each letter a-z.
struct LetterRange {
  // An empty run has begin == end, which is {0, 0} for letters with no tag, such as 'j'.
  std::uint8_t begin = 0;
  std::uint8_t end = 0;
};
constexpr std::array<LetterRange, 26> makeRangesByFirstLetter() {
  static_assert(kTags.size() < 256, "ranges are kept in bytes");
  std::array<LetterRange, 26> ranges{};
  for (std::size_t i = 0; i < kTags.size(); ++i) {
    LetterRange& range = ranges[static_cast<std::size_t>(kTags[i].name[0] - 'a')];
    // A still-empty run marks the letter's first entry, and end moves forward with each later one.
    // For example, 'a' covers address to aside, entries 0 to 4, so its run is {0, 5}.
    if (range.begin == range.end) range.begin = static_cast<std::uint8_t>(i);
    range.end = static_cast<std::uint8_t>(i + 1);
  }
  return ranges;
}
constexpr auto kRangesByFirstLetter = makeRangesByFirstLetter();

}  // namespace

HtmlTag lookupHtmlTag(std::string_view name) noexcept {
  // Called for every start and end tag of a page: the first letter picks the
  // few entries that can match, and only an entry of the same length is
  // compared, by hand (names are at most ten bytes, shorter than a call).
  constexpr std::size_t kLongestName = 10;  // "blockquote", "figcaption"
  // Empty names and names longer than any table entry fail before the table is touched.
  if (name.empty() || name.size() > kLongestName) return HtmlTag::Unknown;
  const char first = toLowerAscii(name[0]);
  if (first < 'a' || first > 'z') return HtmlTag::Unknown;
  const LetterRange range = kRangesByFirstLetter[static_cast<std::size_t>(first - 'a')];
  for (std::size_t e = range.begin; e < range.end; ++e) {
    const std::string_view candidate = kTags[e].name;
    if (candidate.size() != name.size()) continue;
    // Position 0 is skipped because its lowercased value chose the run, and every name in that run
    // starts with it. For example, "TD" picks the 't' run, passes over table and tbody by length,
    // and matches td once 'D' folds to 'd'.
    std::size_t i = 1;
    while (i < name.size() && toLowerAscii(name[i]) == candidate[i]) ++i;
    if (i == name.size()) return kTags[e].tag;
  }
  return HtmlTag::Unknown;
}

std::uint16_t htmlTagProperties(HtmlTag tag) noexcept {
  const auto index = static_cast<std::size_t>(tag);
  // Guards against a cast HtmlTag beyond the table; Unknown maps to slot 0, which no row fills, so
  // it yields 0.
  return index < kPropertiesByTag.size() ? kPropertiesByTag[index] : 0;
}

// Sizes are compared first so the loop stays within both views; only ASCII letters are folded.
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (toLowerAscii(a[i]) != toLowerAscii(b[i])) return false;
  }
  return true;
}

}  // namespace vx
