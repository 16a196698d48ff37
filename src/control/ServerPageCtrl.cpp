/*
 * Implements the server page control: four collections that share one name registry, the
 * automation members that add to them and name their entries, the model text that Write makes and
 * Read takes back, the two page generators, and the IObjectSafety answers. Each member in the
 * dispatch table runs inside member(), which turns anything raised into a status plus error
 * information for IVXServerPage. Write covers parameters, variables and component objects but not
 * events. Read first empties the model, so it replaces the model and never merges into it.
 */
#include "control/ServerPageCtrl.h"

#include <algorithm>

#include "control/EmbeddingInterfaceIds.h"
#include "control/PageGeneration.h"
#include "model/ModelTextReader.h"
#include "platform/Resources.h"

namespace vx {

namespace {

// Safety option bits of IObjectSafety.
constexpr std::uint32_t kSafeForUntrustedCaller = 0x1;
constexpr std::uint32_t kSafeForUntrustedData = 0x2;
constexpr std::uint32_t kUsesDispatchEx = 0x4;
constexpr std::uint32_t kUsesSecurityManager = 0x8;
// The union is 0xF; SetInterfaceSafetyOptions refuses any requested bit outside it.
constexpr std::uint32_t kAllSafetyOptions =
    kSafeForUntrustedCaller | kSafeForUntrustedData | kUsesDispatchEx | kUsesSecurityManager;

// Interfaces for which the control declares itself safe: scripting and the
// standard embedding interfaces. IPersist is answered apart.
constexpr std::array kSafeInterfaces = {
    IDispatch::iid,
    embedding::IID_IPersistStorage,
    embedding::IID_IPersistMemory,
    embedding::IID_IPersistStreamInit,
    embedding::IID_IPersistPropertyBag,
    embedding::IID_IOleObject,
    embedding::IID_IViewObjectEx,
    embedding::IID_IDataObject,
    embedding::IID_IOleInPlaceObjectWindowless,
    embedding::IID_IOleInPlaceActiveObject,
    embedding::IID_IOleCache,
    embedding::IID_IOleControl,
    embedding::IID_IProvideClassInfo2,
    embedding::IID_ISpecifyPropertyPages,
    embedding::IID_IPropertyNotifySink,
    embedding::IID_IQuickActivate,
    embedding::IID_IPointerInactive,
};

// A linear search over the 17 entries (IDispatch and 16 embedding interfaces), matching only an
// exact identifier.
bool isSafeInterface(const IID& iid) noexcept {
  return std::find(kSafeInterfaces.begin(), kSafeInterfaces.end(), iid) != kSafeInterfaces.end();
}

// Runs a control member, turning anything raised into its status and error information.
template <class Body>
HRESULT member(Body&& body) noexcept {
  // The guard reports errors for IVXServerPage, the one interface for which
  // InterfaceSupportsErrorInfo answers S_OK.
  return guarded(IVXServerPage::iid, std::forward<Body>(body));
}

}  // namespace

// Each collection receives the address of registry_, so a name taken in any one of them counts as
// taken for all four.
CVXServerPageCtrl::CVXServerPageCtrl()
    : variables_(make<CPageVarCollection>(&registry_)),
      parameters_(make<CPageParamCollection>(&registry_)),
      componentObjects_(make<CPageTarnObjCollection>(&registry_)),
      events_(make<CServerEventsCollection>(&registry_)) {}

CVXServerPageCtrl::~CVXServerPageCtrl() {
  // A client may still hold a collection, which then outlives the control and
  // its registry: from now on it behaves as a collection without owner.
  variables_->detachRegistry();
  parameters_->detachRegistry();
  componentObjects_->detachRegistry();
  events_->detachRegistry();
}

template <class Collection>
HRESULT CVXServerPageCtrl::answerCollection(const ComPtr<Collection>& collection, IDispatch** out) noexcept {
  // The caller gets its own reference from the AddRef and must release it; a null out-pointer is
  // refused before any reference is taken.
  if (!out) return E_INVALIDARG;
  IDispatch* dispatch = collection.get();
  dispatch->AddRef();
  *out = dispatch;
  return S_OK;
}

HRESULT CVXServerPageCtrl::get_variables(IDispatch** collection) noexcept {
  return member([&] { return answerCollection(variables_, collection); });
}
HRESULT CVXServerPageCtrl::get_parameters(IDispatch** collection) noexcept {
  return member([&] { return answerCollection(parameters_, collection); });
}
HRESULT CVXServerPageCtrl::get_tarnObjects(IDispatch** collection) noexcept {
  return member([&] { return answerCollection(componentObjects_, collection); });
}
HRESULT CVXServerPageCtrl::get_events(IDispatch** collection) noexcept {
  return member([&] { return answerCollection(events_, collection); });
}

HRESULT CVXServerPageCtrl::IsUniqueName(const BStr& name) noexcept {
  // E_FAIL here only means the name is taken and is not an error; callers test S_OK.
  return member([&] { return registry_.isFree(name.view()) ? S_OK : E_FAIL; });
}

// A given name is passed on as it is; only an empty one gets a numbered name built from the
// resource prefix.
std::u16string CVXServerPageCtrl::newVariableName(const BStr& name) {
  if (!name.empty()) return name.str();
  return registry_.numberedName(loadString(IDS_VARIABLE_PREFIX));
}

HRESULT CVXServerPageCtrl::AddVariable(const BStr& name, const BStr& value, const BStr& lifeTime,
                                       const BStr& sessionName, const BStr& clientAccess) noexcept {
  return member([&] {
    // The data type stays empty here; AddVariable2 is the same call with the data type passed on.
    return variables_->add(newVariableName(name), value.view(), lifeTime.view(), sessionName.view(),
                           clientAccess.view(), std::u16string_view());
  });
}

HRESULT CVXServerPageCtrl::AddVariable2(const BStr& name, const BStr& value, const BStr& lifeTime,
                                        const BStr& sessionName, const BStr& clientAccess,
                                        const BStr& dataType) noexcept {
  return member([&] {
    return variables_->add(newVariableName(name), value.view(), lifeTime.view(), sessionName.view(),
                           clientAccess.view(), dataType.view());
  });
}

HRESULT CVXServerPageCtrl::AddTarnObject(const BStr& name, const BStr& componentName, const BStr& serverName,
                                         const BStr& interfaceName, const BStr& lifeTime, const BStr& sessionName,
                                         const BStr& userBinding, const BStr& userName, const BStr& passwordBinding,
                                         const BStr& password, const BStr& profileName) noexcept {
  return member([&] {
    std::u16string objectName = name.str();
    if (objectName.empty()) {
      // Named after the component's last path segment ("Store/Cart" gives
      // Cart); a component ending in "/" gives the empty start.
      std::u16string_view start = componentName.view();
      // An empty component name starts from the resource prefix instead; a free start is used as
      // is, a taken one is numbered.
      if (start.empty()) {
        start = loadString(IDS_COMPONENT_PREFIX);
      } else if (const auto slash = start.rfind(u'/'); slash != std::u16string_view::npos) {
        start = start.substr(slash + 1);
      }
      objectName = registry_.isFree(start) ? std::u16string(start) : registry_.numberedName(start);
    }
    return componentObjects_->add(objectName, componentName.view(), serverName.view(), interfaceName.view(),
                                  lifeTime.view(), sessionName.view(), userBinding.view(), userName.view(),
                                  passwordBinding.view(), password.view(), profileName.view());
  });
}

HRESULT CVXServerPageCtrl::AddParameter(const BStr& name, const BStr& value) noexcept {
  return member([&] {
    // An unnamed parameter is always numbered: pageParam_0 even while pageParam is free.
    const std::u16string paramName = name.empty() ? registry_.numberedName(loadString(IDS_PARAM_PREFIX)) : name.str();
    return parameters_->add(paramName, value.view());
  });
}

HRESULT CVXServerPageCtrl::AddEvent(const BStr& name, const BStr& value) noexcept {
  // Events are stored under the name given, unnamed ones included: the registry makes up no name
  // for them.
  return member([&] { return events_->add(name.view(), value.view()); });
}

// Parameters, then variables, then component objects; readRecords dispatches on each record's
// keyword, so this order is not needed for reading.
void CVXServerPageCtrl::writeModel(TextBuilder& out) {
  parameters_->writeAllRecords(out);
  variables_->writeAllRecords(out);
  componentObjects_->writeAllRecords(out);
}

void CVXServerPageCtrl::clearModel() noexcept {
  // Every registered name belongs to an object of these four collections, so
  // the registry empties at once; letting the objects go then has no names
  // left to look up one by one.
  registry_.clear();
  parameters_->removeAll();
  variables_->removeAll();
  componentObjects_->removeAll();
  events_->removeAll();
}

HRESULT CVXServerPageCtrl::Write(BStr* text) noexcept {
  return member([&] {
    if (!text) return E_INVALIDARG;
    TextBuilder out;
    out.setLimit(writtenTextLimit_);
    // The length of the last text written or read, so a model of unchanged size grows its text
    // without reallocating.
    out.expectLength(expectedTextLength_);
    // Running out of memory while the text grows raises out of the builder;
    // the guard answers E_OUTOFMEMORY and `text` stays untouched, where
    // answering success with no text would make the editor store an empty model.
    writeModel(out);
    std::u16string written = out.release();
    // The next Write reserves this length up front.
    expectedTextLength_ = written.size();
    // A model much smaller than expected gives back the room it did not use.
    if (written.capacity() / 2 > written.size()) written.shrink_to_fit();
    *text = BStr(std::move(written));
    return S_OK;
  });
}

HRESULT CVXServerPageCtrl::readRecords(ModelTextReader& reader) {
  HRESULT hr = S_OK;
  std::u16string keyword;
  while (!reader.atEnd()) {
    // A failing keyword read ends the loop at once; the model keeps the records read before it.
    hr = reader.keyword(keyword);
    if (failed(hr)) return hr;
    if (keyword == u"param") {
      hr = parameters_->readOneRecord(reader);
    } else if (keyword == u"var") {
      hr = variables_->readOneRecord(reader);
    } else if (keyword == u"tarn") {
      hr = componentObjects_->readOneRecord(reader);
    }
    // Any other keyword reads nothing more: the next record starts behind its "(".
    if (failed(hr)) return hr;
  }
  return hr;
}

HRESULT CVXServerPageCtrl::Read(const BStr& text) noexcept {
  return member([&] {
    // Emptied before parsing, so a read that fails halfway leaves the records that came before the
    // failure, not the earlier model.
    clearModel();
    lastReadPosition_ = 0;
    lastReadExpected_ = {};
    // A following Write reserves room for the length just read.
    expectedTextLength_ = text.length();
    // Empty text is a valid, empty model and answers S_OK.
    if (text.empty()) return S_OK;
    ModelTextReader reader(text.view(), RecordLayout::ObjectModel);
    // A trace of our own when none is set: it keeps what a failed read expected.
    ModelTextTrace ownTrace;
    ModelTextTrace& trace = readTrace_ ? *readTrace_ : ownTrace;
    reader.setTrace(&trace);
    // Record where the reader stopped also when a record raised an error.
    struct KeepPosition {
      const ModelTextReader& reader;
      const ModelTextTrace& trace;
      std::size_t& position;
      std::u16string_view& expected;
      // The destructor runs on a normal return and on an exception alike, so the position and the
      // expected text are kept for every read that reaches this far.
      ~KeepPosition() {
        position = reader.position();
        expected = trace.expected;
      }
    } keep{reader, trace, lastReadPosition_, lastReadExpected_};
    return readRecords(reader);
  });
}

HRESULT CVXServerPageCtrl::GetUniqueName(const BStr& prefix, BStr* name) noexcept {
  return member([&] {
    if (!name) return E_INVALIDARG;
    std::u16string unique;
    // Unlike AddParameter, a free prefix is returned unnumbered; only a taken or empty prefix is
    // numbered.
    if (prefix.empty()) {
      unique = registry_.numberedName(loadString(IDS_UNIQUE_NAME_PREFIX));
    } else if (registry_.isFree(prefix.view())) {
      unique = prefix.str();
    } else {
      unique = registry_.numberedName(prefix.view());
    }
    *name = BStr(std::move(unique));
    return S_OK;
  });
}

HRESULT CVXServerPageCtrl::GenerateJSP(IUnknown* htmlTreeExpert, IUnknown* tagList, const BStr& pageName,
                                       BStr* declaration, BStr* script) noexcept {
  // Declared MethodNoResult in the dispatch table: both texts come back through the out-pointers.
  return member([&] { return generateJspPage(*this, htmlTreeExpert, tagList, pageName, declaration, script); });
}

HRESULT CVXServerPageCtrl::GenerateJavaScript(IUnknown* htmlTreeExpert, IUnknown* tagList, BStr* text) noexcept {
  return member([&] { return generateJavaScriptPage(*this, htmlTreeExpert, tagList, text); });
}

HRESULT CVXServerPageCtrl::IsEmpty() noexcept {
  return member([&] {
    // Events are not counted, so a control holding only events answers S_OK, empty, just as Write
    // leaves them out.
    const bool empty = componentObjects_->size() == 0 && parameters_->size() == 0 && variables_->size() == 0;
    return empty ? S_OK : E_FAIL;
  });
}

std::span<const DispMember> CVXServerPageCtrl::dispatchTable(IVXServerPage*) noexcept {
  using I = IVXServerPage;
  // The properties have ids 1 to 4 and the methods 100 to 111; AddVariable2 takes 111, after the
  // rest. Each parameter list names its arguments separated by spaces.
  static constexpr std::array table = {
      dispMember<&I::get_variables>(u"variables", 1, DispKind::PropertyGet),
      dispMember<&I::get_parameters>(u"parameters", 2, DispKind::PropertyGet),
      dispMember<&I::get_tarnObjects>(u"tarnObjects", 3, DispKind::PropertyGet),
      dispMember<&I::get_events>(u"events", 4, DispKind::PropertyGet),
      dispMember<&I::IsUniqueName>(u"IsUniqueName", 100, DispKind::Method, u"name"),
      dispMember<&I::AddVariable>(u"AddVariable", 101, DispKind::Method,
                                  u"name value lifeTime sessionName clientAccess"),
      dispMember<&I::AddTarnObject>(u"AddTarnObject", 102, DispKind::Method,
                                    u"name componentName serverName interfaceName lifeTime sessionName "
                                    u"userBinding userName passwordBinding password profileName"),
      dispMember<&I::AddParameter>(u"AddParameter", 103, DispKind::Method, u"name value"),
      dispMember<&I::AddEvent>(u"AddEvent", 104, DispKind::Method, u"name value"),
      dispMember<&I::Write>(u"Write", 105, DispKind::Method),
      dispMember<&I::Read>(u"Read", 106, DispKind::Method, u"value"),
      dispMember<&I::GetUniqueName>(u"GetUniqueName", 107, DispKind::Method, u"prefix"),
      dispMember<&I::GenerateJSP>(u"GenerateJSP", 108, DispKind::MethodNoResult,
                                  u"punkHTMLTreeExpert punkTagList pageName pDeclaration pScript"),
      dispMember<&I::GenerateJavaScript>(u"GenerateJavaScript", 109, DispKind::Method,
                                         u"punkHTMLTreeExpert punkTagList"),
      dispMember<&I::IsEmpty>(u"IsEmpty", 110, DispKind::Method),
      dispMember<&I::AddVariable2>(u"AddVariable2", 111, DispKind::Method,
                                   u"name value lifeTime sessionName clientAccess dataType"),
  };
  return table;
}

HRESULT CVXServerPageCtrl::GetInterfaceSafetyOptions(const IID& iid, std::uint32_t* supported,
                                                     std::uint32_t* enabled) noexcept {
  if (!supported || !enabled) return E_INVALIDARG;
  // IPersist reports untrusted caller and untrusted data as supported (0x3) and nothing enabled.
  if (iid == embedding::IID_IPersist) {
    *supported = kSafeForUntrustedCaller | kSafeForUntrustedData;
    *enabled = 0;
    return S_OK;
  }
  // A listed interface reports all four bits supported (0xF) and untrusted data plus dispatch-ex
  // enabled (0x6).
  if (isSafeInterface(iid)) {
    *supported = kAllSafetyOptions;
    *enabled = kSafeForUntrustedData | kUsesDispatchEx;
    return S_OK;
  }
  *supported = 0;
  *enabled = 0;
  return E_NOINTERFACE;
}

HRESULT CVXServerPageCtrl::SetInterfaceSafetyOptions(const IID& iid, std::uint32_t mask,
                                                     std::uint32_t enabled) noexcept {
  // Only the bits both masked and enabled count; a request with none of them answers S_OK and
  // changes nothing, whatever the interface.
  const std::uint32_t requested = mask & enabled;
  if (requested == 0) return S_OK;
  if ((requested & ~kAllSafetyOptions) != 0) return E_FAIL;
  if (iid == embedding::IID_IPersist) return E_FAIL;
  if (!isSafeInterface(iid)) return E_NOINTERFACE;
  // Bits in the mask take the request and bits outside it keep their value: options 0x6, mask 0x3
  // and enabled 0x1 give 0x4 | 0x1 = 0x5. The options are one value for all interfaces.
  safetyOptions_ = (safetyOptions_ & ~mask) | requested;
  return S_OK;
}

HRESULT CVXServerPageCtrl::InterfaceSupportsErrorInfo(const IID& iid) noexcept {
  // S_FALSE is a status here and not an error: error information is only promised for
  // IVXServerPage.
  return iid == IVXServerPage::iid ? S_OK : S_FALSE;
}

}  // namespace vx
