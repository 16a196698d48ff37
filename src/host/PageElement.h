#pragma once

// The element object of the page services. It either stands for a node of a
// page tree or, when created through the class registry, is detached: it then
// holds its own kind, tag name, attributes and text until a node carrying it
// is inserted into a tree, and from then on stands for the inserted node.
//
// Kinds as the tree reports them (HtmlDocument.h); a new element is kind 3
// with no tag name. Operations that do not apply to the element's kind answer
// E_INVALIDARG and change nothing. Attribute names compare without regard to
// ASCII case; the first of duplicate attributes counts; RemoveAttribute
// removes every one of the name and answers S_OK whether or not one was there.
// Texts are passed through verbatim (no entity escaping), decoded from the
// page's encoding and encoded into it (PageDocument). Attribute values are
// read as a browser reads them, their character references decoded, and a
// value that is set is written encoded so that it reads back as given
// (HtmlAttributeValues.h); attributes nobody set keep their bytes.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/HtmlDocument.h"
#include "host/PageDocument.h"
#include "hostapi/HostInterfaces.h"

namespace vx {

class CPageElement final : public Implements<CPageElement, IHTMLElement> {
 public:
  CPageElement() = default;  // detached
  CPageElement(std::shared_ptr<PageDocument> document, HtmlNode node) noexcept;

  HRESULT GetKind(std::int32_t* kind) noexcept override;
  HRESULT SetKind(std::int32_t kind) noexcept override;
  // Text-like nodes: their text. Elements: the empty text.
  HRESULT GetText(BStr* text) noexcept override;
  HRESULT SetText(const BStr& text) noexcept override;
  // The tag name; a null string for nodes that are not elements.
  HRESULT GetTagName(BStr* tagName) noexcept override;
  HRESULT GetAttribute(const BStr& name, BStr* value) noexcept override;
  HRESULT SetAttribute(const BStr& name, const BStr& value) noexcept override;
  HRESULT RemoveAttribute(const BStr& name) noexcept override;
  HRESULT SetTagDefinition(ITagDefinition* definition) noexcept override;
  HRESULT HasAttribute(const BStr& name, std::int32_t* present) noexcept override;
  // `flags` is accepted and not used.
  HRESULT PutAttribute(const BStr& name, const BStr& value, std::int32_t flags) noexcept override;

  // For the tree expert: whether the element stands for a node of a tree, and
  // making a detached element into a node of `document` (not linked yet).
  bool isInTree() const noexcept { return document_ != nullptr; }
  HtmlNode materializeIn(const std::shared_ptr<PageDocument>& document);

 private:
  ~CPageElement() override = default;

  // The data of a detached element, as the services were given it.
  struct Detached {
    std::int32_t kind = 3;
    std::u16string tagName;
    std::u16string text;
    std::vector<std::pair<std::u16string, std::optional<std::u16string>>> attributes;
  };

  std::optional<std::u16string> attribute(std::u16string_view name) const;
  HRESULT setAttribute(const BStr& name, const BStr& value);

  std::shared_ptr<PageDocument> document_;  // null while detached
  HtmlNode node_;
  Detached detached_;
};

}  // namespace vx
