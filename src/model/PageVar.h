#pragma once
// A page variable: a named server-side value of the page with a Java data type,
// an initial value, a lifetime (page request or session), a session slot name
// and a client access mode. No field is validated; each use says what an
// unknown value yields.
#include <array>

#include "model/ModelInterfaces.h"
#include "model/ServerPageObjectsCollection.h"

namespace vx {

class CPageVar final : public Implements<CPageVar, DispatchImpl<CPageVar, IPageVar>>, public CServerPageObject {
 public:
  CPageVar() = default;  // dynamic creation: no owner, empty fields
  explicit CPageVar(CServerPageObjectsCollection* owner) : CServerPageObject(owner) {}  // filled by readRecord
  CPageVar(CServerPageObjectsCollection* owner, std::u16string name, std::u16string value, std::u16string lifeTime,
           std::u16string sessionName, std::u16string clientAccess, std::u16string type)
      : CServerPageObject(owner, std::move(name)),
        value_(std::move(value)),
        lifeTime_(std::move(lifeTime)),
        sessionName_(std::move(sessionName)),
        clientAccess_(std::move(clientAccess)),
        type_(std::move(type)) {}

  const std::u16string& value() const noexcept { return value_; }
  const std::u16string& lifeTime() const noexcept { return lifeTime_; }
  const std::u16string& sessionName() const noexcept { return sessionName_; }
  const std::u16string& clientAccess() const noexcept { return clientAccess_; }
  const std::u16string& type() const noexcept { return type_; }

  // IPageVar. `name` and `value` answer the stored text unescaped, the others
  // the stored text; generation and the model text use the stored text.
  HRESULT get_name(BStr* value) noexcept override;
  HRESULT put_name(const BStr& value) noexcept override;
  HRESULT get_value(BStr* value) noexcept override;
  HRESULT put_value(const BStr& value) noexcept override;
  HRESULT get_lifeTime(BStr* value) noexcept override;
  HRESULT put_lifeTime(const BStr& value) noexcept override;
  HRESULT get_sessionName(BStr* value) noexcept override;
  HRESULT put_sessionName(const BStr& value) noexcept override;
  HRESULT get_clientAccess(BStr* value) noexcept override;
  HRESULT put_clientAccess(const BStr& value) noexcept override;
  HRESULT get_type(BStr* value) noexcept override;
  HRESULT put_type(const BStr& value) noexcept override;
  static std::span<const DispMember> dispatchTable(IPageVar*) noexcept;

  IDispatch* dispatchInterface() noexcept override { return static_cast<IPageVar*>(this); }
  // The "var" record: name, value, lifetime code, session name, access code, type.
  void writeRecord(TextBuilder& out) override;
  // The type field may be missing; it then reads as empty.
  HRESULT readRecord(ModelTextReader& reader) override;

 private:
  ~CPageVar() override = default;

  std::u16string value_;
  std::u16string lifeTime_;
  std::u16string sessionName_;
  std::u16string clientAccess_;
  std::u16string type_;
};

class CPageVarCollection final : public PageCollectionAutomation<CPageVarCollection, IPageVarCollection> {
 public:
  explicit CPageVarCollection(NameRegistry* registry = nullptr) : PageCollectionAutomation(registry) {}

  // Adds a variable under a name that must be free in the page: E_FAIL
  // otherwise, and nothing is added. The untyped add passes an empty type.
  HRESULT add(std::u16string_view name, std::u16string_view value, std::u16string_view lifeTime,
              std::u16string_view sessionName, std::u16string_view clientAccess, std::u16string_view type);
  // Sets `type` to the stored type of the first variable whose unescaped name
  // equals `name` exactly; leaves `type` unchanged when none does.
  void typeOf(std::u16string_view name, std::u16string& type) const;

  HRESULT readOneRecord(ModelTextReader& reader) override;
  static std::span<const DispMember> dispatchTable(IPageVarCollection*) noexcept;

  // Calls each(variable, index) for every variable in list order; the index is its
  // place in the page's runtime array.
  template <class Each>
  void forEach(Each&& each) const {
    eachObject<CPageVar>(std::forward<Each>(each));
  }

 private:
  ~CPageVarCollection() override = default;
};

}  // namespace vx
