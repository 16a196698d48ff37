#pragma once
// The server page control: the automation object the editor creates for one
// HTML page. It owns the page's object model (variables, parameters,
// component objects, server events) and the page-wide name registry, answers
// the editor's calls, and is the entry point of the two page generators.
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "control/ServerPageInterfaces.h"
#include "model/ModelTextReader.h"
#include "model/NameRegistry.h"
#include "model/PageParam.h"
#include "model/PageTarnObj.h"
#include "model/PageVar.h"
#include "model/ServerEvent.h"
#include "platform/ClassRegistry.h"
#include "platform/Dispatch.h"
#include "platform/ErrorInfo.h"

namespace vx {

class CVXServerPageCtrl final : public Implements<CVXServerPageCtrl, DispatchImpl<CVXServerPageCtrl, IVXServerPage>,
                                                  IObjectSafety, ISupportErrorInfo> {
 public:
  // Creatable by clients: its objects hold the module lock while they live.
  static constexpr CLSID clsid = CLSID_VXServerPageCtrl;

  // Creates the four collections over the control's name registry.
  CVXServerPageCtrl();

  // IVXServerPage. Null out-pointers answer E_INVALIDARG.
  HRESULT get_variables(IDispatch** collection) noexcept override;
  HRESULT get_parameters(IDispatch** collection) noexcept override;
  HRESULT get_tarnObjects(IDispatch** collection) noexcept override;
  HRESULT get_events(IDispatch** collection) noexcept override;
  // S_OK when no object of the page bears the name, E_FAIL otherwise.
  HRESULT IsUniqueName(const BStr& name) noexcept override;
  // The adds make a name when given none, and fail with E_FAIL on a name in use.
  HRESULT AddVariable(const BStr& name, const BStr& value, const BStr& lifeTime, const BStr& sessionName,
                      const BStr& clientAccess) noexcept override;
  HRESULT AddTarnObject(const BStr& name, const BStr& componentName, const BStr& serverName, const BStr& interfaceName,
                        const BStr& lifeTime, const BStr& sessionName, const BStr& userBinding, const BStr& userName,
                        const BStr& passwordBinding, const BStr& password, const BStr& profileName) noexcept override;
  HRESULT AddParameter(const BStr& name, const BStr& value) noexcept override;
  // Accepts any name, empty and in-use ones included.
  HRESULT AddEvent(const BStr& name, const BStr& value) noexcept override;
  // The object model text of parameters, variables and component objects.
  HRESULT Write(BStr* text) noexcept override;
  // Replaces the model by the records of `text`; on a malformed text answers
  // the reader's status and keeps the records read before the fault.
  HRESULT Read(const BStr& text) noexcept override;
  // A name free in the page; nothing is entered.
  HRESULT GetUniqueName(const BStr& prefix, BStr* name) noexcept override;
  HRESULT GenerateJSP(IUnknown* htmlTreeExpert, IUnknown* tagList, const BStr& pageName, BStr* declaration,
                      BStr* script) noexcept override;
  HRESULT GenerateJavaScript(IUnknown* htmlTreeExpert, IUnknown* tagList, BStr* text) noexcept override;
  // S_OK when the page holds no parameter, variable or component object
  // (events do not count), E_FAIL otherwise.
  HRESULT IsEmpty() noexcept override;
  HRESULT AddVariable2(const BStr& name, const BStr& value, const BStr& lifeTime, const BStr& sessionName,
                       const BStr& clientAccess, const BStr& dataType) noexcept override;
  static std::span<const DispMember> dispatchTable(IVXServerPage*) noexcept;

  // IObjectSafety.
  HRESULT GetInterfaceSafetyOptions(const IID& iid, std::uint32_t* supported, std::uint32_t* enabled) noexcept override;
  HRESULT SetInterfaceSafetyOptions(const IID& iid, std::uint32_t mask, std::uint32_t enabled) noexcept override;

  // ISupportErrorInfo: S_OK for IVXServerPage, S_FALSE for every other interface.
  HRESULT InterfaceSupportsErrorInfo(const IID& iid) noexcept override;

  // The model, for the page generators and the command-line tool.
  CPageVarCollection& pageVariables() const noexcept { return *variables_; }
  CPageParamCollection& pageParameters() const noexcept { return *parameters_; }
  CPageTarnObjCollection& componentObjects() const noexcept { return *componentObjects_; }

  // Reader position where the last Read stopped: the end of the text after a
  // complete read, the offending token after a malformed one.
  std::size_t lastReadPosition() const noexcept { return lastReadPosition_; }
  // What the last Read expected where it stopped, when it failed ("')'
  // closing the record"); empty after a complete read.
  std::u16string_view lastReadExpected() const noexcept { return lastReadExpected_; }
  // Keeps what the next reads meet besides the objects (record positions,
  // codes read as defaults) in `trace`; null: nothing. For a check of the text.
  void setReadTrace(ModelTextTrace* trace) noexcept { readTrace_ = trace; }
  // The safety options enabled through IObjectSafety. GetInterfaceSafetyOptions
  // answers fixed values, so this is the one way to see what Set stored.
  std::uint32_t safetyOptions() const noexcept { return safetyOptions_; }
  // Caps the object model text Write may build, as an exhausted heap would;
  // lets tests exercise Write running out of memory.
  void limitWrittenText(std::size_t limit) noexcept { writtenTextLimit_ = limit; }

 private:
  ~CVXServerPageCtrl() override;

  // Appends the records of parameters, variables and component objects, in
  // that order. Events are not part of the object model text.
  void writeModel(TextBuilder& out);
  // Removes every object of the four collections; their names leave the registry.
  void clearModel() noexcept;
  std::u16string newVariableName(const BStr& name);
  HRESULT readRecords(ModelTextReader& reader);
  template <class Collection>
  static HRESULT answerCollection(const ComPtr<Collection>& collection, IDispatch** out) noexcept;

  std::uint32_t safetyOptions_ = 0;
  // Declared before the collections: it must outlive them, since a collection
  // that goes away takes its objects' names out of it.
  NameRegistry registry_;
  ComPtr<CPageVarCollection> variables_;
  ComPtr<CPageParamCollection> parameters_;
  ComPtr<CPageTarnObjCollection> componentObjects_;
  ComPtr<CServerEventsCollection> events_;
  std::size_t lastReadPosition_ = 0;
  std::u16string_view lastReadExpected_;
  ModelTextTrace* readTrace_ = nullptr;
  // Length of the model text last read or written: what the next Write will
  // most likely produce.
  std::size_t expectedTextLength_ = 0;
  std::size_t writtenTextLimit_ = std::numeric_limits<std::size_t>::max();
};

}  // namespace vx
