// Fuzzes page generation in both targets. The input is a page (UTF-8 HTML)
// and, after its first NUL byte, an object model text (UTF-8); an input
// without NUL is a page with an empty model. Each target generates twice, each
// time from a new control that reads the model and a new parse of the page
// (generation edits the page), and both runs must give the same status, the
// same texts and the same edited page. A generation succeeds, or fails with
// E_POINTER where the page lacks what it needs (BODY); a server JavaScript
// text ends with the statements that run the page object. When both targets
// are done every automation object made on the way must be gone again.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "control/ServerPageCtrl.h"
#include "host/PageServices.h"
#include "host/Utf16Text.h"
#include "module/ModuleClasses.h"
#include "platform/ErrorInfo.h"

namespace {

using vx::BStr;
using vx::HRESULT;

struct Generated {
  HRESULT status = vx::E_UNEXPECTED;
  std::u16string declaration;
  std::u16string script;
  std::string page;
  bool operator==(const Generated&) const = default;
};

Generated generate(const std::string& html, std::u16string_view model, std::int32_t sessionFlag, bool jsp) {
  vx::ComPtr<vx::CVXServerPageCtrl> control = vx::make<vx::CVXServerPageCtrl>();
  control->Read(BStr(model));  // any status: what was read before a fault stays
  vx::PageServices page = vx::makePageServices(html, u"fuzz.jsp", sessionFlag);
  Generated out;
  BStr declaration;
  BStr script;
  if (jsp) {
    out.status =
        control->GenerateJSP(page.treeExpert.get(), page.tagList.get(), BStr(u"fuzz.jsp"), &declaration, &script);
  } else {
    out.status = control->GenerateJavaScript(page.treeExpert.get(), page.tagList.get(), &script);
  }
  out.declaration = declaration.release();
  out.script = script.release();
  out.page = page.html();
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vx::registerHostClasses();
  vx::registerServerPageClasses();  // links create their argument collections by class identifier
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t nul = input.find('\0');
  const std::string html(input.substr(0, nul));
  const std::u16string model =
      nul == std::string_view::npos ? std::u16string() : vx::utf16FromUtf8(input.substr(nul + 1));
  const std::int32_t sessionFlag = static_cast<std::int32_t>(size & 1);

  const std::int64_t objects = vx::LiveObjects::count();
  for (const bool jsp : {true, false}) {
    const Generated first = generate(html, model, sessionFlag, jsp);
    if (first.status != vx::S_OK && first.status != vx::E_POINTER) __builtin_trap();
    if (!jsp && first.status == vx::S_OK) {
      constexpr std::u16string_view kRun =
          u"vxPage = vxGetServerPage(document.name);\r\nvxPage.RunServerEventModel();\r\n";
      if (!std::u16string_view(first.script).ends_with(kRun)) __builtin_trap();
    }
    if (!(generate(html, model, sessionFlag, jsp) == first)) __builtin_trap();
  }
  // A failed generation leaves its error information in the thread's slot, as
  // a host expects; it is not a leak, so the slot is emptied before counting.
  vx::setErrorInfo(nullptr);
  if (vx::LiveObjects::count() != objects) __builtin_trap();
  return 0;
}
