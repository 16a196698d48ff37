// libvxserverpage.so as a host sees it: loaded with dlopen, registered into a
// registry of the test's own, its classes created by ProgID through that
// registry and driven by name, unloadable once nothing of it is held, and
// unregistered without touching another module's keys.
#include <dlfcn.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <vxserverpage.h>

#include "module/ModuleTestSupport.h"

namespace vx {
namespace {

using test::callByName;
using test::getProperty;
using test::putProperty;
using test::TemporaryRegistry;

const std::string kModulePath = VX_MODULE_PATH;

// The test's own dlopen of the module and its entry points.
class ModuleLibrary {
 public:
  ModuleLibrary() : handle_(::dlopen(kModulePath.c_str(), RTLD_NOW | RTLD_LOCAL)) {
    EXPECT_NE(handle_, nullptr) << ::dlerror();
    if (!handle_) return;
    registerServer = reinterpret_cast<DllRegisterServerFn>(::dlsym(handle_, "DllRegisterServer"));
    unregisterServer = reinterpret_cast<DllUnregisterServerFn>(::dlsym(handle_, "DllUnregisterServer"));
    getClassObject = reinterpret_cast<DllGetClassObjectFn>(::dlsym(handle_, "DllGetClassObject"));
    canUnloadNow = reinterpret_cast<DllCanUnloadNowFn>(::dlsym(handle_, "DllCanUnloadNow"));
  }
  ~ModuleLibrary() {
    if (handle_) ::dlclose(handle_);
  }
  ModuleLibrary(const ModuleLibrary&) = delete;
  ModuleLibrary& operator=(const ModuleLibrary&) = delete;

  bool loaded() const { return handle_ && registerServer && unregisterServer && getClassObject && canUnloadNow; }

  DllRegisterServerFn registerServer = nullptr;
  DllUnregisterServerFn unregisterServer = nullptr;
  DllGetClassObjectFn getClassObject = nullptr;
  DllCanUnloadNowFn canUnloadNow = nullptr;

 private:
  void* handle_;
};

std::string realModulePath() { return std::filesystem::canonical(kModulePath).string(); }

TEST(ModuleLibrary, ExportsOnlyItsEntryPoints) {
  const std::string command = "nm -D --defined-only '" + kModulePath + "'";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  ASSERT_TRUE(pipe);
  std::set<std::string> exported;
  char line[4096];
  while (std::fgets(line, sizeof line, pipe.get())) {
    // "ADDRESS TYPE NAME"
    std::string text(line);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    const std::size_t last = text.rfind(' ');
    if (last != std::string::npos) exported.insert(text.substr(last + 1));
  }
  EXPECT_EQ(exported, (std::set<std::string>{"DllCanUnloadNow", "DllGetClassObject", "DllRegisterServer",
                                             "DllUnregisterServer", "VxBuildDeployablePage"}));
}

std::u16string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_FALSE(bytes.empty()) << path;
  return std::u16string(bytes.begin(), bytes.end());  // the fixtures are ASCII
}

// A host that holds the page as text gets from the module the page that
// `vxsp build` writes; what it cannot build is a status, not a page.
TEST(ModuleLibrary, BuildsTheDeployablePageOfAPageHeldAsText) {
  ModuleLibrary module;
  ASSERT_TRUE(module.loaded());
  void* handle = ::dlopen(kModulePath.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
  ASSERT_NE(handle, nullptr);
  const auto build = reinterpret_cast<VxBuildDeployablePageFn>(::dlsym(handle, "VxBuildDeployablePage"));
  ::dlclose(handle);
  ASSERT_NE(build, nullptr);

  const std::string data = std::string(VX_TEST_DATA_DIR) + "/cli/generate/";
  const BStr html(fileText(data + "shop.html"));
  const BStr model(fileText(data + "shop.vxmodel"));
  for (const auto& [target, golden] : {std::pair{u"jsp", "shop.built.jsp"}, std::pair{u"js", "shop.built.zhtml"}}) {
    BStr page;
    ASSERT_EQ(build(html, model, BStr(target), BStr(u"shop.html"), BStr(), &page), S_OK);
    EXPECT_EQ(page.str(), fileText(data + golden)) << golden;
  }

  BStr page(u"left over");
  EXPECT_EQ(build(html, model, BStr(u"asp"), BStr::null(), BStr(), &page), E_INVALIDARG);
  EXPECT_TRUE(page.isNull());
  EXPECT_EQ(build(html, model, BStr(u"js"), BStr::null(), BStr(), nullptr), E_INVALIDARG);
  EXPECT_TRUE(failed(build(html, BStr(u"var('x'"), BStr(u"js"), BStr::null(), BStr(), &page)));
  EXPECT_EQ(build(BStr(u"<p>no body</p>"), BStr(), BStr(u"jsp"), BStr::null(), BStr(), &page), E_POINTER);
  EXPECT_TRUE(page.isNull());
  EXPECT_EQ(module.canUnloadNow(), S_OK);  // nothing of the builds is left
}

TEST(ModuleLibrary, HostRegistersCreatesByProgIdDrivesByNameAndUnregisters) {
  TemporaryRegistry registry;
  // Another module's keys, which registering and unregistering must keep.
  ASSERT_EQ(updateRegistry(registry.path(),
                           [](RegistryKeys& keys) {
                             keys.setValue("CLSID\\{12345678-0000-0000-0000-000000000001}\\InprocServer32", "@",
                                           "/opt/other/libother.so");
                             keys.setValue("Other.Thing.1\\CLSID", "@", "{12345678-0000-0000-0000-000000000001}");
                             return S_OK;
                           }),
            S_OK);

  ModuleLibrary module;
  ASSERT_TRUE(module.loaded());
  ASSERT_EQ(module.registerServer(), S_OK);
  {
    const RegistryKeys keys = registry.keys();
    const std::string control = "CLSID\\{A5A50717-0000-43CE-B710-87D698556C44}";
    EXPECT_EQ(keys.value(control), "VXServerPage Control");
    EXPECT_EQ(keys.value(control + "\\InprocServer32"), realModulePath());
    EXPECT_EQ(keys.value(control + "\\ProgID"), "VXSERVERPAGE.VXServerPageCtrl.10");
    EXPECT_EQ(keys.value(control + "\\TypeLib"), "{3B9C45CC-D70B-11D2-85F3-00C04F7947C0}");
    EXPECT_EQ(keys.value(control + "\\Version"), "10.5");
    EXPECT_EQ(keys.value("VXSERVERPAGE.VXLinkArgCollection.10\\CLSID"), "{A5A565F1-0000-4B6D-BDA9-C5C32E5D1845}");
    EXPECT_EQ(keys.value("CLSID\\{AAAA45D0-D70B-11D2-85F3-00C04F7947C0}"), "VXServerPage Property Page");
    EXPECT_EQ(keys.value("TypeLib\\{3B9C45CC-D70B-11D2-85F3-00C04F7947C0}\\10.5"), "VXServerPage module");
    EXPECT_EQ(keys.value("TypeLib\\{3B9C45CC-D70B-11D2-85F3-00C04F7947C0}\\10.5\\0\\linux"), realModulePath());
  }

  {
    // The worked model example, read and written back through the control's names.
    ComPtr<IDispatch> control;
    ASSERT_EQ(createByProgId(VXSP_PROGID_SERVER_PAGE_CTRL, &control), S_OK);
    ASSERT_TRUE(control);
    EXPECT_EQ(module.canUnloadNow(), S_FALSE);
    const std::u16string model =
        u"param('id''7')var('count''5''S''cnt''RW''int')"
        u"tarn('acct''Bank/Account''srv1''''P''''C''guest''S''pwdVar')";
    callByName(control.get(), u"read", {Variant(model)});  // names without regard to case
    EXPECT_EQ(callByName(control.get(), u"Write").bstr().str(), model);

    // A collection handed out by the control keeps the module loaded after the control goes.
    ComPtr<IDispatch> variables = getProperty(control.get(), u"variables").dispatch();
    ASSERT_TRUE(variables);
    EXPECT_EQ(getProperty(variables.get(), u"length").i4(), 1);
    ComPtr<IDispatch> count = callByName(variables.get(), u"item", {Variant(0)}).dispatch();
    ASSERT_TRUE(count);
    EXPECT_EQ(getProperty(count.get(), u"name").bstr().str(), u"count");
    control.reset();
    EXPECT_EQ(module.canUnloadNow(), S_FALSE);
    EXPECT_EQ(freeUnusedModules(), 0u);
    count.reset();
    variables.reset();
    EXPECT_EQ(module.canUnloadNow(), S_OK);
  }

  {
    // A link argument collection, by ProgID and by class identifier.
    ComPtr<IDispatch> links;
    ASSERT_EQ(createByProgId(VXSP_PROGID_LINK_ARG_COLLECTION, &links), S_OK);
    ComPtr<IDispatch> second;
    ASSERT_EQ(createByProgId(u"{A5A565F1-0000-4B6D-BDA9-C5C32E5D1845}", &second), S_OK);
    EXPECT_NE(links.get(), second.get());
    callByName(links.get(), u"AddLinkArg", {Variant(u"a"), Variant(u"1"), Variant(u"Constant")});
    putProperty(links.get(), u"destination", Variant(u"x.jsp"));
    EXPECT_EQ(callByName(links.get(), u"GenerateServerJava").bstr().str(),
              u"// {{ REDIRECT(\"x.jsp\",\"('a''C''1')\")\r\n"
              u"\tVXArgClass args = new VXArgClass();\r\n"
              u"\targs.addArg(\"a\", \"1\");\r\n"
              u"\tvxPage.Redirect (\"x.jsp\", args);\r\n"
              u"// }}");
    EXPECT_EQ(module.canUnloadNow(), S_FALSE);
    links.reset();
    EXPECT_EQ(module.canUnloadNow(), S_FALSE);
    second.reset();
    EXPECT_EQ(module.canUnloadNow(), S_OK);
  }
  // The registry's load of the module goes; the test's own dlopen stays until the end.
  EXPECT_EQ(freeUnusedModules(), 1u);

  ASSERT_EQ(module.unregisterServer(), S_OK);
  const RegistryKeys keys = registry.keys();
  EXPECT_EQ(keys.keyPaths(), (std::vector<std::string>{"CLSID\\{12345678-0000-0000-0000-000000000001}\\InprocServer32",
                                                       "Other.Thing.1\\CLSID"}));
  ComPtr<IDispatch> gone;
  EXPECT_EQ(createByProgId(VXSP_PROGID_SERVER_PAGE_CTRL, &gone), REGDB_E_CLASSNOTREG);
}

TEST(ModuleLibrary, FactoriesCreateNewObjectsRefuseAggregationAndCountLocks) {
  ModuleLibrary module;
  ASSERT_TRUE(module.loaded());
  ComPtr<IUnknown> unknownFactory;
  EXPECT_EQ(module.getClassObject(GUID::parse("{12345678-0000-0000-0000-000000000001}"), IClassFactory::iid,
                                  unknownFactory.putVoid()),
            CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_FALSE(unknownFactory);

  for (const CLSID& clsid :
       {vxsp::CLSID_VXServerPageCtrl, vxsp::CLSID_VXLinkArgCollection, vxsp::CLSID_VXServerPagePropPage}) {
    SCOPED_TRACE(clsid.toString());
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(module.getClassObject(clsid, IClassFactory::iid, factory.putVoid()), S_OK);
    EXPECT_EQ(module.canUnloadNow(), S_OK) << "a factory alone does not hold the module";

    ComPtr<IUnknown> first, second, aggregated;
    ASSERT_EQ(factory->CreateInstance(nullptr, IUnknown::iid, first.putVoid()), S_OK);
    ASSERT_EQ(factory->CreateInstance(nullptr, IUnknown::iid, second.putVoid()), S_OK);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(factory->CreateInstance(first.get(), IUnknown::iid, aggregated.putVoid()), CLASS_E_NOAGGREGATION);
    EXPECT_FALSE(aggregated);
    EXPECT_EQ(module.canUnloadNow(), S_FALSE);
    first.reset();
    second.reset();
    EXPECT_EQ(module.canUnloadNow(), S_OK);

    ASSERT_EQ(factory->LockServer(1), S_OK);
    EXPECT_EQ(module.canUnloadNow(), S_FALSE);
    ASSERT_EQ(factory->LockServer(0), S_OK);
    EXPECT_EQ(module.canUnloadNow(), S_OK);
  }
}

static_assert(sizeof(GUID) == 16 && offsetof(GUID, data2) == 4 && offsetof(GUID, data3) == 6 &&
              offsetof(GUID, data4) == 8);
static_assert(sizeof(HRESULT) == 4 && HRESULT(-1) < 0);

// Calls slot `slot` of an interface's table of virtual functions the way a
// host written in C does: the table is the object's first word, `this` the
// first argument.
template <class Fn>
Fn slot(void* object, std::size_t index) {
  return reinterpret_cast<Fn>((*static_cast<void***>(object))[index]);
}

TEST(ModuleLibrary, InterfacesKeepThePlatformsBinaryLayout) {
  ModuleLibrary module;
  ASSERT_TRUE(module.loaded());
  void* factory = nullptr;
  ASSERT_EQ(module.getClassObject(vxsp::CLSID_VXLinkArgCollection, IClassFactory::iid, &factory), S_OK);

  // IClassFactory: QueryInterface, AddRef, Release, CreateInstance, LockServer.
  using LockServerFn = HRESULT (*)(void*, std::int32_t);
  using CreateInstanceFn = HRESULT (*)(void*, void*, const IID&, void**);
  using ReleaseFn = std::uint32_t (*)(void*);
  ASSERT_EQ(slot<LockServerFn>(factory, 4)(factory, 1), S_OK);
  EXPECT_EQ(module.canUnloadNow(), S_FALSE);
  ASSERT_EQ(slot<LockServerFn>(factory, 4)(factory, 0), S_OK);
  EXPECT_EQ(module.canUnloadNow(), S_OK);
  void* links = nullptr;
  ASSERT_EQ(slot<CreateInstanceFn>(factory, 3)(factory, nullptr, IDispatch::iid, &links), S_OK);
  EXPECT_EQ(slot<ReleaseFn>(factory, 2)(factory), 0u);

  // IDispatch: ... Release, GetTypeInfoCount, GetTypeInfo, GetIDsOfNames, Invoke.
  using GetTypeInfoCountFn = HRESULT (*)(void*, std::uint32_t*);
  std::uint32_t count = 0;
  ASSERT_EQ(slot<GetTypeInfoCountFn>(links, 3)(links, &count), S_OK);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(module.canUnloadNow(), S_FALSE);
  EXPECT_EQ(slot<ReleaseFn>(links, 2)(links), 0u);
  EXPECT_EQ(module.canUnloadNow(), S_OK);
}

// Where the registry cannot be written or read, registration stops at the
// type library: no class key is written and an existing file stays as it was.
TEST(ModuleLibrary, RegistryThatCannotBeWrittenRegistersNoClass) {
  ModuleLibrary module;
  ASSERT_TRUE(module.loaded());
  TemporaryRegistry scratch;

  // A registry whose folder would have to be made inside a file.
  const std::filesystem::path blocker = scratch.dir() / "not-a-folder";
  std::ofstream(blocker) << "x";
  ::setenv("VXSP_REGISTRY", (blocker / "registry").c_str(), 1);
  EXPECT_EQ(module.registerServer(), SELFREG_E_TYPELIB);
  EXPECT_EQ(module.unregisterServer(), SELFREG_E_TYPELIB);

  // A registry file that is not one: kept byte for byte.
  const std::string malformed = "[CLSID\\{A5A50717-0000-43CE-B710-87D698556C44}] @=unquoted\n";
  std::ofstream(scratch.path()) << malformed;
  ::setenv("VXSP_REGISTRY", scratch.path().c_str(), 1);
  EXPECT_EQ(module.registerServer(), SELFREG_E_TYPELIB);
  EXPECT_EQ(test::readFile(scratch.path()), malformed);

  // A folder where the file should be.
  std::filesystem::remove(scratch.path());
  std::filesystem::create_directory(scratch.path());
  EXPECT_EQ(module.registerServer(), SELFREG_E_TYPELIB);
  ComPtr<IDispatch> control;
  EXPECT_EQ(createByProgId(VXSP_PROGID_SERVER_PAGE_CTRL, &control), REGDB_E_READREGDB);
}

}  // namespace
}  // namespace vx
