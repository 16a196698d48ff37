/*
 * Implements server events and moves their scripts between the BODY tag's attributes and the
 * events collection. findBodyElement reaches the BODY element through the tree expert and is used
 * by both of the collection's Read and Write. The collection's Read empties the list, copies each
 * page-event attribute into a new event and strips it from BODY. Write hands the BODY element to
 * each event's own Write, which sets or removes its attribute. An event's own Read does nothing.
 */
#include "model/ServerEvent.h"

#include "hostapi/HostDocument.h"
#include "platform/Properties.h"

namespace vx {

namespace {

// The element of the page's first BODY tag, as the node hands it out (not yet
// asked for IHTMLElement; it may be null). E_POINTER when `treeExpert` is no
// HTMLTreeExpert or there is no BODY tag; any other host failure as it stands.
HRESULT findBodyElement(IUnknown* treeExpert, ComPtr<IUnknown>* element) {
  ComPtr<IHTMLTreeExpert> tree;
  if (HRESULT hr = requireInterface(treeExpert, &tree); failed(hr)) return hr;
  const ComPtr<IHTMLNode> body = findBodyNode(*tree);
  if (!body) return E_POINTER;
  // A successful call may still leave `element` null, so callers must check it.
  return body->GetElement(element->put());
}

}  // namespace

HRESULT CServerEvent::get_name(BStr* value) noexcept {
  return readProperty<IServerEvent>(value, [&] { return name_; });
}
HRESULT CServerEvent::put_name(const BStr& value) noexcept {
  return writeProperty<IServerEvent>([&] { rename(value.view()); });
}
HRESULT CServerEvent::get_value(BStr* value) noexcept {
  return readProperty<IServerEvent>(value, [&] { return value_; });
}
HRESULT CServerEvent::put_value(const BStr& value) noexcept {
  return writeProperty<IServerEvent>([&] { value_ = value.str(); });
}

HRESULT CServerEvent::Read(IUnknown*) noexcept { return S_OK; }

HRESULT CServerEvent::Write(IUnknown* element) noexcept {
  return guarded(IServerEvent::iid, [&] {
    ComPtr<IHTMLElement> tag;
    // A null element, a failed query, and a query that yields null all answer E_INVALIDARG.
    if (!element || failed(element->QueryInterface(IHTMLElement::iid, tag.putVoid())) || !tag) return E_INVALIDARG;
    // An empty script removes the attribute, so clearing an event's value drops its handler from
    // BODY.
    if (value_.empty()) return tag->RemoveAttribute(BStr(name_));
    return tag->SetAttribute(BStr(name_), BStr(value_));
  });
}

std::span<const DispMember> CServerEvent::dispatchTable(IServerEvent*) noexcept {
  // Read and Write use ids 5 and 6, the same ids as in the collection's table.
  static constexpr std::array table = {
      dispMember<&IServerEvent::get_name>(u"name", 1, DispKind::PropertyGet),
      dispMember<&IServerEvent::put_name>(u"name", 1, DispKind::PropertyPut),
      dispMember<&IServerEvent::get_value>(u"value", 2, DispKind::PropertyGet),
      dispMember<&IServerEvent::put_value>(u"value", 2, DispKind::PropertyPut),
      dispMember<&IServerEvent::Read>(u"Read", 5, DispKind::Method, u"HTMLTreeExpert"),
      dispMember<&IServerEvent::Write>(u"Write", 6, DispKind::Method, u"HTMLTreeExpert"),
  };
  return table;
}

HRESULT CServerEventsCollection::add(std::u16string_view name, std::u16string_view value) {
  // Unlike the variable collection, this add does not consult the registry.
  append(make<CServerEvent>(this, std::u16string(name), std::u16string(value)));
  return S_OK;
}

HRESULT CServerEventsCollection::Read(IUnknown* htmlTreeExpert) noexcept {
  return guarded(IServerEventsCollection::iid, [&] {
    // The list is emptied before BODY is looked up, so a failed lookup still leaves the collection
    // empty.
    removeAll();
    ComPtr<IUnknown> element;
    if (HRESULT hr = findBodyElement(htmlTreeExpert, &element); failed(hr)) return hr;
    ComPtr<IHTMLElement> body = element.as<IHTMLElement>();
    // A BODY without an element interface answers S_OK with the collection left empty.
    if (!body) return S_OK;
    for (std::u16string_view eventName : kServerEventNames) {
      const BStr attribute(eventName);
      BStr script;
      // An attribute that cannot be read counts as absent.
      if (failed(body->GetAttribute(attribute, &script)) || script.empty()) continue;
      add(eventName, script.view());
      // The status of the removal is ignored.
      body->RemoveAttribute(attribute);
    }
    return S_OK;
  });
}

HRESULT CServerEventsCollection::Write(IUnknown* htmlTreeExpert) noexcept {
  return guarded(IServerEventsCollection::iid, [&] {
    ComPtr<IUnknown> element;
    if (HRESULT hr = findBodyElement(htmlTreeExpert, &element); failed(hr)) return hr;
    // If the BODY element came back null, each event's Write answers E_INVALIDARG, and those
    // results are discarded like the others.
    for (std::size_t i = 0; i < size(); ++i) static_cast<CServerEvent&>(at(i)).Write(element.get());
    return S_OK;
  });
}

std::span<const DispMember> CServerEventsCollection::dispatchTable(IServerEventsCollection*) noexcept {
  using I = IServerEventsCollection;
  static constexpr auto table = [] {
    const auto shared = sharedDispatchRows();
    // The first four shared rows are kept, followed by Read and Write as ids 5 and 6.
    return std::array{shared[0],
                      shared[1],
                      shared[2],
                      shared[3],
                      dispMember<&I::Read>(u"Read", 5, DispKind::Method, u"HTMLTreeExpert"),
                      dispMember<&I::Write>(u"Write", 6, DispKind::Method, u"HTMLTreeExpert")};
  }();
  return table;
}

}  // namespace vx
