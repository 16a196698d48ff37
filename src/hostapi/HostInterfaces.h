#pragma once
// The editor's page services as the server page control sees them: the page
// tree expert, the tag list, nodes, elements, node enumerators, tag
// definitions, the page information object, and a node's source position. The generators and the server
// events collection call only these; the page tree in this folder implements
// them. Header-only, so that the core library depends on the contract alone.
#include <cstdint>

#include "platform/BStr.h"
#include "platform/Unknown.h"

namespace vx {

struct IHTMLNode;
struct IHTMLNodeEnumerator;
struct ITagDefinition;

// Classes of new elements and nodes, created through the class registry.
inline constexpr CLSID CLSID_HTMLElement = GUID::parse("{A5A504F5-0000-4836-94C4-41EC265E09B4}");
inline constexpr CLSID CLSID_HTMLNode = GUID::parse("{A5A55606-0000-4553-852C-41C54C4AEAC9}");

// Element kinds the generators set and test.
inline constexpr std::int32_t kElementKindTag = 3;            // a tag (parsed or created)
inline constexpr std::int32_t kElementKindText = 5;           // a text node
inline constexpr std::int32_t kElementKindHiddenContent = 6;  // content that is not written

struct IHTMLTreeExpert : IUnknown {
  static constexpr IID iid = GUID::parse("{2657FA14-FA0D-11D0-81BF-00805F8AF9E8}");
  using Base = IUnknown;
  // Inserts `node` under `parent`, after the child `after` (null: as first child).
  virtual HRESULT InsertNode(IHTMLNode* parent, IHTMLNode* after, IHTMLNode* node) noexcept = 0;
  // Enumerates, in document order, the nodes whose tag carries the attribute.
  virtual HRESULT FindNodesWithAttribute(const BStr& attributeName, IHTMLNodeEnumerator** nodes) noexcept = 0;
  // The first node of that tag (name compared without regard to case); S_OK
  // only when found, a failure status and null otherwise. `start` is 0.
  virtual HRESULT FindNode(const BStr& tagName, std::int32_t start, IHTMLNode** node) noexcept = 0;
  // An object answering IPageInfo, whose name is the page's name.
  virtual HRESULT GetPageInfo(IUnknown** pageInfo) noexcept = 0;
  // Nonzero when the page uses the session.
  virtual HRESULT GetSessionFlag(std::int32_t* flag) noexcept = 0;

 protected:
  ~IHTMLTreeExpert() = default;
};

struct ITagList : IUnknown {
  static constexpr IID iid = GUID::parse("{A8B83864-C784-11D0-9B49-00805F8A3198}");
  using Base = IUnknown;
  virtual HRESULT GetTagDefinition(const BStr& tagName, ITagDefinition** definition) noexcept = 0;

 protected:
  ~ITagList() = default;
};

// What a tag is; an element given a definition becomes that tag.
struct ITagDefinition : IUnknown {
  static constexpr IID iid = GUID::parse("{A5A5C001-0000-4C10-9A01-5E2B7F000101}");
  using Base = IUnknown;
  virtual HRESULT GetName(BStr* tagName) noexcept = 0;

 protected:
  ~ITagDefinition() = default;
};

struct IHTMLNodeEnumerator : IUnknown {
  static constexpr IID iid = GUID::parse("{A5A5C001-0000-4C10-9A01-5E2B7F000102}");
  using Base = IUnknown;
  // Hands out up to `count` nodes (each with a reference for the caller);
  // S_OK when `count` were fetched, S_FALSE when fewer were left.
  virtual HRESULT Next(std::uint32_t count, IHTMLNode** nodes, std::uint32_t* fetched) noexcept = 0;
  virtual HRESULT Reset() noexcept = 0;

 protected:
  ~IHTMLNodeEnumerator() = default;
};

struct IHTMLNode : IUnknown {
  static constexpr IID iid = GUID::parse("{A8B83866-C784-11D0-9B49-00805F8A3198}");
  using Base = IUnknown;
  // Each answers the related node, or null (and S_OK) when there is none.
  virtual HRESULT GetParent(IHTMLNode** node) noexcept = 0;
  virtual HRESULT GetFirstChild(IHTMLNode** node) noexcept = 0;
  virtual HRESULT GetNextSibling(IHTMLNode** node) noexcept = 0;
  virtual HRESULT GetPreviousSibling(IHTMLNode** node) noexcept = 0;
  // The node's element; callers query it for IHTMLElement.
  virtual HRESULT GetElement(IUnknown** element) noexcept = 0;
  virtual HRESULT SetElement(IUnknown* element) noexcept = 0;

 protected:
  ~IHTMLNode() = default;
};

struct IHTMLElement : IUnknown {
  static constexpr IID iid = GUID::parse("{AD7AD45A-DB4F-11D0-8196-00805F8AF9E8}");
  using Base = IUnknown;
  virtual HRESULT GetKind(std::int32_t* kind) noexcept = 0;
  virtual HRESULT SetKind(std::int32_t kind) noexcept = 0;
  // The text of a text node.
  virtual HRESULT GetText(BStr* text) noexcept = 0;
  virtual HRESULT SetText(const BStr& text) noexcept = 0;
  virtual HRESULT GetTagName(BStr* tagName) noexcept = 0;
  // The value as written in the page (character references not decoded); a
  // null string when the attribute is absent, the empty text when it is
  // present without a value. Names compare without regard to case.
  virtual HRESULT GetAttribute(const BStr& name, BStr* value) noexcept = 0;
  // Sets or replaces the attribute; a null value makes a bare attribute.
  virtual HRESULT SetAttribute(const BStr& name, const BStr& value) noexcept = 0;
  virtual HRESULT RemoveAttribute(const BStr& name) noexcept = 0;
  // The element becomes the tag of the definition.
  virtual HRESULT SetTagDefinition(ITagDefinition* definition) noexcept = 0;
  // 1 when the attribute is present, 0 otherwise.
  virtual HRESULT HasAttribute(const BStr& name, std::int32_t* present) noexcept = 0;
  // As SetAttribute; `flags` is 0.
  virtual HRESULT PutAttribute(const BStr& name, const BStr& value, std::int32_t flags) noexcept = 0;

 protected:
  ~IHTMLElement() = default;
};

// A node's place in the page source, for an editor whose page tree keeps it:
// the node object answers it to a query for this interface. The page check
// reads it to name a finding's line and column.
struct IHTMLSourcePosition : IUnknown {
  static constexpr IID iid = GUID::parse("{B9ABBE8C-F376-4D2C-98C5-0018A84CAC07}");
  using Base = IUnknown;
  // Where the node starts in the page source the editor parsed, in bytes (an
  // element: its start tag's "<"). S_FALSE and -1 for a node that has no
  // place there (the document node, a created node).
  virtual HRESULT GetSourceOffset(std::int64_t* offset) noexcept = 0;

 protected:
  ~IHTMLSourcePosition() = default;
};

struct IPageInfo : IUnknown {
  static constexpr IID iid = GUID::parse("{CC8E668F-0A30-11D3-BF67-00C04F7947D7}");
  using Base = IUnknown;
  virtual HRESULT get_name(BStr* name) noexcept = 0;

 protected:
  ~IPageInfo() = default;
};

}  // namespace vx
