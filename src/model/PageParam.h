#pragma once
// A page parameter: a named string value that the page takes from its caller,
// with a default value.
#include <array>

#include "model/ModelInterfaces.h"
#include "model/ServerPageObjectsCollection.h"

namespace vx {

class CPageParam final : public Implements<CPageParam, DispatchImpl<CPageParam, IPageParam>>, public CServerPageObject {
 public:
  CPageParam() = default;  // dynamic creation: no owner, empty fields
  CPageParam(CServerPageObjectsCollection* owner, std::u16string name, std::u16string value)
      : CServerPageObject(owner, std::move(name)), value_(std::move(value)) {}

  const std::u16string& value() const noexcept { return value_; }

  // IPageParam. The getters answer the stored text unescaped; generation and
  // the model text use the stored text.
  HRESULT get_name(BStr* value) noexcept override;
  HRESULT put_name(const BStr& value) noexcept override;
  HRESULT get_value(BStr* value) noexcept override;
  HRESULT put_value(const BStr& value) noexcept override;
  static std::span<const DispMember> dispatchTable(IPageParam*) noexcept;

  IDispatch* dispatchInterface() noexcept override { return static_cast<IPageParam*>(this); }
  void writeRecord(TextBuilder& out) override;
  HRESULT readRecord(ModelTextReader& reader) override;

 private:
  ~CPageParam() override = default;
  std::u16string value_;
};

class CPageParamCollection final : public PageCollectionAutomation<CPageParamCollection, IPageParamCollection> {
 public:
  explicit CPageParamCollection(NameRegistry* registry = nullptr) : PageCollectionAutomation(registry) {}

  // Adds a parameter under a name that must be free in the page: E_FAIL otherwise.
  HRESULT add(std::u16string_view name, std::u16string_view value);

  HRESULT readOneRecord(ModelTextReader& reader) override;
  static std::span<const DispMember> dispatchTable(IPageParamCollection*) noexcept;

  // Calls each(parameter, index) for every parameter in list order; the index is its
  // place in the page's runtime array.
  template <class Each>
  void forEach(Each&& each) const {
    eachObject<CPageParam>(std::forward<Each>(each));
  }

 private:
  ~CPageParamCollection() override = default;
};

}  // namespace vx
