#include "host/HtmlNodeStore.h"

#include <utility>

#include "host/HtmlTagScanner.h"

namespace vx {

void HtmlNodeStore::reset() {
  page.reset();
  encoding = TextEncoding::Utf8;
  byteOrderMarkLength = 0;
  converted.reset();
  source = {};
  places.clear();
  infos.clear();
  longEndTags.clear();
  editSlots.clear();
  nodeEdits.clear();
  edits.clear();
  lastTag_ = kNoNode;
  addNode(kTextKind);  // the placeholder
  addNode(kDocumentKind);
}

NodeEdits& HtmlNodeStore::editsOf(std::uint32_t node) {
  if (hasFlag(node, kNodeEdited)) return nodeEdits[editSlots.get(node)];
  editSlots.set(node, static_cast<std::uint32_t>(nodeEdits.size()));
  nodeEdits.emplace_back();
  setFlag(node, kNodeEdited);
  return nodeEdits.back();
}

// The parsed links. A subtree is a run of indices, so the first child is the
// next index when that is a child; the next sibling is the index after the
// subtree when that lies in the parent's subtree; the last child and the
// previous sibling are found by climbing from the last node of a subtree.
NodeLinks HtmlNodeStore::parsedLinks(std::uint32_t node) const noexcept {
  return NodeLinks{parent(node), firstChild(node), lastChild(node), nextSibling(node), previousSibling(node)};
}

std::uint32_t HtmlNodeStore::parent(std::uint32_t node) const noexcept {
  if (const NodeEdits* edited = findEdits(node); edited && edited->links) return edited->links->parent;
  return places[node].parent;
}

std::uint32_t HtmlNodeStore::firstChild(std::uint32_t node) const noexcept {
  if (const NodeEdits* edited = findEdits(node); edited && edited->links) return edited->links->firstChild;
  return places[node].subtreeEnd > node + 1 ? node + 1 : kNoNode;
}

std::uint32_t HtmlNodeStore::lastChild(std::uint32_t node) const noexcept {
  if (const NodeEdits* edited = findEdits(node); edited && edited->links) return edited->links->lastChild;
  if (places[node].subtreeEnd <= node + 1) return kNoNode;
  std::uint32_t child = places[node].subtreeEnd - 1;
  while (places[child].parent != node) child = places[child].parent;
  return child;
}

std::uint32_t HtmlNodeStore::nextSibling(std::uint32_t node) const noexcept {
  if (const NodeEdits* edited = findEdits(node); edited && edited->links) return edited->links->nextSibling;
  const std::uint32_t parentNode = places[node].parent;
  if (parentNode == kNoNode) return kNoNode;
  const std::uint32_t after = places[node].subtreeEnd;
  return after < places[parentNode].subtreeEnd ? after : kNoNode;
}

std::uint32_t HtmlNodeStore::previousSibling(std::uint32_t node) const noexcept {
  if (const NodeEdits* edited = findEdits(node); edited && edited->links) return edited->links->previousSibling;
  const std::uint32_t parentNode = places[node].parent;
  if (parentNode == kNoNode || node - 1 == parentNode) return kNoNode;
  std::uint32_t sibling = node - 1;  // the last node of the previous sibling's subtree
  while (places[sibling].parent != parentNode) sibling = places[sibling].parent;
  return sibling;
}

// Every node whose links an edit changes gets them written out before any of
// them changes: the parsed links of the others stay what they were.
NodeLinks& HtmlNodeStore::linksForEdit(std::uint32_t node) {
  NodeEdits& edited = editsOf(node);
  if (!edited.links) edited.links = parsedLinks(node);
  return *edited.links;
}

void HtmlNodeStore::insertChildAfter(std::uint32_t parentNode, std::uint32_t after, std::uint32_t child) {
  const std::uint32_t next = after == kNoNode ? firstChild(parentNode) : nextSibling(after);
  NodeLinks& childLinks = linksForEdit(child);
  NodeLinks& parentLinks = linksForEdit(parentNode);
  NodeLinks* afterLinks = after == kNoNode ? nullptr : &linksForEdit(after);
  NodeLinks* nextLinks = next == kNoNode ? nullptr : &linksForEdit(next);
  childLinks.parent = parentNode;
  childLinks.previousSibling = after;
  childLinks.nextSibling = next;
  if (afterLinks) {
    afterLinks->nextSibling = child;
  } else {
    parentLinks.firstChild = child;
  }
  if (nextLinks) {
    nextLinks->previousSibling = child;
  } else {
    parentLinks.lastChild = child;
  }
}

void HtmlNodeStore::unlink(std::uint32_t child) {
  const std::uint32_t parentNode = parent(child);
  if (parentNode == kNoNode) return;
  const std::uint32_t previous = previousSibling(child);
  const std::uint32_t next = nextSibling(child);
  NodeLinks& childLinks = linksForEdit(child);
  NodeLinks& parentLinks = linksForEdit(parentNode);
  NodeLinks* previousLinks = previous == kNoNode ? nullptr : &linksForEdit(previous);
  NodeLinks* nextLinks = next == kNoNode ? nullptr : &linksForEdit(next);
  if (previousLinks) {
    previousLinks->nextSibling = next;
  } else {
    parentLinks.firstChild = next;
  }
  if (nextLinks) {
    nextLinks->previousSibling = previous;
  } else {
    parentLinks.lastChild = previous;
  }
  childLinks.parent = kNoNode;
  childLinks.nextSibling = kNoNode;
  childLinks.previousSibling = kNoNode;
}

void HtmlNodeStore::setEndTagLength(std::uint32_t node, std::uint32_t length) {
  if (length >= kLongEndTag) {
    longEndTags[node] = length;
    infos[node].endTagLength = kLongEndTag;
  } else {
    infos[node].endTagLength = static_cast<std::uint8_t>(length);
  }
}

// The next node's token begins after this one's and after the end tags of
// the elements whose subtrees end with this node: the node itself and the
// ancestors it is the last descendant of.
std::uint32_t HtmlNodeStore::tokenEnd(std::uint32_t node) const noexcept {
  const std::uint32_t next = node + 1;
  std::uint32_t end = next < parsedEnd() ? places[next].begin : static_cast<std::uint32_t>(source.size());
  for (std::uint32_t closing = node; closing > kRootNode && places[closing].subtreeEnd == next;
       closing = places[closing].parent) {
    end -= endTagLength(closing);
  }
  return end;
}

// The subtree's last node ends the content of every element between it and
// this node, so their end tags follow its token in turn, innermost first.
std::uint32_t HtmlNodeStore::extentEnd(std::uint32_t node) const noexcept {
  const std::uint32_t last = places[node].subtreeEnd - 1;
  std::uint32_t end = tokenEnd(last);
  for (std::uint32_t closing = last;; closing = places[closing].parent) {
    end += endTagLength(closing);
    if (closing == node) return end;
  }
}

TextSpan HtmlNodeStore::nameSpan(std::uint32_t node) const noexcept {
  if (const NodeEdits* edited = findEdits(node); edited && edited->name) return *edited->name;
  const std::uint32_t begin = places[node].begin + 1;
  const HtmlTagScanner scanner(source.substr(0, tokenEnd(node)));
  return TextSpan{begin, scanner.scanTagName(begin) - begin};
}

TextSpan HtmlNodeStore::textSpan(std::uint32_t node) const noexcept {
  if (const NodeEdits* edited = findEdits(node); edited && edited->text) return *edited->text;
  if (hasFlag(node, kNodeCreated)) return TextSpan{};
  const std::uint32_t begin = places[node].begin;
  return TextSpan{begin, tokenEnd(node) - begin};
}

std::vector<AttributeRecord> HtmlNodeStore::currentAttributes(std::uint32_t node) const {
  if (const NodeEdits* edited = findEdits(node); edited && edited->startTag) return edited->startTag->attributes;
  std::vector<AttributeRecord> attributes;
  if (!hasFlag(node, kNodeCreated)) {
    visitParsedAttributes(node, [&](const AttributeRecord& attribute) {
      attributes.push_back(attribute);
      return false;
    });
  }
  return attributes;
}

EditedStartTag& HtmlNodeStore::startTagForEdit(std::uint32_t node) {
  NodeEdits& edited = editsOf(node);
  if (edited.startTag) return *edited.startTag;
  EditedStartTag startTag;  // filled whole before it replaces the parsed tag
  if (!hasFlag(node, kNodeCreated)) {
    startTag.tagTail = visitParsedAttributes(node, [&](const AttributeRecord& attribute) {
      startTag.attributes.push_back(attribute);
      return false;
    });
  }
  return edited.startTag.emplace(std::move(startTag));
}

}  // namespace vx
