/*
 * Keeps the parser's stack of open elements, plus lists of the stack positions of the open
 * elements of each known tag and of each name bucket for unknown tags, so the innermost open
 * element of a tag is the last entry of its list. Each element pushed copies the boundary
 * positions of the one below it and overwrites those of the sets its tag belongs to, so the
 * innermost boundary of any set is read from the top element alone. push and closeFrom add and
 * remove list entries in stack order, which keeps that invariant.
 */
#include "host/HtmlOpenElements.h"

#include "host/HtmlNodeStore.h"

namespace vx {
namespace {

bool isOneOf(HtmlTag tag, std::initializer_list<HtmlTag> tags) noexcept {
  for (HtmlTag candidate : tags) {
    if (candidate == tag) return true;
  }
  return false;
}

// kListItemSearch is the special tags but ADDRESS, DIV and P; kCellSearch is the row-search set
// plus TR.
bool belongsTo(HtmlOpenElements::Boundary boundary, HtmlTag tag) noexcept {
  const std::uint16_t properties = htmlTagProperties(tag);
  const bool scope = (properties & kScopeBarrier) != 0;
  switch (boundary) {
    case HtmlOpenElements::kScope: return scope;
    case HtmlOpenElements::kButtonScope: return scope || tag == HtmlTag::Button;
    case HtmlOpenElements::kListItemScope: return scope || tag == HtmlTag::Ol || tag == HtmlTag::Ul;
    case HtmlOpenElements::kListItemSearch:
      return (properties & kSpecialTag) && !isOneOf(tag, {HtmlTag::Address, HtmlTag::Div, HtmlTag::P});
    case HtmlOpenElements::kTableScope: return (properties & kTableScopeBarrier) != 0;
    case HtmlOpenElements::kRowSearch:
      return isOneOf(
          tag, {HtmlTag::Table, HtmlTag::Tbody, HtmlTag::Thead, HtmlTag::Tfoot, HtmlTag::Html, HtmlTag::Template});
    case HtmlOpenElements::kCellSearch: return tag == HtmlTag::Tr || belongsTo(HtmlOpenElements::kRowSearch, tag);
    case HtmlOpenElements::kStructural: return (properties & kSpecialTag) != 0;
    case HtmlOpenElements::kNoBoundary: return false;
  }
  return false;
}

}  // namespace

// Position 0 holds the document with no boundaries, so 0 can also mean "none" in every position
// list and answer.
HtmlOpenElements::HtmlOpenElements(HtmlNodeStore& store) : store_(store) {
  open_.push_back(OpenElement{kRootNode, HtmlTag::Unknown, 0, {}, {}});
}

std::uint8_t HtmlOpenElements::bucketOf(std::string_view name) const noexcept {
  std::uint32_t hash = 2166136261u;  // FNV-1a over the lower-cased name
  for (char c : name) {
    const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    hash = (hash ^ static_cast<unsigned char>(lower)) * 16777619u;
  }
  return static_cast<std::uint8_t>(hash % kNameBuckets);
}

void HtmlOpenElements::push(std::uint32_t node, HtmlTag tag, std::string_view name) {
  const auto position = static_cast<std::uint32_t>(open_.size());
  OpenElement element{node, tag, 0, name, open_.back().boundaryAtOrBelow};
  // E.g. a TABLE pushed at position 5 sets its kRowSearch and kCellSearch entries to 5, and
  // elements pushed above inherit 5 until another such tag opens.
  for (std::size_t b = 0; b < kNoBoundary; ++b) {
    if (belongsTo(static_cast<Boundary>(b), tag)) element.boundaryAtOrBelow[b] = position;
  }
  if (tag == HtmlTag::Unknown) {
    element.nameBucket = bucketOf(name);
    byNameBucket_[element.nameBucket].push_back(position);
  } else {
    byTag_[static_cast<std::size_t>(tag)].push_back(position);
  }
  open_.push_back(element);
}

// The innermost of several tags is the largest of their lists' last positions; ">=" lets a wanted
// element that is itself the boundary be found.
std::size_t HtmlOpenElements::find(std::initializer_list<HtmlTag> tags, Boundary boundary) const noexcept {
  std::uint32_t innermost = 0;
  for (HtmlTag tag : tags) {
    const auto& positions = byTag_[static_cast<std::size_t>(tag)];
    if (!positions.empty() && positions.back() > innermost) innermost = positions.back();
  }
  return innermost != 0 && innermost >= boundaryPosition(boundary) ? innermost : 0;
}

std::size_t HtmlOpenElements::findByName(std::string_view name, Boundary boundary) const noexcept {
  const std::uint32_t limit = boundaryPosition(boundary);
  const auto& positions = byNameBucket_[bucketOf(name)];
  // Walks the bucket innermost first and stops below the boundary; the names are compared because
  // different names share a bucket.
  for (auto it = positions.rbegin(); it != positions.rend() && *it >= limit && *it != 0; ++it) {
    if (equalsIgnoringAsciiCase(open_[*it].name, name)) return *it;
  }
  return 0;
}

void HtmlOpenElements::closeFrom(std::size_t position) {
  // Since find answers 0 for "none", its result can be passed here directly and closes nothing.
  if (position == 0) return;
  while (open_.size() > position) {
    const OpenElement& element = open_.back();
    store_.setFlag(element.node, kNodeEndTagOmitted);
    // Every node made so far was made while this element was open, so its subtree ends at the
    // current node count.
    store_.places[element.node].subtreeEnd = store_.size();
    if (element.tag == HtmlTag::Unknown) {
      byNameBucket_[element.nameBucket].pop_back();
    } else {
      byTag_[static_cast<std::size_t>(element.tag)].pop_back();
    }
    open_.pop_back();
  }
}

}  // namespace vx
