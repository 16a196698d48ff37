#include "host/PageLoader.h"

#include <string>
#include <string_view>

#include "host/HtmlAttributeValues.h"
#include "host/HtmlTagRules.h"

namespace vx {
namespace {

// An attribute value of the tree as the tokenizer gives it, its character
// references decoded, lowercased; nullopt when absent or when it is not
// ASCII (no label is).
std::optional<std::string> asciiValue(HtmlNode element, std::string_view name) {
  const std::optional<std::string_view> raw = element.attribute(name);
  if (!raw) return std::nullopt;
  // Labels are ASCII, and ASCII is the same in every encoding the tree
  // hands out, so the bytes are widened one by one.
  const std::u16string decoded = decodeAttributeValue(std::u16string(raw->begin(), raw->end()));
  std::string value;
  value.reserve(decoded.size());
  for (const char16_t c : decoded) {
    if (c >= 0x80) return std::nullopt;
    value.push_back(static_cast<char>(c >= u'A' && c <= u'Z' ? c + 32 : c));
  }
  return value;
}

std::optional<TextEncoding> encodingNamedBy(HtmlNode meta) {
  if (const std::optional<std::string> charset = asciiValue(meta, "charset")) {
    if (const std::optional<TextEncoding> found = encodingForLabel(*charset)) return found;
  }
  const std::optional<std::string> pragma = asciiValue(meta, "http-equiv");
  if (!pragma || *pragma != "content-type") return std::nullopt;
  const std::optional<std::string> content = asciiValue(meta, "content");
  return content ? encodingFromMetaContent(*content) : std::nullopt;
}

// Whether "<meta" stands anywhere in the source (without regard to case): most
// pages without an early declaration have no META at all, and need no walk.
bool mayHoldMeta(std::string_view source) noexcept {
  for (std::size_t at = source.find('<'); at != std::string_view::npos; at = source.find('<', at + 1)) {
    if (equalsIgnoringAsciiCase(source.substr(at + 1, 4), "meta")) return true;
  }
  return false;
}

}  // namespace

std::optional<TextEncoding> metaEncodingInTree(const HtmlDocument& tree) {
  if (!mayHoldMeta(tree.source())) return std::nullopt;
  // Depth first in document order, without recursion.
  const HtmlNode root = tree.root();
  HtmlNode node = root.firstChild();
  while (node) {
    if (node.kind() == NodeKind::Element && equalsIgnoringAsciiCase(node.tagName(), "meta")) {
      if (const std::optional<TextEncoding> found = encodingNamedBy(node)) return encodingToReadDeclared(*found);
    }
    if (node.firstChild()) {
      node = node.firstChild();
      continue;
    }
    while (node != root && !node.nextSibling()) node = node.parent();
    node = node == root ? HtmlNode() : node.nextSibling();
  }
  return std::nullopt;
}

HtmlParseResult loadSniffedPage(HtmlDocument& tree, std::unique_ptr<const PageBytes> page, SniffedEncoding& encoding) {
  const HtmlParseResult loaded = tree.load(std::move(page), encoding.encoding, encoding.byteOrderMarkLength);
  if (loaded.status != HtmlParseStatus::Ok) return loaded;
  if (encoding.source != EncodingSource::Utf8 && encoding.source != EncodingSource::Guess) return loaded;
  const std::optional<TextEncoding> named = metaEncodingInTree(tree);
  if (!named) return loaded;
  if (*named != encoding.encoding) {
    const HtmlParseResult reloaded = tree.reload(*named);
    if (reloaded.status != HtmlParseStatus::Ok) return loaded;  // refused: kept as it was read
    encoding.encoding = *named;
    encoding.source = EncodingSource::Meta;
    return reloaded;
  }
  encoding.source = EncodingSource::Meta;
  return loaded;
}

}  // namespace vx
