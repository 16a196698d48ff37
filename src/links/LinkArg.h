#pragma once
// The argument list of a link (an A tag) or of a redirect (a server-side jump
// to another page): `CLinkArg` is one argument, `CLinkArgCollection` the
// creatable list with its destination. The list is stored as a text of
// records written and read with the object model text's writer and reader,
// and generates its code in four forms (LinkArgCode.cpp). Link argument lists
// are not part of a page's object model: they have no name registry, and
// argument names need not be unique.
#include <array>
#include <cstddef>
#include <limits>
#include <span>
#include <string>

#include "links/LinkArgInterfaces.h"
#include "model/ServerPageObjectsCollection.h"

namespace vx {

class CLinkArg final : public Implements<CLinkArg, DispatchImpl<CLinkArg, ILinkArg>>, public CServerPageObject {
 public:
  CLinkArg(CServerPageObjectsCollection* owner, std::u16string name, std::u16string valueBinding,
           std::u16string valueArg)
      : CServerPageObject(owner, std::move(name)),
        valueBinding_(std::move(valueBinding)),
        valueArg_(std::move(valueArg)) {}

  // The binding kind ("Constant", "Page Parameter", ...; see model/ModelVocabulary.h).
  const std::u16string& valueBinding() const noexcept { return valueBinding_; }
  // The constant, or the name or expression that the binding kind refers to.
  const std::u16string& valueArg() const noexcept { return valueArg_; }

  // ILinkArg: the stored texts as they stand, in and out.
  HRESULT get_name(BStr* value) noexcept override;
  HRESULT put_name(const BStr& value) noexcept override;
  HRESULT get_valueBinding(BStr* value) noexcept override;
  HRESULT put_valueBinding(const BStr& value) noexcept override;
  HRESULT get_valueArg(BStr* value) noexcept override;
  HRESULT put_valueArg(const BStr& value) noexcept override;
  static std::span<const DispMember> dispatchTable(ILinkArg*) noexcept;

  IDispatch* dispatchInterface() noexcept override { return static_cast<ILinkArg*>(this); }
  // The record "(" name, binding code, valueArg ")". Writing removes double
  // quotes from the stored name and valueArg, as for page objects.
  void writeRecord(TextBuilder& out) override;
  // Reads name, binding code and valueArg; the reader stands behind the "(".
  HRESULT readRecord(ModelTextReader& reader) override;
  // The argument's code (LinkArgCode.cpp): its line in a link factory or a
  // server JavaScript link, and its part of a redirect, per target. An
  // argument bound as "NONE" appends nothing.
  void writeJspLinkArgument(TextBuilder& out) const;
  void writeJspRedirectArgument(TextBuilder& out) const;
  void writeJsLinkArgument(TextBuilder& out) const;
  void writeJsRedirectArgument(TextBuilder& out) const;

 private:
  ~CLinkArg() override = default;

  std::u16string valueBinding_;
  std::u16string valueArg_;
};

class CLinkArgCollection final : public PageCollectionAutomation<CLinkArgCollection, ILinkArgCollection> {
 public:
  // Creatable by clients: a collection holds the module lock while it lives.
  // Its arguments go first (the page collection base lets go of them before
  // the object base gives the lock back).
  static constexpr CLSID clsid = CLSID_VXLinkArgCollection;

  CLinkArgCollection() : PageCollectionAutomation(nullptr) {}

  const std::u16string& destination() const noexcept { return destination_; }

  // ILinkArgCollection. `length`, `remove`, `removeAll` and `item` are the
  // page collections' members; `destination` is a text property like any
  // other. A null `retval` of Write or a generator answers E_INVALIDARG; a
  // text that cannot be allocated answers E_OUTOFMEMORY and leaves `retval` alone.
  HRESULT get_destination(BStr* value) noexcept override;
  HRESULT put_destination(const BStr& value) noexcept override;
  // The text form: one record per argument, in list order, nothing between them.
  HRESULT Write(BStr* retval) noexcept override;
  // Replaces the list by the records of `value`. A malformed text answers the
  // reader's status (E_FAIL) and keeps the arguments read before the fault.
  // The destination is neither written nor read.
  HRESULT Read(const BStr& value) noexcept override;
  // The four forms of the list's code (LinkArgCode.cpp).
  HRESULT GenerateJSP(BStr* retval) noexcept override;
  HRESULT GenerateJavaScript(BStr* retval) noexcept override;
  HRESULT GenerateServerJavaScript(BStr* retval) noexcept override;
  HRESULT GenerateServerJava(BStr* retval) noexcept override;
  // Appends an argument; nothing is checked.
  HRESULT AddLinkArg(const BStr& name, const BStr& value, const BStr& bindType) noexcept override;
  static std::span<const DispMember> dispatchTable(ILinkArgCollection*) noexcept;

  // Reads one record behind its "(", up to and including its ")".
  HRESULT readOneRecord(ModelTextReader& reader) override;

  // Reader position where the last Read stopped: the end of the text after a
  // complete read, the offending token after a malformed one.
  std::size_t lastReadPosition() const noexcept { return lastReadPosition_; }
  // What the last Read expected where it stopped, when it failed; empty after a complete read.
  std::u16string_view lastReadExpected() const noexcept { return lastReadExpected_; }
  // Caps the texts that Write and the generators may build, as an exhausted
  // heap would; lets tests exercise running out of memory.
  void limitOutputText(std::size_t limit) noexcept { outputLimit_ = limit; }

 private:
  ~CLinkArgCollection() override = default;

  // Builds a text with `fill` and hands it to `retval`: the shape shared by
  // Write and the four generators.
  template <class Fill>
  HRESULT answerText(BStr* retval, Fill&& fill) noexcept;
  // "// {{ REDIRECT(...)" with the destination and the text form: the first
  // line of both redirects.
  void appendRedirectMarker(TextBuilder& out);
  // Appends every argument's code of one form, in list order.
  void appendArguments(TextBuilder& out, void (CLinkArg::*form)(TextBuilder&) const) const;

  std::u16string destination_;
  std::size_t lastReadPosition_ = 0;
  std::u16string_view lastReadExpected_;
  std::size_t outputLimit_ = std::numeric_limits<std::size_t>::max();
};

template <class Fill>
HRESULT CLinkArgCollection::answerText(BStr* retval, Fill&& fill) noexcept {
  return guarded(ILinkArgCollection::iid, [&] {
    if (!retval) return E_INVALIDARG;
    TextBuilder out;
    out.setLimit(outputLimit_);
    fill(out);
    *retval = BStr(out.release());
    return S_OK;
  });
}

}  // namespace vx
