// vxserverpage: a Python client of the module, as editors' automation scripts
// drive it. Dispatch("VXSERVERPAGE.VXServerPageCtrl.10") creates an object
// through the registry and answers a proxy whose attributes and methods are
// the object's automation members, reached by late binding (GetIDsOfNames and
// Invoke; names without regard to case).
//
// Threads: every call into the module runs without Python's global lock, so
// threads that work on different objects run at the same time. The objects
// that one Dispatch() created and every object reached through them (a
// control's collections and their items share the control's model) form a
// family with one lock of its own: calls on one family, and the releasing of
// its objects, take turns, as the objects expect one caller at a time. A call
// also takes the families of the objects passed to it, all in one order. No
// thread waits for Python's lock while it holds a family's lock, so the two
// locks never wait for each other.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <vxserverpage.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/TextCompare.h"

namespace py = pybind11;
using namespace vx;

namespace {

// vxserverpage.Error, made when the extension is imported.
PyObject* errorType = nullptr;

std::string hex(HRESULT status) {
  char text[11];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(status));
  return text;
}

// What a status means, for the message of an error that has no description
// of its own; empty for a status we have no words for.
std::string statusMeaning(HRESULT status) {
  switch (status) {
    case E_FAIL: return "the call failed (a name in use, a text that does not read, a value out of range)";
    case E_NOTIMPL: return "the member is not implemented";
    case E_NOINTERFACE: return "the object does not have the interface asked for";
    case E_POINTER: return "an object the member needs is missing or is not the kind it takes";
    case E_INVALIDARG: return "an argument is not valid";
    case E_OUTOFMEMORY: return "out of memory";
    case E_UNEXPECTED: return "an unexpected failure";
    case DISP_E_UNKNOWNNAME: return "the object has no member of that name";
    case DISP_E_MEMBERNOTFOUND:
      return "the member cannot be used that way (a method called as a property, or the "
             "reverse, or a read-only property set)";
    case DISP_E_BADPARAMCOUNT: return "the member takes another number of arguments";
    case DISP_E_TYPEMISMATCH: return "an argument is of a type the member does not take";
    case DISP_E_BADINDEX: return "the index is out of range";
    case REGDB_E_CLASSNOTREG:
      return "the class is not registered: run `vxsp register` (it enters the module's classes in the registry "
             "file), or check VXSP_REGISTRY";
    case CO_E_CLASSSTRING: return "the name is neither a registered ProgID nor a class identifier";
    case CO_E_DLLNOTFOUND: return "the module the registry names is not there: run `vxsp register` again";
    case CO_E_ERRORINDLL: return "the module the registry names cannot be loaded: run `vxsp register` again";
    case CLASS_E_CLASSNOTAVAILABLE: return "the module does not make that class";
    case REGDB_E_READREGDB: return "the registry file cannot be read";
    default: return {};
  }
}

py::object textOrNone(const BStr& text) {
  if (text.isNull()) return py::none();
  return py::cast(text.str());
}

// Raises vxserverpage.Error for a failure status: `status` holds the status
// as an unsigned 32-bit number, `description` and `source` the error
// information (None when the member left none).
[[noreturn]] void raiseStatus(HRESULT hr, const std::string& what, const ExcepInfo* excep = nullptr) {
  HRESULT status = hr;
  py::object description = py::none();
  py::object source = py::none();
  if (hr == DISP_E_EXCEPTION && excep) {
    status = excep->scode;
    description = textOrNone(excep->description);
    source = textOrNone(excep->source);
  }
  // The message says what went wrong: the member's own description when it
  // left one, else what the status means.
  std::string message = what + " failed with status " + hex(status);
  const std::string meaning = statusMeaning(status);
  if (!description.is_none()) {
    message += ": " + description.cast<std::string>();
  } else if (!meaning.empty()) {
    message += ": " + meaning;
  }
  py::object error = py::reinterpret_steal<py::object>(PyObject_CallFunction(errorType, "s", message.c_str()));
  if (!error) throw py::error_already_set();
  error.attr("message") = message;
  error.attr("status") = static_cast<std::uint32_t>(status);
  error.attr("description") = description;
  error.attr("source") = source;
  PyErr_SetObject(errorType, error.ptr());
  throw py::error_already_set();
}

class DispatchProxy;

// The lock of a family of objects (see the top of the file).
using FamilyLock = std::shared_ptr<std::mutex>;

// Holds the locks of the given families, each once, taken in the order of
// their addresses so that two calls never wait for each other.
class FamilyLocks {
 public:
  explicit FamilyLocks(std::vector<std::mutex*> locks) : locks_(std::move(locks)) {
    std::sort(locks_.begin(), locks_.end());
    locks_.erase(std::unique(locks_.begin(), locks_.end()), locks_.end());
    for (std::mutex* lock : locks_) lock->lock();
  }
  ~FamilyLocks() {
    for (auto lock = locks_.rbegin(); lock != locks_.rend(); ++lock) (*lock)->unlock();
  }
  FamilyLocks(const FamilyLocks&) = delete;
  FamilyLocks& operator=(const FamilyLocks&) = delete;

 private:
  std::vector<std::mutex*> locks_;
};

// A call's arguments with the families of the objects among them.
struct CallArguments {
  std::vector<Variant> values;
  std::vector<std::mutex*> families;
};

Variant toVariant(py::handle value, CallArguments& call);
py::object fromVariant(const Variant& value, const FamilyLock& family);

// An automation object seen from Python. Releasing the proxy releases the object.
class DispatchProxy {
 public:
  DispatchProxy(ComPtr<IDispatch> object, FamilyLock family) : object_(std::move(object)), family_(std::move(family)) {
    std::uint32_t count = 0;
    if (object_->GetTypeInfoCount(&count) == S_OK && count == 1 &&
        object_->GetTypeInfo(0, 0, typeInfo_.put()) == S_OK && typeInfo_) {
      BStr name;
      typeInfo_->GetInterface(&name, nullptr, nullptr, nullptr);
      typeName_ = name.str();
      typeInfo_->GetMembers(&members_);
    }
  }

  DispatchProxy(DispatchProxy&&) noexcept = default;
  DispatchProxy& operator=(DispatchProxy&&) = delete;
  // Releases the object under its family's lock: its last release may touch
  // what it shares with the rest of the family, which another thread may be
  // calling. Python's lock is held here, which is safe: no holder of a
  // family's lock waits for it.
  ~DispatchProxy() {
    if (!object_) return;
    const std::lock_guard hold(*family_);
    typeInfo_.reset();
    object_.reset();
  }

  const ComPtr<IDispatch>& object() const { return object_; }
  std::mutex* family() const { return family_.get(); }

  // A member's value, or a callable for a method.
  py::object getAttribute(const std::string& name) {
    if (name.starts_with("__")) throw py::attribute_error(name);
    const DISPID id = idOf(name);
    if (const DispMember* get = row(id, DispKind::PropertyGet)) return invoke(*get, id, name, {});
    if (const DispMember* method = methodRow(id)) {
      return py::cpp_function(
          [this, self = py::cast(this), row = method, id, name](py::args args) { return invoke(*row, id, name, args); },
          py::name(name.c_str()));
    }
    throw py::attribute_error(name);
  }

  void setAttribute(const std::string& name, py::handle value) {
    const DISPID id = idOf(name);
    CallArguments call;
    call.values.push_back(toVariant(value, call));
    ExcepInfo excep;
    if (const HRESULT hr = invokeUnlocked(id, InvokeKind::PropertyPut, call, nullptr, &excep); failed(hr)) {
      if (hr == DISP_E_MEMBERNOTFOUND) throw py::attribute_error(name + " cannot be set");
      raiseStatus(hr, "setting " + name, &excep);
    }
  }

  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const DispMember& m : members_) {
      std::string name = py::cast(std::u16string(m.name)).cast<std::string>();
      if (std::find(out.begin(), out.end(), name) == out.end()) out.push_back(std::move(name));
    }
    return out;
  }

  std::string repr() const {
    return "<vxserverpage.Dispatch " +
           (typeName_.empty() ? std::string("object") : py::cast(typeName_).cast<std::string>()) + ">";
  }

  // The object's identity, the same through whatever interface it is reached.
  std::uintptr_t identity() const {
    ComPtr<IUnknown> unknown;
    object_->QueryInterface(IUnknown::iid, unknown.putVoid());
    return reinterpret_cast<std::uintptr_t>(unknown.get());
  }

 private:
  DISPID idOf(const std::string& name) const {
    const std::u16string wide = py::cast(name).cast<std::u16string>();
    const std::u16string_view names[] = {wide};
    DISPID id = DISPID_UNKNOWN;
    if (failed(object_->GetIDsOfNames(names, &id))) throw py::attribute_error(name);
    return id;
  }

  const DispMember* row(DISPID id, DispKind kind) const {
    for (const DispMember& m : members_) {
      if (m.id == id && m.kind == kind) return &m;
    }
    return nullptr;
  }
  const DispMember* methodRow(DISPID id) const {
    if (const DispMember* m = row(id, DispKind::Method)) return m;
    return row(id, DispKind::MethodNoResult);
  }

  // Invokes a member without Python's lock, under the locks of this object's
  // family and of the families of the objects among the arguments. The
  // arguments are released there too; only plain values and references
  // handed back in `result` and the out-values come out of it.
  HRESULT invokeUnlocked(DISPID id, InvokeKind kind, CallArguments& call, Variant* result, ExcepInfo* excep) {
    call.families.push_back(family_.get());
    const py::gil_scoped_release withoutPythonLock;
    const FamilyLocks hold(std::move(call.families));
    const HRESULT hr = object_->Invoke(id, kind, call.values, result, excep);
    call.values.clear();
    return hr;
  }

  // Calls a member with the given in-arguments; out-arguments are passed by
  // reference in their places. Answers the result, or the out-values (one, or
  // a tuple), or a tuple of the result and the out-values; None when there is
  // nothing to answer.
  py::object invoke(const DispMember& member, DISPID id, const std::string& name, py::args given) {
    const auto parameters = member.arguments();
    std::size_t outCount = 0;
    for (const DispParam& p : parameters) outCount += p.out ? 1 : 0;
    std::vector<Variant> outValues(outCount);
    CallArguments call;
    std::size_t next = 0, nextOut = 0;
    for (const DispParam& p : parameters) {
      if (p.out) {
        call.values.push_back(Variant::byRef(outValues[nextOut++]));
      } else if (next < given.size()) {
        call.values.push_back(toVariant(given[next++], call));
      }
    }
    for (; next < given.size(); ++next) call.values.push_back(toVariant(given[next], call));
    const InvokeKind kind = member.kind == DispKind::PropertyGet ? InvokeKind::PropertyGet : InvokeKind::Method;
    Variant result;
    ExcepInfo excep;
    if (const HRESULT hr = invokeUnlocked(id, kind, call, &result, &excep); failed(hr)) raiseStatus(hr, name, &excep);

    py::list outs;
    for (const Variant& v : outValues) outs.append(fromVariant(v, family_));
    if (outs.empty()) return member.hasResult() ? fromVariant(result, family_) : py::none();
    if (!member.hasResult()) return outs.size() == 1 ? outs[0] : py::object(py::tuple(outs));
    outs.insert(0, fromVariant(result, family_));
    return py::tuple(outs);
  }

  ComPtr<IDispatch> object_;
  FamilyLock family_;
  ComPtr<ITypeInfo> typeInfo_;  // keeps the member rows below valid
  std::span<const DispMember> members_;
  std::u16string typeName_;
};

Variant toVariant(py::handle value, CallArguments& call) {
  if (value.is_none()) return Variant();
  if (py::isinstance<py::bool_>(value)) return Variant(value.cast<bool>());
  if (py::isinstance<py::int_>(value)) {
    const long long number = value.cast<long long>();
    if (number < INT32_MIN || number > INT32_MAX) throw py::value_error("integer out of the 32-bit range");
    return Variant(static_cast<std::int32_t>(number));
  }
  if (py::isinstance<py::str>(value)) return Variant(value.cast<std::u16string>());
  if (py::isinstance<DispatchProxy>(value)) {
    const DispatchProxy& proxy = value.cast<const DispatchProxy&>();
    call.families.push_back(proxy.family());
    return Variant(proxy.object());
  }
  throw py::type_error("cannot pass a " + std::string(py::str(value.get_type().attr("__name__"))) +
                       " to an automation member");
}

// An object handed out by a member joins the family of the object it came from.
py::object fromVariant(const Variant& value, const FamilyLock& family) {
  switch (value.type()) {
    case VarType::Empty: return py::none();
    case VarType::I2: return py::int_(value.i2());
    case VarType::I4: return py::int_(value.i4());
    case VarType::Bool: return py::bool_(value.boolean());
    case VarType::BStr: return py::cast(value.bstr().str());
    case VarType::Dispatch:
    case VarType::Unknown: {
      ComPtr<IDispatch> object;
      if (const ComPtr<IUnknown> unknown = value.unknown()) unknown->QueryInterface(IDispatch::iid, object.putVoid());
      if (!object) return py::none();
      return py::cast(DispatchProxy(std::move(object), family));
    }
  }
  return py::none();
}

// A new object, the first of a family of its own. Reading the registry and
// loading the module run without Python's lock.
DispatchProxy createDispatch(const std::u16string& progIdOrClsid) {
  ComPtr<IDispatch> object;
  const std::string registry = registryPath();
  HRESULT hr = S_OK;
  {
    const py::gil_scoped_release withoutPythonLock;
    hr = createByProgId(progIdOrClsid, &object, registry);
  }
  if (failed(hr)) {
    raiseStatus(hr, "creating " + py::cast(progIdOrClsid).cast<std::string>() + " (registry " + registry + ")");
  }
  return DispatchProxy(std::move(object), std::make_shared<std::mutex>());
}

// The deployable page of a page held as text, built by the module the
// registry names for the server page control (its VxBuildDeployablePage).
// The control made first holds the module loaded while the entry point runs.
std::u16string buildPage(const std::u16string& html, const std::u16string& target, const std::u16string& model,
                         const std::optional<std::u16string>& pageName, const std::u16string& importPackage) {
  const std::string registry = registryPath();
  HRESULT hr = S_OK;
  BStr page;
  std::string what = "building the page";
  {
    const py::gil_scoped_release withoutPythonLock;
    ComPtr<IUnknown> holder;
    void* entry = nullptr;
    hr = createInstanceFromRegistry(vxsp::CLSID_VXServerPageCtrl, IUnknown::iid, holder.putVoid(), registry);
    if (failed(hr)) {
      what = "loading the module (registry " + registry + ")";
    } else if (hr = moduleEntryPointFromRegistry(vxsp::CLSID_VXServerPageCtrl, "VxBuildDeployablePage", &entry,
                                                 registry);
               failed(hr)) {
      what = "finding VxBuildDeployablePage in the module (registry " + registry + ")";
    } else {
      const auto build = reinterpret_cast<VxBuildDeployablePageFn>(entry);
      hr = build(BStr(html), BStr(model), BStr(target), pageName ? BStr(*pageName) : BStr::null(), BStr(importPackage),
                 &page);
    }
  }
  if (failed(hr)) raiseStatus(hr, what);
  return page.str();
}

}  // namespace

PYBIND11_MODULE(vxserverpage, m) {
  m.doc() =
      "Client of the VXServerPage module: Dispatch(progid) creates an object by ProgID (or class identifier) "
      "through the registry named by $VXSP_REGISTRY (else ~/.config/vxserverpage/registry) and drives it by "
      "name.";
  errorType = PyErr_NewExceptionWithDoc(
      "vxserverpage.Error",
      "A failure status of the module: .message (what failed and why: the member's description, else what "
      "the status means), .status (unsigned 32-bit), .description and .source (None when the member left no "
      "error information).",
      PyExc_Exception, nullptr);
  if (!errorType) throw py::error_already_set();
  m.attr("Error") = py::handle(errorType);

  py::class_<DispatchProxy>(m, "Dispatch")
      .def(py::init(&createDispatch), py::arg("progid_or_clsid"),
           "Creates an object by ProgID, or by class identifier in its registry form")
      .def("__getattr__", &DispatchProxy::getAttribute)
      .def("__setattr__", &DispatchProxy::setAttribute)
      .def("__dir__", &DispatchProxy::names)
      .def("__repr__", &DispatchProxy::repr)
      .def("__eq__",
           [](const DispatchProxy& a, py::handle b) {
             return py::isinstance<DispatchProxy>(b) && a.identity() == b.cast<const DispatchProxy&>().identity();
           })
      .def("__hash__", &DispatchProxy::identity);

  m.def("free_unused_modules", &freeUnusedModules,
        "Unloads the modules that hold no object and no lock; answers how many");
  m.def("build_page", &buildPage, py::arg("html"), py::arg("target"), py::arg("model") = std::u16string(),
        py::arg("page_name") = std::nullopt, py::arg("import_package") = std::u16string(),
        "The deployable page that `vxsp build` writes for the page `html` with the object model text `model` "
        "(a control's Write()), for target 'jsp' or 'js'; page_name is the page's file name (default "
        "page.html), import_package the JSP page's runtime package");
  m.def("registry_path", &registryPath, "The registry file that Dispatch reads");
}
