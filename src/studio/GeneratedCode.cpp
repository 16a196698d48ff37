#include "studio/GeneratedCode.h"

#include "cli/CliSupport.h"
#include "cli/DeployablePage.h"
#include "cli/GeneratedPage.h"
#include "host/TextCodec.h"
#include "studio/ModelForm.h"

namespace vx::studio {
namespace {

// The length of the byte order mark the deployable page starts with, if any.
std::size_t byteOrderMarkLength(std::string_view bytes, TextEncoding encoding) {
  if (encoding == TextEncoding::Utf8 && bytes.starts_with("\xEF\xBB\xBF")) return 3;
  if (encoding == TextEncoding::Utf16Le && bytes.starts_with("\xFF\xFE")) return 2;
  if (encoding == TextEncoding::Utf16Be && bytes.starts_with("\xFE\xFF")) return 2;
  return 0;
}

}  // namespace

GeneratedCode generateDeployablePage(ScriptTarget target, HtmlDocument tree, std::u16string pageFileName,
                                     std::u16string_view modelText) {
  GeneratedCode code;
  cli::GeneratedPage generated;
  generated.encoding.encoding = tree.encoding();
  const bool hasBody = static_cast<bool>(tree.findElement("BODY"));
  ModelRead read;
  ComPtr<CVXServerPageCtrl> control = controlWithModel(tree.encoding(), modelText, nullptr, read);
  if (!control) throw std::runtime_error("no server page control could be made");
  generated.page = makePageServices(std::move(tree), std::move(pageFileName));
  BStr declaration;
  BStr script;
  if (target == ScriptTarget::Jsp) {
    generated.status = control->GenerateJSP(generated.page.treeExpert.get(), generated.page.tagList.get(),
                                            BStr::null(), &declaration, &script);
  } else {
    generated.status =
        control->GenerateJavaScript(generated.page.treeExpert.get(), generated.page.tagList.get(), &script);
  }
  if (failed(generated.status)) {
    code.problem = !hasBody ? "the page has no BODY element; generation needs one"
                            : "generation failed with status " + cli::formatStatus(generated.status);
    return code;
  }
  generated.declaration = declaration.release();
  generated.script = script.release();
  std::string bytes;
  StringSink sink(bytes);
  const TextEncoding encoding = cli::writeDeployablePage(target, std::string(), generated, sink);
  const std::string_view page = std::string_view(bytes).substr(byteOrderMarkLength(bytes, encoding));
  code.text = cli::toUtf8(TextCodec(encoding).decode(page));
  code.generated = true;
  return code;
}

}  // namespace vx::studio
