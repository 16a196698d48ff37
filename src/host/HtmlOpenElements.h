#pragma once

// The tree builder's stack of open elements, with constant-time answers to
// "which is the innermost open element of these tags, unless a boundary lies
// between it and the current one?" so that deep pages parse in linear time.
// Internal to the parser.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "host/HtmlTagRules.h"

namespace vx {

struct HtmlNodeStore;

class HtmlOpenElements {
 public:
  // Sets of tags at which a search for an open element gives up.
  enum Boundary : std::uint8_t {
    kScope,           // APPLET, CAPTION, HTML, TABLE, TD, TH, MARQUEE, OBJECT, TEMPLATE
    kButtonScope,     // the scope and BUTTON
    kListItemScope,   // the scope, OL and UL
    kListItemSearch,  // structural tags but ADDRESS, DIV and P
    kTableScope,      // HTML, TABLE, TEMPLATE
    kRowSearch,       // TABLE, TBODY, THEAD, TFOOT, HTML, TEMPLATE
    kCellSearch,      // those and TR
    kStructural,      // every structural (special) tag
    kNoBoundary,
  };

  // Starts with the document node open at position 0.
  explicit HtmlOpenElements(HtmlNodeStore& store);

  std::size_t size() const noexcept { return open_.size(); }
  std::uint32_t node(std::size_t position) const noexcept { return open_[position].node; }
  HtmlTag tag(std::size_t position) const noexcept { return open_[position].tag; }
  std::uint32_t currentNode() const noexcept { return open_.back().node; }
  HtmlTag currentTag() const noexcept { return open_.back().tag; }

  // Opens an element; `name` must stay valid while it is open.
  void push(std::uint32_t node, HtmlTag tag, std::string_view name);

  // Position of the innermost open element whose tag is one of `tags`, or 0
  // when there is none or an element of `boundary` stands further in. An
  // element that is both wanted and a boundary is found.
  std::size_t find(std::initializer_list<HtmlTag> tags, Boundary boundary) const noexcept;
  // The same for an element of a tag outside the table, by name (ASCII case-insensitive).
  std::size_t findByName(std::string_view name, Boundary boundary) const noexcept;

  // Closes the element at `position` and every one inside it, marking them as
  // ended without an end tag and their subtrees as ending with the last node
  // made. Position 0 (the document) is never closed.
  void closeFrom(std::size_t position);

 private:
  static constexpr std::size_t kTagCount = static_cast<std::size_t>(HtmlTag::Xmp) + 1;
  static constexpr std::size_t kNameBuckets = 256;

  struct OpenElement {
    std::uint32_t node;
    HtmlTag tag;
    std::uint8_t nameBucket;
    std::string_view name;
    // For each boundary set, the position of the innermost open element of
    // that set at or below this one (0 when none).
    std::array<std::uint32_t, kNoBoundary> boundaryAtOrBelow;
  };

  std::uint32_t boundaryPosition(Boundary boundary) const noexcept {
    return boundary == kNoBoundary ? 0 : open_.back().boundaryAtOrBelow[boundary];
  }
  std::uint8_t bucketOf(std::string_view name) const noexcept;

  HtmlNodeStore& store_;
  std::vector<OpenElement> open_;
  // Positions of open elements per known tag, and per name bucket for the others.
  std::array<std::vector<std::uint32_t>, kTagCount> byTag_;
  std::array<std::vector<std::uint32_t>, kNameBuckets> byNameBucket_;
};

}  // namespace vx
