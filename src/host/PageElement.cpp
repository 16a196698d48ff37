#include "host/PageElement.h"

#include "host/HtmlTagRules.h"
#include "host/Utf16Text.h"
#include "platform/ErrorInfo.h"

namespace vx {
namespace {

bool isTextLikeKind(std::int32_t kind) noexcept { return kind == 1 || kind == 2 || kind == 4 || kind == 5 || kind == 7; }

std::optional<std::string_view> optionalValue(const BStr& value, std::string& storage) {
  if (value.isNull()) return std::nullopt;
  storage = utf8FromUtf16(value.view());
  return std::string_view(storage);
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
  if (kind != 3 && kind != 6 && !isTextLikeKind(kind)) return E_INVALIDARG;
  detached_.kind = kind;
  return S_OK;
}

HRESULT CPageElement::GetText(BStr* text) noexcept {
  if (!text) return E_POINTER;
  return guarded(IHTMLElement::iid, [&] {
    *text = BStr(utf16FromUtf8(document_ ? node_.text() : std::string_view(detached_.text)));
    return S_OK;
  });
}

HRESULT CPageElement::SetText(const BStr& text) noexcept {
  return guarded(IHTMLElement::iid, [&] {
    std::string utf8 = utf8FromUtf16(text.view());
    if (document_) return node_.setText(utf8) ? S_OK : E_INVALIDARG;
    detached_.text = std::move(utf8);
    return S_OK;
  });
}

HRESULT CPageElement::GetTagName(BStr* tagName) noexcept {
  if (!tagName) return E_POINTER;
  return guarded(IHTMLElement::iid, [&] {
    *tagName = BStr();
    if (document_) {
      // A hidden element keeps its tag; only text-like nodes have none.
      if (node_.kind() == NodeKind::Element || !node_.tagName().empty()) *tagName = BStr(utf16FromUtf8(node_.tagName()));
    } else if (detached_.kind == 3) {
      *tagName = BStr(utf16FromUtf8(detached_.tagName));
    }
    return S_OK;
  });
}

std::optional<std::string> CPageElement::attribute(std::string_view name) const {
  if (document_) {
    const std::optional<std::string_view> value = node_.attribute(name);
    return value ? std::optional<std::string>(std::string(*value)) : std::nullopt;
  }
  for (const auto& [attributeName, value] : detached_.attributes) {
    if (equalsIgnoringAsciiCase(attributeName, name)) return value.value_or(std::string());
  }
  return std::nullopt;
}

HRESULT CPageElement::GetAttribute(const BStr& name, BStr* value) noexcept {
  if (!value) return E_POINTER;
  return guarded(IHTMLElement::iid, [&] {
    const std::optional<std::string> found = attribute(utf8FromUtf16(name.view()));
    *value = found ? BStr(utf16FromUtf8(*found)) : BStr();
    return S_OK;
  });
}

HRESULT CPageElement::setAttribute(const BStr& name, const BStr& value) {
  if (name.empty()) return E_INVALIDARG;
  const std::string utf8Name = utf8FromUtf16(name.view());
  std::string storage;
  const std::optional<std::string_view> utf8Value = optionalValue(value, storage);
  if (document_) return node_.setAttribute(utf8Name, utf8Value) ? S_OK : E_INVALIDARG;
  if (detached_.kind != 3) return E_INVALIDARG;
  const std::optional<std::string> stored = utf8Value ? std::optional<std::string>(std::string(*utf8Value)) : std::nullopt;
  for (auto& [attributeName, attributeValue] : detached_.attributes) {
    if (equalsIgnoringAsciiCase(attributeName, utf8Name)) {
      attributeValue = stored;
      return S_OK;
    }
  }
  detached_.attributes.emplace_back(utf8Name, stored);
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
    const std::string utf8Name = utf8FromUtf16(name.view());
    if (document_) {
      node_.removeAttribute(utf8Name);
    } else {
      std::erase_if(detached_.attributes,
                    [&](const auto& attribute) { return equalsIgnoringAsciiCase(attribute.first, utf8Name); });
    }
    return S_OK;
  });
}

HRESULT CPageElement::SetTagDefinition(ITagDefinition* definition) noexcept {
  if (!definition) return E_POINTER;
  return guarded(IHTMLElement::iid, [&] {
    BStr name;
    if (const HRESULT got = definition->GetName(&name); failed(got)) return got;
    if (name.empty()) return E_INVALIDARG;
    std::string utf8Name = utf8FromUtf16(name.view());
    if (document_) return node_.setTagName(utf8Name) ? S_OK : E_INVALIDARG;
    if (detached_.kind != 3) return E_INVALIDARG;
    detached_.tagName = std::move(utf8Name);
    return S_OK;
  });
}

HRESULT CPageElement::HasAttribute(const BStr& name, std::int32_t* present) noexcept {
  if (!present) return E_POINTER;
  return guarded(IHTMLElement::iid, [&] {
    *present = attribute(utf8FromUtf16(name.view())) ? 1 : 0;
    return S_OK;
  });
}

HtmlNode CPageElement::materializeIn(const std::shared_ptr<PageDocument>& document) {
  if (document_) return node_;
  HtmlDocument& tree = document->tree;
  HtmlNode node;
  if (detached_.kind == 3) {
    node = tree.createElement(detached_.tagName);
    for (const auto& [name, value] : detached_.attributes) {
      node.setAttribute(name, value ? std::optional<std::string_view>(*value) : std::nullopt);
    }
  } else {
    node = tree.createText(detached_.text);
    if (detached_.kind != 5) node.setKind(static_cast<NodeKind>(detached_.kind));
  }
  document_ = document;
  node_ = node;
  detached_ = Detached{};
  return node;
}

}  // namespace vx
