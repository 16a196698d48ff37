/*
 * Implements the element object over one of two stores: a tree node reached through the shared
 * PageDocument, or the Detached fields it keeps itself. Each method checks document_ first and
 * takes the tree path when it is set. In the tree, names and texts are encoded into the page's
 * encoding before each call and decoded on the way back. materializeIn is the one-way switch from
 * the detached store to a new tree node; after it, only the tree path runs.
 */
#include "host/PageElement.h"

#include <algorithm>

#include "host/HtmlAttributeValues.h"
#include "platform/ErrorInfo.h"

namespace vx {
namespace {

bool isTextLikeKind(std::int32_t kind) noexcept {
  return kind == 1 || kind == 2 || kind == 4 || kind == 5 || kind == 7;
}

// Detached elements compare attribute names as the tree does: ASCII letters
// without regard to case.
bool sameName(std::u16string_view a, std::u16string_view b) noexcept {
  // Folds only A to Z, by adding 32 ('H' 0x48 becomes 'h' 0x68), so "HREF" and "href" match but
  // non-ASCII letters must be equal as given.
  auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char16_t x, char16_t y) { return lower(x) == lower(y); });
}

std::optional<std::u16string> optionalText(const BStr& value) {
  return value.isNull() ? std::nullopt : std::optional<std::u16string>(value.str());
}

// Sets an attribute of a tree node from the services' texts; nullopt makes it
// bare. The value is written encoded for its double quotes, so that it reads
// back as given.
bool setTreeAttribute(PageDocument& document, HtmlNode node, std::u16string_view name,
                      const std::optional<std::u16string>& value) {
  // The character-reference encoding is applied to the UTF-16 value before it is converted to the
  // page's encoding, so characters the page's encoding cannot hold are already references by then.
  const std::optional<std::string> encoded =
      value ? std::optional<std::string>(document.encode(encodeAttributeValue(*value))) : std::nullopt;
  return node.setAttribute(document.encode(name), encoded ? std::optional<std::string_view>(*encoded) : std::nullopt);
}

}  // namespace

CPageElement::CPageElement(std::shared_ptr<PageDocument> document, HtmlNode node) noexcept
    : document_(std::move(document)), node_(node) {}

HRESULT CPageElement::GetKind(std::int32_t* kind) noexcept {
  if (!kind) return E_POINTER;
  *kind = document_ ? static_cast<std::int32_t>(node_.kind()) : detached_.kind;
  return S_OK;
}

HRESULT CPageElement::SetKind(std::int32_t kind) noexcept {
  if (document_) return node_.setKind(static_cast<NodeKind>(kind)) ? S_OK : E_INVALIDARG;
  // Detached elements accept only 3, 6 and the kinds isTextLikeKind lists. Changing the kind keeps
  // the stored tag name, text and attributes; materializeIn later uses only the ones that fit the
  // final kind.
  if (kind != 3 && kind != 6 && !isTextLikeKind(kind)) return E_INVALIDARG;
  detached_.kind = kind;
  return S_OK;
}

HRESULT CPageElement::GetText(BStr* text) noexcept {
  if (!text) return E_POINTER;
  return guarded(IHTMLElement::iid, [&] {
    *text = BStr(document_ ? document_->decode(node_.text()) : detached_.text);
    return S_OK;
  });
}

HRESULT CPageElement::SetText(const BStr& text) noexcept {
  return guarded(IHTMLElement::iid, [&] {
    if (document_) return node_.setText(document_->encode(text.view())) ? S_OK : E_INVALIDARG;
    detached_.text = text.str();
    return S_OK;
  });
}

HRESULT CPageElement::GetTagName(BStr* tagName) noexcept {
  if (!tagName) return E_POINTER;
  return guarded(IHTMLElement::iid, [&] {
    *tagName = BStr();
    // The answer starts as a null string, so a detached element of any kind but 3 answers null.
    if (document_) {
      // A hidden element keeps its tag; only text-like nodes have none.
      if (node_.kind() == NodeKind::Element || !node_.tagName().empty())
        *tagName = BStr(document_->decode(node_.tagName()));
    } else if (detached_.kind == 3) {
      *tagName = BStr(detached_.tagName);
    }
    return S_OK;
  });
}

std::optional<std::u16string> CPageElement::attribute(std::u16string_view name) const {
  if (document_) {
    const std::optional<std::string_view> value = node_.attribute(document_->encode(name));
    // Decoding is done in two steps: first the page's bytes to UTF-16, then character references,
    // so "&amp;" in the source reads back as "&".
    return value ? std::optional<std::u16string>(decodeAttributeValue(document_->decode(*value))) : std::nullopt;
  }
  for (const auto& [attributeName, value] : detached_.attributes) {
    // Answers the first match, which keeps duplicates resolved the way the tree resolves them. A
    // bare attribute (no value) reads as the empty string, so it stays distinct from an absent one
    // (nullopt).
    if (sameName(attributeName, name)) return value.value_or(std::u16string());
  }
  return std::nullopt;
}

HRESULT CPageElement::GetAttribute(const BStr& name, BStr* value) noexcept {
  if (!value) return E_POINTER;
  return guarded(IHTMLElement::iid, [&] {
    std::optional<std::u16string> found = attribute(name.view());
    *value = found ? BStr(std::move(*found)) : BStr();
    return S_OK;
  });
}

HRESULT CPageElement::setAttribute(const BStr& name, const BStr& value) {
  if (name.empty()) return E_INVALIDARG;
  if (document_) return setTreeAttribute(*document_, node_, name.view(), optionalText(value)) ? S_OK : E_INVALIDARG;
  // Only a detached element of kind 3 keeps attributes; other kinds refuse them here, as the tree
  // refuses them for its nodes.
  if (detached_.kind != 3) return E_INVALIDARG;
  for (auto& [attributeName, attributeValue] : detached_.attributes) {
    if (sameName(attributeName, name.view())) {
      // Replaces the value in place and keeps the name as first spelled. A null value makes the
      // attribute bare.
      attributeValue = optionalText(value);
      return S_OK;
    }
  }
  detached_.attributes.emplace_back(name.str(), optionalText(value));
  return S_OK;
}

HRESULT CPageElement::SetAttribute(const BStr& name, const BStr& value) noexcept {
  return guarded(IHTMLElement::iid, [&] { return setAttribute(name, value); });
}

HRESULT CPageElement::PutAttribute(const BStr& name, const BStr& value, std::int32_t) noexcept {
  return guarded(IHTMLElement::iid, [&] { return setAttribute(name, value); });
}

HRESULT CPageElement::RemoveAttribute(const BStr& name) noexcept {
  if (name.empty()) return E_INVALIDARG;
  return guarded(IHTMLElement::iid, [&] {
    if (document_) {
      node_.removeAttribute(document_->encode(name.view()));
    } else {
      // Removes every case-insensitive match, so no duplicate is left to surface as the first
      // match later.
      std::erase_if(detached_.attributes,
                    [&](const auto& attribute) { return sameName(attribute.first, name.view()); });
    }
    return S_OK;
  });
}

HRESULT CPageElement::SetTagDefinition(ITagDefinition* definition) noexcept {
  if (!definition) return E_POINTER;
  return guarded(IHTMLElement::iid, [&] {
    BStr name;
    // A failure from the definition is passed on unchanged, and nothing is set.
    if (const HRESULT got = definition->GetName(&name); failed(got)) return got;
    if (name.empty()) return E_INVALIDARG;
    if (document_) return node_.setTagName(document_->encode(name.view())) ? S_OK : E_INVALIDARG;
    if (detached_.kind != 3) return E_INVALIDARG;
    detached_.tagName = name.str();
    return S_OK;
  });
}

HRESULT CPageElement::HasAttribute(const BStr& name, std::int32_t* present) noexcept {
  if (!present) return E_POINTER;
  return guarded(IHTMLElement::iid, [&] {
    // Only presence counts, so the value is not decoded.
    *present =
        (document_ ? node_.hasAttribute(document_->encode(name.view())) : attribute(name.view()).has_value()) ? 1 : 0;
    return S_OK;
  });
}

HtmlNode CPageElement::materializeIn(const std::shared_ptr<PageDocument>& document) {
  if (document_) return node_;
  // Attributes go through setTreeAttribute, so their values are written encoded, the same as a
  // later SetAttribute on the node would write them.
  HtmlDocument& tree = document->tree;
  HtmlNode node;
  if (detached_.kind == 3) {
    node = tree.createElement(document->encode(detached_.tagName));
    for (const auto& [name, value] : detached_.attributes) setTreeAttribute(*document, node, name, value);
  } else {
    node = tree.createText(document->encode(detached_.text));
    // createText already gives kind 5; every other kind is set on the new node afterwards.
    if (detached_.kind != 5) node.setKind(static_cast<NodeKind>(detached_.kind));
  }
  // The switch to the tree comes only after the node is built, so an exception above leaves the
  // element detached and unchanged.
  document_ = document;
  node_ = node;
  detached_ = Detached{};
  return node;
}

}  // namespace vx
