#include "controls/PageEventScripts.h"

#include <optional>

#include "hostapi/HostDocument.h"

namespace vx {

namespace {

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

}  // namespace

void takePageEventScripts(IHTMLElement& body,
                          const std::function<void(std::size_t event, const std::u16string& script)>& each) {
  appendOnLoadCall(body);
  for (std::size_t event = 0; event < kPageEventNames.size(); ++event) {
    const std::optional<std::u16string> script = readAttribute(body, kPageEventNames[event]);
    if (!script) continue;  // a present but empty script still gets its handler
    each(event, *script);
    body.RemoveAttribute(BStr(kPageEventNames[event]));
  }
}

}  // namespace vx
