#include "jsp/JspPageEvents.h"

#include <array>
#include <string_view>

#include "controls/PageEventScripts.h"

namespace vx {

namespace {

// The handlers' signatures, in the order of kPageEventNames.
constexpr std::array<std::u16string_view, kPageEventNames.size()> kSignatures{
    u"boolean RequestStart()",   u"boolean FirstTime()",
    u"void BeforeBinding()",     u"boolean Validate()",
    u"void ValidationError()",   u"void AfterBinding()",
    u"boolean BeforeAction()",   u"void AfterAction()",
    u"boolean BeforeGenerate()", u"void AfterGenerate()",
    u"void RequestFinish()",     u"boolean ServerError(String location, String cause, String message)"};

// Two tabs before the first character and before every character that
// follows a line feed; nothing after a final line feed.
void appendIndentedScript(TextBuilder& out, std::u16string_view script) {
  bool lineStart = true;
  std::size_t runStart = 0;
  for (std::size_t i = 0; i < script.size(); ++i) {
    if (lineStart) {
      out.append(script.substr(runStart, i - runStart));
      out.append(u"\t\t");
      runStart = i;
    }
    lineStart = script[i] == u'\n';
  }
  out.append(script.substr(runStart));
}

}  // namespace

void emitJspPageEventHandlers(TextBuilder& out, IHTMLElement& body) {
  takePageEventScripts(body, [&](std::size_t event, const std::u16string& script) {
    out.format(u"\tpublic %s { // {{ EVENT(\"window\",\"%s\")\r\n", kSignatures[event], kPageEventNames[event]);
    appendIndentedScript(out, script);
    out.append(u"\r\n\t} // }}\r\n");
  });
}

}  // namespace vx
