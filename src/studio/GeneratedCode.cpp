/*
 * Produces one target's deployable page as UTF-8 text. The object model text is read into a fresh
 * server page control, and generation runs over page services built from the tree. The page's
 * bytes are then stripped of any byte order mark and decoded from the page's encoding.
 */
#include "studio/GeneratedCode.h"

#include "cli/CliSupport.h"
#include "control/DeployablePage.h"
#include "control/PageGeneration.h"
#include "host/TextCodec.h"
#include "studio/ModelForm.h"

namespace vx::studio {
namespace {

// The length of the byte order mark the deployable page starts with, if any.
std::size_t byteOrderMarkLength(std::string_view bytes, TextEncoding encoding) {
  // Only a mark matching the page's own encoding is removed; any other leading bytes stay in the
  // text.
  if (encoding == TextEncoding::Utf8 && bytes.starts_with("\xEF\xBB\xBF")) return 3;
  if (encoding == TextEncoding::Utf16Le && bytes.starts_with("\xFF\xFE")) return 2;
  if (encoding == TextEncoding::Utf16Be && bytes.starts_with("\xFE\xFF")) return 2;
  return 0;
}

}  // namespace

GeneratedCode generateDeployablePage(ScriptTarget target, HtmlDocument tree, std::u16string pageFileName,
                                     std::u16string_view modelText) {
  GeneratedCode code;
  const TextEncoding pageEncoding = tree.encoding();
  ModelRead read;
  // The read status is not checked: a model that reads only partly still gives a control, and
  // generation uses what was read.
  ComPtr<CVXServerPageCtrl> control = controlWithModel(pageEncoding, modelText, nullptr, read);
  if (!control) throw std::runtime_error("no server page control could be made");
  const PageServices services = makePageServices(std::move(tree), std::move(pageFileName));
  const DeployablePage page = buildDeployablePage(services, *control, target, DeployablePageOptions{});
  // Failures are reported, not thrown, and text stays empty. Only the missing-BODY error text gets
  // its own message; every other failure shows the status.
  if (failed(page.status)) {
    code.problem = page.errorText == kPageWithoutBodyText
                       ? "the page has no BODY element; generation needs one"
                       : "generation failed with status " + cli::formatStatus(page.status);
    return code;
  }
  const std::string bytes = page.bytes();
  // The mark is dropped before decoding so that it does not show as a character at the start of
  // the text.
  const std::string_view text = std::string_view(bytes).substr(byteOrderMarkLength(bytes, page.encoding()));
  code.text = cli::toUtf8(TextCodec(page.encoding()).decode(text));
  code.generated = true;
  return code;
}

}  // namespace vx::studio
