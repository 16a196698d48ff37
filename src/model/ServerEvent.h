#pragma once
// A server event: the script of one page event handler. Its name is the page
// event, its value the script. In the page document the handlers are
// attributes of the BODY tag named after the event; the events collection
// moves them between the BODY tag and editable objects. Events have no record
// in the object model text and write into no section of the generated page.
#include <array>
#include <string_view>

#include "model/ModelInterfaces.h"
#include "model/ServerPageObjectsCollection.h"

namespace vx {

// The page events, in the order in which the collection's Read looks for them
// among the BODY attributes.
inline constexpr std::array<std::u16string_view, 12> kServerEventNames = {
    u"RequestStart", u"FirstTime",   u"BeforeBinding",  u"Validate",      u"ValidationError", u"AfterBinding",
    u"BeforeAction", u"AfterAction", u"BeforeGenerate", u"AfterGenerate", u"ServerError",     u"RequestFinish",
};

class CServerEvent final : public Implements<CServerEvent, DispatchImpl<CServerEvent, IServerEvent>>,
                           public CServerPageObject {
 public:
  CServerEvent() = default;  // dynamic creation: no owner, empty fields
  CServerEvent(CServerPageObjectsCollection* owner, std::u16string name, std::u16string value)
      : CServerPageObject(owner, std::move(name)), value_(std::move(value)) {}

  const std::u16string& value() const noexcept { return value_; }

  // IServerEvent. Both properties answer the stored text unchanged.
  HRESULT get_name(BStr* value) noexcept override;
  HRESULT put_name(const BStr& value) noexcept override;
  HRESULT get_value(BStr* value) noexcept override;
  HRESULT put_value(const BStr& value) noexcept override;
  // Does nothing and answers S_OK; the collection's Read does the reading.
  HRESULT Read(IUnknown* element) noexcept override;
  // Sets the attribute named after the event on `element` (an IHTMLElement)
  // to the value, or removes it when the value is empty. E_INVALIDARG when
  // `element` is no element; otherwise the host's status.
  HRESULT Write(IUnknown* element) noexcept override;
  static std::span<const DispMember> dispatchTable(IServerEvent*) noexcept;

  IDispatch* dispatchInterface() noexcept override { return static_cast<IServerEvent*>(this); }

 private:
  ~CServerEvent() override = default;
  std::u16string value_;
};

class CServerEventsCollection final
    : public PageCollectionAutomation<CServerEventsCollection, IServerEventsCollection> {
 public:
  explicit CServerEventsCollection(NameRegistry* registry = nullptr) : PageCollectionAutomation(registry) {}

  // Adds an event without testing its name: an empty or repeated name is
  // accepted (the name is entered in the page's registry only when free).
  HRESULT add(std::u16string_view name, std::u16string_view value);

  // Removes every event, then moves each non-empty BODY attribute named after
  // a page event into a new event (in kServerEventNames order) and removes the
  // attribute. E_POINTER when the argument is no HTMLTreeExpert or the page
  // has no BODY tag; S_OK when the BODY offers no element interface.
  HRESULT Read(IUnknown* htmlTreeExpert) noexcept override;
  // Writes every event, in list order, into the BODY tag's attributes.
  // E_POINTER as for Read; S_OK whatever the events' own results.
  HRESULT Write(IUnknown* htmlTreeExpert) noexcept override;
  static std::span<const DispMember> dispatchTable(IServerEventsCollection*) noexcept;

 private:
  ~CServerEventsCollection() override = default;
};

}  // namespace vx
