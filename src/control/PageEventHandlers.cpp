#include "control/PageEventHandlers.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "hostapi/HostDocument.h"
#include "model/GenerationSections.h"

namespace vx {

namespace {

struct PageEvent {
  std::u16string_view name;  // the BODY attribute and the name in the marker comment
  std::u16string_view jspSignature;
  std::u16string_view javaScriptSignature;
};

// In emission order.
constexpr std::array<PageEvent, 12> kPageEvents{{
    {u"RequestStart", u"boolean RequestStart()", u"RequestStart()"},
    {u"FirstTime", u"boolean FirstTime()", u"FirstTime()"},
    {u"BeforeBinding", u"void BeforeBinding()", u"BeforeBinding()"},
    {u"Validate", u"boolean Validate()", u"Validate()"},
    {u"ValidationError", u"void ValidationError()", u"ValidationError()"},
    {u"AfterBinding", u"void AfterBinding()", u"AfterBinding()"},
    {u"BeforeAction", u"boolean BeforeAction()", u"BeforeAction()"},
    {u"AfterAction", u"void AfterAction()", u"AfterAction()"},
    {u"BeforeGenerate", u"boolean BeforeGenerate()", u"BeforeGenerate()"},
    {u"AfterGenerate", u"void AfterGenerate()", u"AfterGenerate()"},
    {u"RequestFinish", u"void RequestFinish()", u"RequestFinish()"},
    {u"ServerError", u"boolean ServerError(String location, String cause, String message)",
     u"ServerError(location, cause, message)"},
}};

// Extends OnLoad with the call of the page object's OnLoad, in the page's
// client script language. It does not look for the call of an earlier
// generation, so a tree generated twice calls it twice.
void appendOnLoadCall(IHTMLElement& body) {
  const std::optional<std::u16string> language = readAttribute(body, u"language");
  // Exact and case-sensitive on purpose: "vbscript" is treated as JavaScript.
  const bool vbScript = language && *language == u"VBScript";

  std::u16string onLoad;
  if (std::optional<std::u16string> existing = readAttribute(body, u"OnLoad"); existing && !existing->empty()) {
    onLoad = std::move(*existing);
    onLoad += vbScript ? u"\r\n" : u";";
  }
  onLoad += vbScript ? u"vxPage.OnLoad()" : u"vxPage.OnLoad();";
  body.SetAttribute(BStr(u"OnLoad"), BStr(std::move(onLoad)));
}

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

void emitPageEventHandlers(TextBuilder& out, IHTMLElement& body, ScriptTarget target) {
  appendOnLoadCall(body);
  for (const PageEvent& event : kPageEvents) {
    const std::optional<std::u16string> script = readAttribute(body, event.name);
    if (!script) continue;  // a present but empty script still gets its handler
    if (target == ScriptTarget::Jsp) {
      out.format(u"\tpublic %s { // {{ EVENT(\"window\",\"%s\")\r\n", event.jspSignature, event.name);
      appendIndentedScript(out, *script);
      out.append(u"\r\n\t} // }}\r\n");
    } else {
      out.format(u"function vxPage_%s { // {{ EVENT(\"window\",\"%s\")\r\n", event.javaScriptSignature, event.name);
      out.append(*script);
      out.append(u"\r\n} // }}\r\n");
    }
    body.RemoveAttribute(BStr(event.name));
  }
}

}  // namespace

void emitJspPageEventHandlers(TextBuilder& out, IHTMLElement& body) {
  emitPageEventHandlers(out, body, ScriptTarget::Jsp);
}

void emitJavaScriptPageEventHandlers(TextBuilder& out, IHTMLElement& body) {
  emitPageEventHandlers(out, body, ScriptTarget::JavaScript);
}

}  // namespace vx
