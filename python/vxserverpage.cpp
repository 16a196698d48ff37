// vxserverpage: a Python client of the module, as editors' automation scripts
// drive it. Dispatch("VXSERVERPAGE.VXServerPageCtrl.10") creates an object
// through the registry and answers a proxy whose attributes and methods are
// the object's automation members, reached by late binding (GetIDsOfNames and
// Invoke; names without regard to case).
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <vxserverpage.h>

#include <cstdint>
#include <optional>
#include <string>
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
  std::string message = what + " failed with status " + hex(status);
  if (!description.is_none()) message += ": " + description.cast<std::string>();
  py::object error = py::reinterpret_steal<py::object>(PyObject_CallFunction(errorType, "s", message.c_str()));
  if (!error) throw py::error_already_set();
  error.attr("status") = static_cast<std::uint32_t>(status);
  error.attr("description") = description;
  error.attr("source") = source;
  PyErr_SetObject(errorType, error.ptr());
  throw py::error_already_set();
}

class DispatchProxy;

Variant toVariant(py::handle value);
py::object fromVariant(const Variant& value);

// An automation object seen from Python. Releasing the proxy releases the object.
class DispatchProxy {
 public:
  explicit DispatchProxy(ComPtr<IDispatch> object) : object_(std::move(object)) {
    std::uint32_t count = 0;
    if (object_->GetTypeInfoCount(&count) == S_OK && count == 1 &&
        object_->GetTypeInfo(0, 0, typeInfo_.put()) == S_OK && typeInfo_) {
      BStr name;
      typeInfo_->GetInterface(&name, nullptr, nullptr, nullptr);
      typeName_ = name.str();
      typeInfo_->GetMembers(&members_);
    }
  }

  const ComPtr<IDispatch>& object() const { return object_; }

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
    std::vector<Variant> args = {toVariant(value)};
    ExcepInfo excep;
    if (const HRESULT hr = object_->Invoke(id, InvokeKind::PropertyPut, args, nullptr, &excep); failed(hr)) {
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
    return "<vxserverpage.Dispatch " + (typeName_.empty() ? std::string("object")
                                                          : py::cast(typeName_).cast<std::string>()) + ">";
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

  // Calls a member with the given in-arguments; out-arguments are passed by
  // reference in their places. Answers the result, or the out-values (one, or
  // a tuple), or a tuple of the result and the out-values; None when there is
  // nothing to answer.
  py::object invoke(const DispMember& member, DISPID id, const std::string& name, py::args given) {
    const auto parameters = member.arguments();
    std::size_t outCount = 0;
    for (const DispParam& p : parameters) outCount += p.out ? 1 : 0;
    std::vector<Variant> outValues(outCount);
    std::vector<Variant> args;
    std::size_t next = 0, nextOut = 0;
    for (const DispParam& p : parameters) {
      if (p.out) {
        args.push_back(Variant::byRef(outValues[nextOut++]));
      } else if (next < given.size()) {
        args.push_back(toVariant(given[next++]));
      }
    }
    for (; next < given.size(); ++next) args.push_back(toVariant(given[next]));
    const InvokeKind kind = member.kind == DispKind::PropertyGet ? InvokeKind::PropertyGet : InvokeKind::Method;
    Variant result;
    ExcepInfo excep;
    if (const HRESULT hr = object_->Invoke(id, kind, args, &result, &excep); failed(hr)) raiseStatus(hr, name, &excep);

    py::list outs;
    for (const Variant& v : outValues) outs.append(fromVariant(v));
    if (outs.empty()) return member.hasResult() ? fromVariant(result) : py::none();
    if (!member.hasResult()) return outs.size() == 1 ? outs[0] : py::object(py::tuple(outs));
    outs.insert(0, fromVariant(result));
    return py::tuple(outs);
  }

  ComPtr<IDispatch> object_;
  ComPtr<ITypeInfo> typeInfo_;  // keeps the member rows below valid
  std::span<const DispMember> members_;
  std::u16string typeName_;
};

Variant toVariant(py::handle value) {
  if (value.is_none()) return Variant();
  if (py::isinstance<py::bool_>(value)) return Variant(value.cast<bool>());
  if (py::isinstance<py::int_>(value)) {
    const long long number = value.cast<long long>();
    if (number < INT32_MIN || number > INT32_MAX) throw py::value_error("integer out of the 32-bit range");
    return Variant(static_cast<std::int32_t>(number));
  }
  if (py::isinstance<py::str>(value)) return Variant(value.cast<std::u16string>());
  if (py::isinstance<DispatchProxy>(value)) return Variant(value.cast<DispatchProxy&>().object());
  throw py::type_error("cannot pass a " + std::string(py::str(value.get_type().attr("__name__"))) +
                       " to an automation member");
}

py::object fromVariant(const Variant& value) {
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
      return py::cast(DispatchProxy(std::move(object)));
    }
  }
  return py::none();
}

DispatchProxy createDispatch(const std::u16string& progIdOrClsid) {
  ComPtr<IDispatch> object;
  const std::string registry = registryPath();
  if (const HRESULT hr = createByProgId(progIdOrClsid, &object, registry); failed(hr)) {
    raiseStatus(hr, "creating " + py::cast(progIdOrClsid).cast<std::string>() + " (registry " + registry + ")");
  }
  return DispatchProxy(std::move(object));
}

}  // namespace

PYBIND11_MODULE(vxserverpage, m) {
  m.doc() =
      "Client of the VXServerPage module: Dispatch(progid) creates an object by ProgID (or class identifier) "
      "through the registry named by $VXSP_REGISTRY (else ~/.config/vxserverpage/registry) and drives it by "
      "name.";
  errorType = PyErr_NewExceptionWithDoc(
      "vxserverpage.Error",
      "A failure status of the module: .status (unsigned 32-bit), .description and .source (None when "
      "the member left no error information).",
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
      .def("__eq__", [](const DispatchProxy& a, py::handle b) {
        return py::isinstance<DispatchProxy>(b) && a.identity() == b.cast<const DispatchProxy&>().identity();
      })
      .def("__hash__", &DispatchProxy::identity);

  m.def("free_unused_modules", &freeUnusedModules,
        "Unloads the modules that hold no object and no lock; answers how many");
  m.def("registry_path", &registryPath, "The registry file that Dispatch reads");
}
