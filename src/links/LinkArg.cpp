/*
 * Implements the automation properties, dispatch tables and stored text records of a link argument
 * and of its collection. Each property getter and setter goes through readProperty or
 * writeProperty on a stored text. writeRecord and readRecord handle the same three fields in the
 * same order, so the two must change together. The collection's Read clears the list, then reads
 * records up to the end of the text, and records where the reader stopped even when it fails.
 * Write and AddLinkArg rely on the shared page collection base for the record text and the list.
 */
#include "links/LinkArg.h"

#include "model/ModelTextReader.h"
#include "model/ModelTextWriter.h"
#include "model/ModelVocabulary.h"
#include "platform/Properties.h"

namespace vx {

HRESULT CLinkArg::get_name(BStr* value) noexcept {
  return readProperty<ILinkArg>(value, [&] { return name_; });
}
// Unlike a page object's name, an argument's name is not registered anywhere:
// it is stored as given.
HRESULT CLinkArg::put_name(const BStr& value) noexcept {
  return writeProperty<ILinkArg>([&] { name_ = value.str(); });
}
HRESULT CLinkArg::get_valueBinding(BStr* value) noexcept {
  return readProperty<ILinkArg>(value, [&] { return valueBinding_; });
}
HRESULT CLinkArg::put_valueBinding(const BStr& value) noexcept {
  return writeProperty<ILinkArg>([&] { valueBinding_ = value.str(); });
}
HRESULT CLinkArg::get_valueArg(BStr* value) noexcept {
  return readProperty<ILinkArg>(value, [&] { return valueArg_; });
}
HRESULT CLinkArg::put_valueArg(const BStr& value) noexcept {
  return writeProperty<ILinkArg>([&] { valueArg_ = value.str(); });
}

std::span<const DispMember> CLinkArg::dispatchTable(ILinkArg*) noexcept {
  // Each property's get and put share one dispatch id, and the ids match those in the interface.
  static constexpr std::array table = {
      dispMember<&ILinkArg::get_name>(u"name", 1, DispKind::PropertyGet),
      dispMember<&ILinkArg::put_name>(u"name", 1, DispKind::PropertyPut),
      dispMember<&ILinkArg::get_valueBinding>(u"valueBinding", 2, DispKind::PropertyGet),
      dispMember<&ILinkArg::put_valueBinding>(u"valueBinding", 2, DispKind::PropertyPut),
      dispMember<&ILinkArg::get_valueArg>(u"valueArg", 3, DispKind::PropertyGet),
      dispMember<&ILinkArg::put_valueArg>(u"valueArg", 3, DispKind::PropertyPut),
  };
  return table;
}

// The field order is name, binding code, quoted valueArg; readRecord reads the fields back in this
// same order.
void CLinkArg::writeRecord(TextBuilder& out) {
  out.append(u"(");
  writeNameField(out);
  out.append(bindingCodeFor(valueBinding_));
  writeQuotedField(out, valueArg_);
  out.append(u")");
}

// Stops at the first field that fails and answers its status; fields read before that point keep
// their new values.
HRESULT CLinkArg::readRecord(ModelTextReader& reader) {
  if (HRESULT hr = readNameField(reader); failed(hr)) return hr;
  if (HRESULT hr = reader.bindingCode(valueBinding_); failed(hr)) return hr;
  return reader.quotedText(valueArg_);
}

HRESULT CLinkArgCollection::get_destination(BStr* value) noexcept {
  return readProperty<ILinkArgCollection>(value, [&] { return destination_; });
}
HRESULT CLinkArgCollection::put_destination(const BStr& value) noexcept {
  return writeProperty<ILinkArgCollection>([&] { destination_ = value.str(); });
}

HRESULT CLinkArgCollection::Write(BStr* retval) noexcept {
  return answerText(retval, [&](TextBuilder& out) { writeAllRecords(out); });
}

HRESULT CLinkArgCollection::Read(const BStr& value) noexcept {
  return guarded(ILinkArgCollection::iid, [&] {
    // Clears the list first, so even an empty or malformed text replaces the old arguments.
    CServerPageObjectsCollection::removeAll();
    // Resets the stop point and the expectation before the early return below, so an empty value
    // leaves the position at 0 and the expectation empty.
    lastReadPosition_ = 0;
    lastReadExpected_ = {};
    if (value.empty()) return S_OK;
    ModelTextReader reader(value.view(), RecordLayout::LinkArguments);
    ModelTextTrace trace;  // keeps what a failed read expected
    reader.setTrace(&trace);
    // Record where the reader stopped also when a record raised an error.
    struct KeepPosition {
      const ModelTextReader& reader;
      const ModelTextTrace& trace;
      std::size_t& position;
      std::u16string_view& expected;
      // Runs on every exit from the lambda, whether a return or a raised error, so both fields
      // always describe where this read stopped.
      ~KeepPosition() {
        position = reader.position();
        expected = trace.expected;
      }
    } keep{reader, trace, lastReadPosition_, lastReadExpected_};
    // Every record must begin with "(" (requireOpen); the first failure ends the loop, and the
    // arguments already read stay in the list.
    while (!reader.atEnd()) {
      if (HRESULT hr = reader.requireOpen(); failed(hr)) return hr;
      if (HRESULT hr = readOneRecord(reader); failed(hr)) return hr;
    }
    return S_OK;
  });
}

HRESULT CLinkArgCollection::readOneRecord(ModelTextReader& reader) {
  // Appends a blank argument owned by this collection, which readRecordInto then fills from the
  // text.
  return readRecordInto(make<CLinkArg>(this, std::u16string(), std::u16string(), std::u16string()), reader);
}

HRESULT CLinkArgCollection::AddLinkArg(const BStr& name, const BStr& value, const BStr& bindType) noexcept {
  return guarded(ILinkArgCollection::iid, [&] {
    // The interface passes the value before the bind type, while the constructor takes the binding
    // before the value. For example, AddLinkArg("id", "42", "Constant") stores the name "id", the
    // binding "Constant" and the valueArg "42".
    append(make<CLinkArg>(this, name.str(), bindType.str(), value.str()));
    return S_OK;
  });
}

void CLinkArgCollection::appendArguments(TextBuilder& out, void (CLinkArg::*form)(TextBuilder&) const) const {
  // The member pointer selects one of the four code forms; the index that eachObject passes is
  // ignored.
  eachObject<CLinkArg>([&](const CLinkArg& argument, int) { (argument.*form)(out); });
}

std::span<const DispMember> CLinkArgCollection::dispatchTable(ILinkArgCollection*) noexcept {
  using I = ILinkArgCollection;
  // The trailing text of a method lists its parameter names, such as "name value bindType" for
  // AddLinkArg.
  static constexpr std::array table = {
      dispMember<&I::get_length>(u"length", 1, DispKind::PropertyGet),
      dispMember<&I::get_destination>(u"destination", 2, DispKind::PropertyGet),
      dispMember<&I::put_destination>(u"destination", 2, DispKind::PropertyPut),
      dispMember<&I::remove>(u"remove", 3, DispKind::Method, u"name"),
      dispMember<&I::removeAll>(u"removeAll", 4, DispKind::Method),
      dispMember<&I::item>(u"item", 5, DispKind::Method, u"var"),
      dispMember<&I::Write>(u"Write", 6, DispKind::Method),
      dispMember<&I::Read>(u"Read", 7, DispKind::Method, u"value"),
      dispMember<&I::GenerateJSP>(u"GenerateJSP", 8, DispKind::Method),
      dispMember<&I::GenerateJavaScript>(u"GenerateJavaScript", 9, DispKind::Method),
      dispMember<&I::GenerateServerJavaScript>(u"GenerateServerJavaScript", 10, DispKind::Method),
      dispMember<&I::GenerateServerJava>(u"GenerateServerJava", 11, DispKind::Method),
      dispMember<&I::AddLinkArg>(u"AddLinkArg", 12, DispKind::Method, u"name value bindType"),
  };
  return table;
}

}  // namespace vx
