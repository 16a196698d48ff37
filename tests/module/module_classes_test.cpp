// The module's classes in this process: creation through their factories,
// the type library against what the objects themselves describe, and the
// property page.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <vxserverpage.h>

#include "control/ServerPageCtrl.h"
#include "links/LinkArg.h"
#include "module/ModuleClasses.h"
#include "module/ModuleTestSupport.h"
#include "module/PropertyPage.h"
#include "module/TypeLibrary.h"
#include "platform/Resources.h"

namespace vx {
namespace {

using test::callByName;
using test::getProperty;

// The public header names the same classes as the module does.
static_assert(vxsp::CLSID_VXServerPageCtrl == CLSID_VXServerPageCtrl);
// Compile-time checks: a mismatch between the public header and the module's ids or ProgIDs breaks
// the build rather than a test run.
static_assert(vxsp::CLSID_VXLinkArgCollection == CLSID_VXLinkArgCollection);
static_assert(vxsp::CLSID_VXServerPagePropPage == CLSID_VXServerPagePropPage);
static_assert(vxsp::LIBID_VXSERVERPAGELib == LIBID_VXSERVERPAGELib);
static_assert(std::u16string_view(VXSP_PROGID_SERVER_PAGE_CTRL) == kServerPageProgId);
static_assert(std::u16string_view(VXSP_PROGID_LINK_ARG_COLLECTION) == kLinkArgCollectionProgId);
static_assert(std::u16string_view(VXSP_PROGID_PROPERTY_PAGE) == kPropertyPageProgId);

TEST(ModuleClasses, CreatableInThisProcessThroughTheirFactories) {
  registerServerPageClasses();
  // Taken before any object exists; each live object of the module raises this count.
  const long locks = Module::lockCount();
  for (const ModuleClass& cls : moduleClasses()) {
    SCOPED_TRACE(cls.clsid.toString());
    CLSID byProgId;
    ASSERT_EQ(ClassRegistry::instance().clsidFromProgId(cls.progId, &byProgId), S_OK);
    EXPECT_EQ(byProgId, cls.clsid);
    ComPtr<IUnknown> object;
    ASSERT_EQ(ClassRegistry::instance().create(cls.clsid, &object), S_OK);
    EXPECT_GT(Module::lockCount(), locks);
  }
  // Each `object` is released at the end of its iteration, so the count is back where it started.
  EXPECT_EQ(Module::lockCount(), locks);
  ComPtr<IUnknown> none;
  // The null GUID names no class, so no factory is handed out.
  EXPECT_EQ(getModuleClassObject(GUID_NULL, IClassFactory::iid, none.putVoid()), CLASS_E_CLASSNOTAVAILABLE);

  ComPtr<CVXServerPageCtrl> control;
  ASSERT_EQ(createServerPageControl(&control), S_OK);
  EXPECT_EQ(control->Read(BStr(u"param('a''1')")), S_OK);
  // 13 is the full length of param('a''1'), so Read consumed the whole text.
  EXPECT_EQ(control->lastReadPosition(), 13u);
}

// The objects an editor reaches, each asked for the description of its interface.
std::vector<ComPtr<IDispatch>> everyKindOfObject() {
  std::vector<ComPtr<IDispatch>> objects;
  ComPtr<CVXServerPageCtrl> control;
  EXPECT_EQ(createServerPageControl(&control), S_OK);
  // Holds one parameter, one variable and one object entry, so that each of these collections has
  // an item 0.
  EXPECT_EQ(control->Read(
                BStr(u"param('p''1')var('v''''P''''RW''')tarn('t''Bank/Account''srv1''''P''''C''guest''S''pwdVar')")),
            S_OK);
  // Gives the events collection an item 0.
  EXPECT_EQ(control->AddEvent(BStr(u"OnLoad"), BStr(u"go()")), S_OK);
  // The cast selects the IDispatch of the control's IVXServerPage interface.
  objects.push_back(ComPtr<IDispatch>(static_cast<IVXServerPage*>(control.get())));
  for (const char16_t* collection : {u"variables", u"parameters", u"tarnObjects", u"events"}) {
    ComPtr<IDispatch> c = getProperty(objects.front().get(), collection).dispatch();
    objects.push_back(callByName(c.get(), u"item", {Variant(0)}).dispatch());
    objects.push_back(c);
  }
  ComPtr<ILinkArgCollection> links;
  registerServerPageClasses();
  EXPECT_EQ(ClassRegistry::instance().create(CLSID_VXLinkArgCollection, &links), S_OK);
  EXPECT_EQ(links->AddLinkArg(BStr(u"a"), BStr(u"1"), BStr(u"Constant")), S_OK);
  objects.push_back(callByName(links.get(), u"item", {Variant(0)}).dispatch());
  objects.push_back(ComPtr<IDispatch>(links.get()));
  return objects;
}

TEST(TypeLibrary, DescribesEachInterfaceWithTheTableItsObjectsAnswerBy) {
  const TypeLibrary& library = typeLibrary();
  EXPECT_EQ(library.name, u"VXSERVERPAGELib");
  EXPECT_EQ(library.libid, GUID::parse("{3B9C45CC-D70B-11D2-85F3-00C04F7947C0}"));
  EXPECT_EQ(library.majorVersion, 10);
  EXPECT_EQ(library.minorVersion, 5);
  EXPECT_EQ(library.helpString, u"VXServerPage module");

  const std::vector<ComPtr<IDispatch>> objects = everyKindOfObject();
  ASSERT_EQ(objects.size(), library.interfaces.size());
  for (const ComPtr<IDispatch>& object : objects) {
    ASSERT_TRUE(object);
    std::uint32_t count = 0;
    ASSERT_EQ(object->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 1u);
    ComPtr<ITypeInfo> info;
    // Each object has exactly one type info, so index 1 is out of range.
    EXPECT_EQ(object->GetTypeInfo(1, 0, info.put()), DISP_E_BADINDEX);
    ASSERT_EQ(object->GetTypeInfo(0, 0, info.put()), S_OK);
    BStr name, dispName;
    IID iid, dispIid;
    ASSERT_EQ(info->GetInterface(&name, &iid, &dispName, &dispIid), S_OK);
    SCOPED_TRACE(test::ascii(name.view()));
    std::span<const DispMember> members;
    ASSERT_EQ(info->GetMembers(&members), S_OK);

    const auto row = std::find_if(library.interfaces.begin(), library.interfaces.end(),
                                  [&](const TypeLibraryInterface& i) { return i.name == name.view(); });
    ASSERT_NE(row, library.interfaces.end());
    EXPECT_EQ(row->iid, iid);
    EXPECT_EQ(row->dispIid, dispIid);
    EXPECT_EQ(dispName.str(), dispatchInterfaceName(row->name));
    // The very table the object dispatches with.
    EXPECT_EQ(row->members.data(), members.data());
    EXPECT_EQ(row->members.size(), members.size());
    // And the object answers each of its names with the listed id.
    for (const DispMember& member : members) {
      DISPID id = DISPID_UNKNOWN;
      const std::u16string_view names[] = {member.name};
      // Each listed name must map back to the id given in the table.
      EXPECT_EQ(object->GetIDsOfNames(names, &id), S_OK);
      EXPECT_EQ(id, member.id);
    }
  }
}

TEST(TypeLibrary, MembersCarryTheirParametersAndResults) {
  const TypeLibrary& library = typeLibrary();
  // Returns the first member that matches both name and kind, or null.
  auto find = [&](std::u16string_view interfaceName, std::u16string_view memberName,
                  DispKind kind) -> const DispMember* {
    for (const TypeLibraryInterface& i : library.interfaces) {
      if (i.name != interfaceName) continue;
      for (const DispMember& m : i.members) {
        if (m.name == memberName && m.kind == kind) return &m;
      }
    }
    return nullptr;
  };
  const DispMember* generate = find(u"IVXServerPage", u"GenerateJSP", DispKind::MethodNoResult);
  ASSERT_NE(generate, nullptr);
  EXPECT_FALSE(generate->hasResult());
  ASSERT_EQ(generate->arguments().size(), 5u);
  EXPECT_EQ(generate->paramName(0), u"punkHTMLTreeExpert");
  EXPECT_EQ(generate->arguments()[0].type, DispType::Unknown);
  EXPECT_EQ(generate->paramName(4), u"pScript");
  // The last of the five arguments is an out parameter.
  EXPECT_TRUE(generate->arguments()[4].out);

  const DispMember* write = find(u"IVXServerPage", u"Write", DispKind::Method);
  ASSERT_NE(write, nullptr);
  EXPECT_TRUE(write->hasResult());
  EXPECT_TRUE(write->arguments().empty());
  // Write takes no arguments but has a result. So params ends with the result type, and
  // arguments() leaves it out.
  EXPECT_EQ(write->params.back().type, DispType::Text);

  const DispMember* add = find(u"ILinkArgCollection", u"AddLinkArg", DispKind::Method);
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add->paramName(0), u"name");
  EXPECT_EQ(add->paramName(1), u"value");
  EXPECT_EQ(add->paramName(2), u"bindType");
  // A position beyond the three parameters gives an empty name.
  EXPECT_EQ(add->paramName(3), u"");

  const DispMember* item = find(u"IPageVarCollection", u"item", DispKind::Method);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->arguments()[0].type, DispType::Variant);
  EXPECT_EQ(item->params.back().type, DispType::Dispatch);
}

TEST(PropertyPage, ReportsItsClassAndCarriesItsDialog) {
  ComPtr<IUnknown> page;
  registerServerPageClasses();
  ASSERT_EQ(ClassRegistry::instance().create(CLSID_VXServerPagePropPage, &page), S_OK);
  const ComPtr<IPersist> persist = page.as<IPersist>();
  ASSERT_TRUE(persist);
  CLSID clsid;
  ASSERT_EQ(persist->GetClassID(&clsid), S_OK);
  EXPECT_EQ(clsid, GUID::parse("{AAAA45D0-D70B-11D2-85F3-00C04F7947C0}"));
  // A null output pointer is refused instead of written to.
  EXPECT_EQ(persist->GetClassID(nullptr), E_POINTER);
  EXPECT_FALSE(page.as<IDispatch>()) << "the page shows nothing of the control";

  const DialogTemplate& dialog = propertyPageDialog();
  EXPECT_EQ(dialog.resourceId, 200u);
  EXPECT_EQ(dialog.width, 250);
  EXPECT_EQ(dialog.height, 62);
  EXPECT_EQ(dialog.fontPoints, 8);
  EXPECT_EQ(dialog.fontName, u"MS Sans Serif");
  EXPECT_EQ(dialog.caption, loadString(IDS_PROPPAGE_CAPTION));
  ASSERT_EQ(dialog.controls.size(), 1u);
  const DialogControl& text = dialog.controls[0];
  EXPECT_EQ(text.kind, u"static");
  // All four bounds are compared as one array, so a failure shows them together.
  EXPECT_EQ((std::array{text.x, text.y, text.width, text.height}), (std::array{7, 25, 229, 16}));
  EXPECT_EQ(text.text, u"TODO: Place controls to manipulate properties of VXServerPage Control on this dialog.");
}

}  // namespace
}  // namespace vx
