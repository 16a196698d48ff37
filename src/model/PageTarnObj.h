#pragma once
// A component object: the page's proxy for a component on a Tarn application
// server. The generated code creates the proxy, hands it a user id and a
// password taken from a constant, a page parameter, a page variable or a
// session variable, and keeps the remote object, narrowed to its Java type, in
// a field of the page.
#include <array>

#include "model/ModelInterfaces.h"
#include "model/ServerPageObjectsCollection.h"

namespace vx {

// The ten texts of a component object besides its name, in property order.
struct ComponentObjectFields {
  std::u16string componentName;  // package parts separated by "/", e.g. Bank/Account
  std::u16string serverName;
  std::u16string interfaceName;  // module parts separated by "::"; may be empty
  std::u16string lifeTime;
  std::u16string sessionName;
  std::u16string userBinding;
  std::u16string userName;
  std::u16string passwordBinding;
  std::u16string password;
  std::u16string profileName;  // kept for the editor; neither written to the model text nor generated
};

// Where a component's user id or password comes from at run time, by the
// binding kind that names it.
enum class CredentialSource { Constant, PageValue, SessionValue, Unsupported };
CredentialSource credentialSourceOf(std::u16string_view bindingKind) noexcept;

// The page's component object, under the class name the editor knows it by.
class CPageTarnObj final : public Implements<CPageTarnObj, DispatchImpl<CPageTarnObj, IPageTarnObj>>,
                           public CServerPageObject {
 public:
  CPageTarnObj() = default;  // dynamic creation: no owner, empty fields
  explicit CPageTarnObj(CServerPageObjectsCollection* owner) : CServerPageObject(owner) {}  // filled by readRecord
  CPageTarnObj(CServerPageObjectsCollection* owner, std::u16string name, ComponentObjectFields fields)
      : CServerPageObject(owner, std::move(name)), fields_(std::move(fields)) {}

  const ComponentObjectFields& fields() const noexcept { return fields_; }
  // The Java type: interfaceName with its first "::" made ".", or when there
  // is no interface, componentName with its first "/" made ".".
  std::u16string javaType() const;

  // IPageTarnObj. Every getter answers the stored text unchanged.
  HRESULT get_name(BStr* value) noexcept override;
  HRESULT put_name(const BStr& value) noexcept override;
  HRESULT get_componentName(BStr* value) noexcept override;
  HRESULT put_componentName(const BStr& value) noexcept override;
  HRESULT get_serverName(BStr* value) noexcept override;
  HRESULT put_serverName(const BStr& value) noexcept override;
  HRESULT get_interfaceName(BStr* value) noexcept override;
  HRESULT put_interfaceName(const BStr& value) noexcept override;
  HRESULT get_lifeTime(BStr* value) noexcept override;
  HRESULT put_lifeTime(const BStr& value) noexcept override;
  HRESULT get_sessionName(BStr* value) noexcept override;
  HRESULT put_sessionName(const BStr& value) noexcept override;
  HRESULT get_userBinding(BStr* value) noexcept override;
  HRESULT put_userBinding(const BStr& value) noexcept override;
  HRESULT get_userName(BStr* value) noexcept override;
  HRESULT put_userName(const BStr& value) noexcept override;
  HRESULT get_passwordBinding(BStr* value) noexcept override;
  HRESULT put_passwordBinding(const BStr& value) noexcept override;
  HRESULT get_password(BStr* value) noexcept override;
  HRESULT put_password(const BStr& value) noexcept override;
  HRESULT get_profileName(BStr* value) noexcept override;
  HRESULT put_profileName(const BStr& value) noexcept override;
  static std::span<const DispMember> dispatchTable(IPageTarnObj*) noexcept;

  IDispatch* dispatchInterface() noexcept override { return static_cast<IPageTarnObj*>(this); }
  // The "tarn" record: name, component, server, interface, lifetime code,
  // session name, user binding code, user, password binding code, password.
  void writeRecord(TextBuilder& out) override;
  HRESULT readRecord(ModelTextReader& reader) override;

 private:
  ~CPageTarnObj() override = default;
  template <std::u16string ComponentObjectFields::*Field>
  HRESULT getField(BStr* value) noexcept;
  template <std::u16string ComponentObjectFields::*Field>
  HRESULT putField(const BStr& value) noexcept;

  ComponentObjectFields fields_;
};

// The page's component objects, in the order the page creates them.
class CPageTarnObjCollection final : public PageCollectionAutomation<CPageTarnObjCollection, IPageTarnObjCollection> {
 public:
  explicit CPageTarnObjCollection(NameRegistry* registry = nullptr) : PageCollectionAutomation(registry) {}

  // Adds a component object under a name that must be free in the page:
  // E_FAIL otherwise, and nothing is added.
  HRESULT add(std::u16string_view name, std::u16string_view componentName, std::u16string_view serverName,
              std::u16string_view interfaceName, std::u16string_view lifeTime, std::u16string_view sessionName,
              std::u16string_view userBinding, std::u16string_view userName, std::u16string_view passwordBinding,
              std::u16string_view password, std::u16string_view profileName);

  HRESULT readOneRecord(ModelTextReader& reader) override;
  static std::span<const DispMember> dispatchTable(IPageTarnObjCollection*) noexcept;

  // Calls each(object, index) for every component object in list order; the index is its
  // place in the page's runtime array.
  template <class Each>
  void forEach(Each&& each) const {
    eachObject<CPageTarnObj>(std::forward<Each>(each));
  }

 private:
  ~CPageTarnObjCollection() override = default;
};

}  // namespace vx
